#pragma once
// Pictures of text lines in the platform's letters (TextRasterizer), white on clear, one per
// string, size, weight, wrap width and alignment; the colour is applied when drawn. Pictures not
// drawn for a while are dropped, so a score that changes ten times a second does not pile up.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

class TextCache {
 public:
  // With the platform's letters.
  TextCache();
  explicit TextCache(std::unique_ptr<TextRasterizer> letters);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when the letters could not be had; texts are then not drawn.
  bool ready() const { return letters_ && letters_->ready(); }
  // The picture of the text at this pixel size; with wrapWidth > 0 lines are broken to fit.
  // Null for an empty text or a failure.
  std::shared_ptr<Texture> Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align);
  // The width in pixels of the text on one line.
  int MeasureWidth(const std::string& text, int pixelSize, bool bold);
  // Frame step: drops pictures unused for the given number of frames.
  void EndFrame(int keepFrames = 90);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<Texture> texture;
    uint64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, bool, int, int>;
  std::unique_ptr<TextRasterizer> letters_;
  std::map<Key, Entry> entries_;
  uint64_t frame_ = 0;
};

}  // namespace engine
