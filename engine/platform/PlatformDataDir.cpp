/*
 * Copies SDL's preference path into a string and frees SDL's buffer; null becomes empty.
 */
#include "engine/platform/PlatformDataDir.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace engine {

std::string PlatformDataDir() {
  char* path = SDL_GetPrefPath("", "ufocat");
  if (!path) return {};
  std::string dir(path);
  SDL_free(path);
  return dir;
}

}  // namespace engine
