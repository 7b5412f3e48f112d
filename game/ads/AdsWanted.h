#pragma once
// Banner and interstitial adverts appear only while the player and the build both want them.
bool AdsWanted();
