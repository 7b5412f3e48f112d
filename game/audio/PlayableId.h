#pragma once
// Which sound a playable is; the key of the sound catalogue.
#include <cstdint>
#include <string>

enum class PlayableId : int32_t {
  SFXCountDown = 0,
  SFXExplosion = 1,
  AMBMainMenuSound = 2,
  AMBGameSound = 3,
  SFXUfoFly = 4,
  SFXMiau = 5,
  SFXOhNo = 6,
  SFXSuckWeener = 7,
};

// The member name ("SFXMiau"); a value outside the list reads as its number.
std::string PlayableIdName(PlayableId id);
