/*
 * Finds font files through fontconfig, then measures text and turns it into one alpha byte per
 * pixel through SDL_ttf. The constructor looks the files up once; no face is opened until a
 * measure or a draw asks for its weight. Both go through Font, which keeps one face per weight and
 * resizes it in place, so a pointer from it fits only the size asked last for that weight.
 */
#include "engine/platform/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<TextRasterizer> TextRasterizer::Platform() { return std::make_unique<TtfTextRasterizer>(); }

std::string TtfTextRasterizer::FindFont(const std::string& pattern) {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return file;
  // FcFontMatch expects a filled-in pattern, so the configured substitutions and then the defaults
  // are applied first.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  // The match is the nearest font, not an exact one: where the family is not installed, the file
  // may belong to another.
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      // The path belongs to the match, so it is copied before the match is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  // The font is found once per cache; fontconfig's own tables are not needed after that.
  FcFini();
  return file;
}

TtfTextRasterizer::TtfTextRasterizer() {
  // SDL_ttf counts its starts and ends.
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  // Set before the font search, so the destructor pairs TTF_Quit with this start even when no font
  // is found.
  startedTtf_ = true;
  regularFile_ = FindFont("DejaVu Sans");
  boldFile_ = FindFont("DejaVu Sans:bold");
  if (regularFile_.empty()) {
    Log::Error("No font found for DejaVu Sans: texts are not drawn");
    return;
  }
  if (boldFile_.empty()) boldFile_ = regularFile_;
  ready_ = true;
}

TtfTextRasterizer::~TtfTextRasterizer() {
  // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
  for (Face& face : faces_) {
    if (face.font) TTF_CloseFont(static_cast<TTF_Font*>(face.font));
  }
  if (startedTtf_) TTF_Quit();
}

void* TtfTextRasterizer::Font(int pixelSize, bool bold) {
  // A face a size held a tenth of a megabyte or more each, and the screens ask for a dozen sizes;
  // texts are drawn once and kept, so changing a face's size now and then costs nothing seen.
  Face& face = faces_[bold ? 1 : 0];
  if (!face.tried) {
    // Marked before the open, so a file that fails is logged once and not tried again on every
    // text.
    face.tried = true;
    face.font = TTF_OpenFont((bold ? boldFile_ : regularFile_).c_str(), pixelSize);
    face.size = pixelSize;
    if (!face.font) Log::Error(std::string("The font could not be opened: ") + TTF_GetError());
  }
  auto* font = static_cast<TTF_Font*>(face.font);
  if (font && face.size != pixelSize) {
    if (TTF_SetFontSize(font, pixelSize) != 0) {
      Log::Error(std::string("The font could not be set to ") + std::to_string(pixelSize) + " px: " + TTF_GetError());
      // The recorded size stays the old one, so the next call at this size tries again.
      return nullptr;
    }
    face.size = pixelSize;
  }
  return font;
}

int TtfTextRasterizer::MeasureWidth(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* font = ready_ ? static_cast<TTF_Font*>(Font(pixelSize, bold)) : nullptr;
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool TtfTextRasterizer::Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align,
                             TextCoverage& out) {
  TTF_Font* font = ready_ ? static_cast<TTF_Font*>(Font(pixelSize, bold)) : nullptr;
  if (!font) return false;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (wrapWidth > 0) {
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    // Alignment is kept in the shared font, so it is set before each wrapped drawing: 0 is left, 2
    // is right, anything else is centred.
    TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
#endif
    surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
  } else {
    surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  }
  if (!surface) return false;
  // A known layout whatever SDL_ttf made: the coverage is each pixel's alpha.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return false;
  // From here on nothing fails; every earlier false return leaves the caller's coverage as it was.
  out.width = argb->w;
  out.height = argb->h;
  out.alpha.assign(static_cast<size_t>(argb->w) * argb->h, 0);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // Rows are stepped by pitch, in bytes, since a surface may pad them; the output is packed.
    // With a width of 10, pixel x 3 of row 2 goes to index 23, and 0x80FFFFFF gives 0x80.
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) out.alpha[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace engine
