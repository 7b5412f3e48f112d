#pragma once
// The browser build has no SDL: the shared code asks SDL only whether a GL context is current,
// which the browser platform answers for its WebGL context (engine/platform/BrowserWindow.cpp).
using SDL_GLContext = void*;
extern "C" SDL_GLContext SDL_GL_GetCurrentContext(void);
