/*
 * Keeps one process-wide map of sprites by name, built on first use.
 */
#include "engine/render/SpriteLibrary.h"

namespace engine {
namespace {
std::map<std::string, Sprite>& Sprites() {
  static std::map<std::string, Sprite> sprites;
  return sprites;
}
}  // namespace

void SpriteLibrary::Register(const std::string& name, Sprite sprite) { Sprites()[name] = std::move(sprite); }

// The pointer stays good while other names are added, since map nodes do not move, until Clear.
const Sprite* SpriteLibrary::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = Sprites().find(name);
  return it == Sprites().end() ? nullptr : &it->second;
}

void SpriteLibrary::Clear() {
  Sprites().clear();
  defaultButtonSprite.clear();
  defaultBarSprite.clear();
}

}  // namespace engine
