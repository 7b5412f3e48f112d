#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

std::string TextCache::FindFont(const std::string& pattern) {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return file;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  // The font is found once per cache; fontconfig's own tables are not needed after that.
  FcFini();
  return file;
}

TextCache::TextCache() {
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
      return;
    }
    startedTtf_ = true;
  }
  regularFile_ = FindFont("DejaVu Sans");
  boldFile_ = FindFont("DejaVu Sans:bold");
  if (regularFile_.empty()) {
    Log::Error("No font found for DejaVu Sans: texts are not drawn");
    return;
  }
  if (boldFile_.empty()) boldFile_ = regularFile_;
  ready_ = true;
}

TextCache::~TextCache() {
  entries_.clear();
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
  }
  fonts_.clear();
  if (startedTtf_) TTF_Quit();
}

void* TextCache::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? boldFile_ : regularFile_).c_str(), pixelSize);
  if (!font) Log::Error(std::string("The font could not be opened: ") + TTF_GetError());
  fonts_[key] = font;
  return font;
}

int TextCache::MeasureWidth(const std::string& text, int pixelSize, bool bold) {
  if (!ready_ || text.empty()) return 0;
  TTF_Font* font = static_cast<TTF_Font*>(Font(pixelSize, bold));
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::shared_ptr<Texture> TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align) {
  if (!ready_ || text.empty() || pixelSize <= 0) return nullptr;
  Key key{text, pixelSize, bold, wrapWidth, align};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  TTF_Font* font = static_cast<TTF_Font*>(Font(pixelSize, bold));
  if (!font) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (wrapWidth > 0) {
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
#endif
    surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
  } else {
    surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  }
  if (!surface) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return nullptr;
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  auto texture = Texture::FromPixels(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  texture->repeat = false;
  texture->smooth = true;
  entries_[key] = {texture, frame_};
  return texture;
}

void TextCache::EndFrame(int keepFrames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
