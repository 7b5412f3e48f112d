#pragma once
// The browser build's data folder: the IndexedDB-backed folder the page mounts
// (engine/platform/BrowserWindow.cpp).
extern "C" char* SDL_GetPrefPath(const char* org, const char* app);
