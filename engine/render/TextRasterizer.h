#pragma once
// The platform's letters: lines of DejaVu Sans measured and drawn at a pixel size, as how much
// of each pixel the letters cover. The pixel size is the em size; lines are ascent to descent
// tall and a line skip apart. The build compiles the platform's own: SDL_ttf on the desktop
// (engine/platform/TtfTextRasterizer.cpp), stb_truetype in the browser
// (web/platform/StbTextRasterizer.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TextCoverage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;  // a byte a pixel, top row first: 0 clear, 255 wholly inked
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;

  // The platform's letters.
  static std::unique_ptr<TextRasterizer> Platform();

  // False when the font could not be had; nothing is measured or drawn then.
  virtual bool ready() const = 0;
  // The width in pixels of a non-empty text on one line; 0 on a failure.
  virtual int MeasureWidth(const std::string& text, int pixelSize, bool bold) = 0;
  // A non-empty text's letters on one line or, with wrapWidth > 0, broken between words into
  // lines that fit, each aligned left (0), centred (1) or right (2). False on a failure.
  virtual bool Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align,
                    TextCoverage& out) = 0;
};

}  // namespace engine
