// The browser's data folder: the IndexedDB-backed folder the page mounts before the game starts
// (web/glue.js).
#include "engine/platform/PlatformDataDir.h"

namespace engine {

std::string PlatformDataDir() { return "/ufocat/"; }

}  // namespace engine
