#pragma once
#include <string>

namespace engine {

// The platform's own folder for the game's files (with a trailing slash), or empty when it has
// none: ~/.local/share/ufocat/ on Linux, the IndexedDB-backed folder in the browser.
std::string PlatformDataDir();

}  // namespace engine
