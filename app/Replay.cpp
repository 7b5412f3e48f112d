/*
 * Exposes the build id constant through a function, so callers need not include BuildId.h.
 */
#include "app/Replay.h"

#include "BuildId.h"

const char* ReplayBuildId() { return buildconfig::kBuildId; }
