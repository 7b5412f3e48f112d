/*
 * Turns a playable's id into text for the sound errors and trace events.
 */
#include "game/audio/PlayableId.h"

std::string PlayableIdName(PlayableId id) {
  switch (id) {
    case PlayableId::SFXCountDown: return "SFXCountDown";
    case PlayableId::SFXExplosion: return "SFXExplosion";
    case PlayableId::AMBMainMenuSound: return "AMBMainMenuSound";
    case PlayableId::AMBGameSound: return "AMBGameSound";
    case PlayableId::SFXUfoFly: return "SFXUfoFly";
    case PlayableId::SFXMiau: return "SFXMiau";
    case PlayableId::SFXOhNo: return "SFXOhNo";
    case PlayableId::SFXSuckWeener: return "SFXSuckWeener";
  }
  // Reached only by values outside the enum; without a default label, compilers can warn when a
  // new member lacks a case.
  return std::to_string(static_cast<int32_t>(id));
}
