#include "BuildConfig.h"
// The build's version label; nothing in the game reads it.
namespace gamebuild { const char* VersionString() { return buildconfig::kVersionString; } }
