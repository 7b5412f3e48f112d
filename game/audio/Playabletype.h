#pragma once
// Which shared source plays a playable when the caller gives none.
#include <cstdint>

enum class Playabletype : int32_t {
  CommonSfx = 0,
  CommonAmbience = 1,
};
