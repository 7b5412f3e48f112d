/*
 * Turns strings into white textures whose alpha is the letters' coverage, and keeps them by the
 * full set of drawing arguments. Get marks an entry with the current frame number; EndFrame, meant
 * to run once a frame, advances that number and drops entries left unmarked too long.
 */
#include "engine/render/TextCache.h"

#include <vector>

namespace engine {

TextCache::TextCache() : TextCache(TextRasterizer::Platform()) {}

TextCache::TextCache(std::unique_ptr<TextRasterizer> letters) : letters_(std::move(letters)) {}

// The pictures go before the letters they were drawn with.
TextCache::~TextCache() { entries_.clear(); }

int TextCache::MeasureWidth(const std::string& text, int pixelSize, bool bold) {
  if (!ready() || text.empty()) return 0;
  return letters_->MeasureWidth(text, pixelSize, bold);
}

std::shared_ptr<Texture> TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align) {
  if (!ready() || text.empty() || pixelSize <= 0) return nullptr;
  Key key{text, pixelSize, bold, wrapWidth, align};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  TextCoverage letters;
  // The coverage must match the stated size, as the texture is built from both. Failures are not
  // kept, so the next Get tries again.
  if (!letters_->Draw(text, pixelSize, bold, wrapWidth, align, letters) || letters.width <= 0 || letters.height <= 0 ||
      letters.alpha.size() != static_cast<size_t>(letters.width) * letters.height) {
    return nullptr;
  }
  std::vector<uint8_t> pixels(letters.alpha.size() * 4);
  for (size_t i = 0; i < letters.alpha.size(); ++i) {
    pixels[i * 4 + 0] = 255;
    pixels[i * 4 + 1] = 255;
    pixels[i * 4 + 2] = 255;
    pixels[i * 4 + 3] = letters.alpha[i];
  }
  auto texture = Texture::FromPixels(letters.width, letters.height, std::move(pixels));
  texture->repeat = false;
  texture->smooth = true;
  entries_[key] = {texture, frame_};
  return texture;
}

void TextCache::EndFrame(int keepFrames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With 90, a picture last used in frame 10 goes when the count reaches 101; a caller still
    // holding its shared pointer keeps it alive.
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
