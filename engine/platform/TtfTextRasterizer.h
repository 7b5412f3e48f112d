#pragma once
// The desktop's letters: SDL_ttf over the DejaVu Sans files fontconfig finds. Each one holds
// SDL_ttf started for as long as it lives, so that one closing never ends the library under
// another's open fonts.
#include <string>

#include "engine/render/TextRasterizer.h"

namespace engine {

class TtfTextRasterizer : public TextRasterizer {
 public:
  TtfTextRasterizer();
  ~TtfTextRasterizer() override;
  TtfTextRasterizer(const TtfTextRasterizer&) = delete;
  TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

  bool ready() const override { return ready_; }
  int MeasureWidth(const std::string& text, int pixelSize, bool bold) override;
  bool Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align, TextCoverage& out) override;

  // The font file fontconfig gives for the family ("DejaVu Sans", "DejaVu Sans:bold").
  static std::string FindFont(const std::string& pattern);

 private:
  // One face a file, set to the size asked. TTF_Font, or null where it could not be opened.
  void* Font(int pixelSize, bool bold);
  struct Face {
    void* font = nullptr;
    int size = 0;
    bool tried = false;
  };
  Face faces_[2];  // regular, bold
  std::string regularFile_;
  std::string boldFile_;
  bool ready_ = false;
  bool startedTtf_ = false;
};

}  // namespace engine
