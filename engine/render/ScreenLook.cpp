/*
 * Folds the screen size, the background and then the items, in list order, into one running 64-bit
 * hash. Order counts, so the same items drawn in another order give another number. The rects of
 * models are appended to the caller's vector, which is not cleared here.
 */
#include "engine/render/ScreenLook.h"

#include <cstddef>
#include <string>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/StarField.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// FNV-1a over what a frame of screen elements shows.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  // The length goes in first, so that "ab" then "c" differs from "a" then "bc".
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};

}  // namespace

uint64_t ScreenLook(const ScreenDrawList& list, int width, int height, const Color& background,
                    std::vector<ScreenRect>& models) {
  Hash h;
  h.Add(width);
  h.Add(height);
  h.Add(background);
  for (const ScreenItem& item : list.items) {
    h.Add(item.kind);
    h.Add(item.rect);
    if (item.kind == ScreenItem::Kind::Model) {
      h.Add(item.root);
      models.push_back(item.rect);
      continue;
    }
    h.Add(item.color);
    h.Add(item.sprite);
    h.Add(item.faceDefault);
    h.Add(item.fill);
    h.Add(item.canvasScale);
    h.Add(item.text);
    h.Add(item.fontPixels);
    h.Add(item.bold);
    h.Add(item.align);
    h.Add(item.oneLine);
    h.Add(item.shadow);
    // A sprite's picture can be replaced or changed under the same name, so pointers and versions
    // count too.
    if (const Sprite* sprite = SpriteLibrary::Find(item.sprite)) {
      h.Add(sprite->texture.get());
      h.Add(sprite->texture ? sprite->texture->version() : 0u);
      h.Add(sprite->field.get());
      h.Add(sprite->field ? sprite->field->version() : 0u);
    }
  }
  return h.h;
}

}  // namespace engine
