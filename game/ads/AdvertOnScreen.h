#pragma once
// True while a full-screen test advert covers the game: the back key is the advert's then.
bool AdvertOnScreen();
