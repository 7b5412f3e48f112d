#pragma once
// Pictures of text lines made with SDL_ttf in DejaVu Sans (found through fontconfig), white on
// clear, one per string, size and weight; the colour is applied when drawn. Pictures not drawn
// for a while are dropped, so a score that changes ten times a second does not pile up.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/Texture.h"

namespace engine {

class TextCache {
 public:
  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when SDL_ttf or the font could not be had; texts are then not drawn.
  bool ready() const { return ready_; }
  // The picture of the text at this pixel size; with wrapWidth > 0 lines are broken to fit.
  // Null for an empty text or a failure.
  std::shared_ptr<Texture> Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align);
  // The width in pixels of the text on one line.
  int MeasureWidth(const std::string& text, int pixelSize, bool bold);
  // Frame step: drops pictures unused for the given number of frames.
  void EndFrame(int keepFrames = 90);
  size_t size() const { return entries_.size(); }

  // The font file fontconfig gives for the family ("DejaVu Sans", "DejaVu Sans:bold").
  static std::string FindFont(const std::string& pattern);

 private:
  void* Font(int pixelSize, bool bold);  // TTF_Font
  struct Entry {
    std::shared_ptr<Texture> texture;
    uint64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, bool, int, int>;
  std::map<Key, Entry> entries_;
  std::map<std::pair<int, bool>, void*> fonts_;
  std::string regularFile_;
  std::string boldFile_;
  uint64_t frame_ = 0;
  bool ready_ = false;
  bool startedTtf_ = false;
};

}  // namespace engine
