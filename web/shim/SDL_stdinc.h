/*
 * Turns SDL_free into plain free, so it suits only malloc'd memory.
 */
#pragma once
#include <cstdlib>
#define SDL_free free
