// The browser build's text pictures: the same TextCache, drawn with stb_truetype from the DejaVu
// Sans files the page ships in its file system (/fonts), since the browser has neither SDL_ttf
// nor fontconfig. Sizes follow SDL_ttf's: the pixel size is the em size, lines are ascent to
// descent tall and a line skip apart.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextCache.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {
namespace {

constexpr const char* kRegularFile = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/fonts/DejaVuSans-Bold.ttf";

// A font file held in memory together with stb_truetype's view of it. info keeps pointers into
// bytes, so bytes must not be resized or freed while info is in use.
struct FontFile {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
};

// Loads a file at the first request and answers later ones from a list that lives as long as the
// program. A failed load is kept too, with ok false, so the disk is not tried again for that path.
const FontFile& LoadFile(const std::string& path) {
  // The unique_ptr keeps each FontFile at a fixed address when the vector grows; the references
  // returned here and the info pointers in Face depend on that.
  static std::vector<std::pair<std::string, std::unique_ptr<FontFile>>> files;
  for (auto& [p, f] : files) {
    if (p == path) return *f;
  }
  auto file = std::make_unique<FontFile>();
  if (FILE* in = std::fopen(path.c_str(), "rb")) {
    std::fseek(in, 0, SEEK_END);
    long size = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
    if (size > 0) {
      file->bytes.resize(static_cast<size_t>(size));
      // The whole file must have been read before stb_truetype parses it; a short read leaves ok
      // false.
      file->ok = std::fread(file->bytes.data(), 1, file->bytes.size(), in) == file->bytes.size() &&
                 stbtt_InitFont(&file->info, file->bytes.data(), stbtt_GetFontOffsetForIndex(file->bytes.data(), 0));
    }
    std::fclose(in);
  }
  files.emplace_back(path, std::move(file));
  return *files.back().second;
}

// One font file at one pixel size.
struct Face {
  const stbtt_fontinfo* info = nullptr;
  float scale = 1.0f;
  int ascent = 0;     // pixels above the baseline
  int height = 0;     // ascent to descent
  int lineSkip = 0;   // baseline to baseline
};

// Decodes UTF-8 by taking the payload bits of the lead byte and adding six bits for each following
// byte. For C3 A9 the lead gives 3, and 3 << 6 | 0x29 is 0xE9, an e with an acute accent.
std::vector<int> Codepoints(const std::string& text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int cp = c, extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if (c >= 0x80) {
      // A continuation byte with no lead before it becomes the replacement character.
      cp = 0xFFFD;
    }
    ++i;
    // The size check stops a sequence cut off by the end of the text from reading past it.
    for (int k = 0; k < extra && i < text.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Adds up advances and the kerning between neighbours inside the range. The last codepoint gets no
// kerning, so a line's width does not depend on what follows it. Get moves its pen by the same
// sums, and the two must stay in step or aligned lines shift.
float LineWidth(const Face& f, const std::vector<int>& cps, size_t from, size_t to) {
  float x = 0.0f;
  for (size_t i = from; i < to; ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(f.info, cps[i], &advance, &bearing);
    x += advance * f.scale;
    if (i + 1 < to) x += stbtt_GetCodepointKernAdvance(f.info, cps[i], cps[i + 1]) * f.scale;
  }
  return x;
}

// Lines as [from, to) ranges: broken at new lines and, with a wrap width, between words.
std::vector<std::pair<size_t, size_t>> Lines(const Face& f, const std::vector<int>& cps, int wrapWidth) {
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0;
  // i runs one past the end, so the end of the text closes a line just as a new line does. "a\n"
  // gives [0, 1) and the empty range [2, 2).
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i < cps.size() && cps[i] != '\n') continue;
    size_t lineStart = start;
    while (wrapWidth > 0 && LineWidth(f, cps, lineStart, i) > wrapWidth) {
      // Searches backwards for the last space whose preceding text fits. With equal letters and
      // room for five, "ab cd ef" is cut at 6: the line is [0, 5), the space at 5 is dropped and
      // the next line starts at 6.
      size_t cut = i;
      while (cut > lineStart && !(cps[cut - 1] == ' ' && LineWidth(f, cps, lineStart, cut - 1) <= wrapWidth)) --cut;
      if (cut == lineStart) {
        // One word wider than the line: break it where it no longer fits.
        cut = lineStart + 1;
        while (cut < i && LineWidth(f, cps, lineStart, cut + 1) <= wrapWidth) ++cut;
        lines.emplace_back(lineStart, cut);
        lineStart = cut;
      } else {
        lines.emplace_back(lineStart, cut - 1);
        lineStart = cut;
      }
    }
    lines.emplace_back(lineStart, i);
    start = i + 1;
  }
  return lines;
}

}  // namespace

// Matches without regard to case: the pattern must begin with "dejavu sans", and "bold" anywhere
// in it selects the bold file. The result is empty for another family or when the file is not
// there.
std::string TextCache::FindFont(const std::string& pattern) {
  std::string lower = pattern;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("dejavu sans") != 0) return {};
  const char* file = lower.find("bold") != std::string::npos ? kBoldFile : kRegularFile;
  struct stat st {};
  return stat(file, &st) == 0 ? file : std::string();
}

// ready_ turns true only once the regular file has loaded; until then measuring gives 0 and Get
// gives null. A missing bold file is no failure, as bold text then uses the regular one.
TextCache::TextCache() {
  regularFile_ = FindFont("DejaVu Sans");
  boldFile_ = FindFont("DejaVu Sans:bold");
  if (regularFile_.empty() || !LoadFile(regularFile_).ok) {
    Log::Error("No font found for DejaVu Sans: texts are not drawn");
    return;
  }
  if (boldFile_.empty() || !LoadFile(boldFile_).ok) boldFile_ = regularFile_;
  ready_ = true;
}

TextCache::~TextCache() {
  entries_.clear();
  // fonts_ holds untyped pointers, so each must be cast back to Face before it is deleted. Null
  // entries from failed loads are harmless to delete.
  for (auto& [key, face] : fonts_) delete static_cast<Face*>(face);
  fonts_.clear();
  startedTtf_ = false;  // no SDL_ttf here
}

// Returns the face for a size and weight, made at first use and owned by fonts_. A failure is
// stored as null, so its error is logged once per size and weight and not on every text.
void* TextCache::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const FontFile& file = LoadFile(bold ? boldFile_ : regularFile_);
  Face* face = nullptr;
  if (file.ok) {
    face = new Face;
    face->info = &file.info;
    // Turns font units into pixels so that the em square is pixelSize tall: with 2048 units per em
    // and size 32 the scale is 1/64.
    face->scale = stbtt_ScaleForMappingEmToPixels(&file.info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&file.info, &ascent, &descent, &lineGap);
    face->ascent = static_cast<int>(std::ceil(ascent * face->scale));
    // descent is negative below the baseline, so subtracting it adds its depth. Rounding up keeps
    // a partly covered row inside the picture.
    face->height = static_cast<int>(std::ceil((ascent - descent) * face->scale));
    face->lineSkip = static_cast<int>(std::ceil((ascent - descent + lineGap) * face->scale));
  } else {
    Log::Error("The font could not be opened: " + (bold ? boldFile_ : regularFile_));
  }
  fonts_[key] = face;
  return face;
}

// Measures the text as a single line, with no wrapping, and rounds up to whole pixels.
int TextCache::MeasureWidth(const std::string& text, int pixelSize, bool bold) {
  if (!ready_ || text.empty()) return 0;
  const Face* face = static_cast<Face*>(Font(pixelSize, bold));
  if (!face) return 0;
  std::vector<int> cps = Codepoints(text);
  return static_cast<int>(std::ceil(LineWidth(*face, cps, 0, cps.size())));
}

// Returns a cached picture or draws a new one: split into lines, measure them, add the glyphs into
// a coverage buffer, then turn that into a texture. All five arguments form the key, so a change
// in any of them makes another entry.
std::shared_ptr<Texture> TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align) {
  if (!ready_ || text.empty() || pixelSize <= 0) return nullptr;
  Key key{text, pixelSize, bold, wrapWidth, align};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // Marks the entry as used in this frame, which keeps EndFrame from dropping it.
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  const Face* face = static_cast<Face*>(Font(pixelSize, bold));
  if (!face) return nullptr;
  std::vector<int> cps = Codepoints(text);
  auto lines = wrapWidth > 0 ? Lines(*face, cps, wrapWidth) : std::vector<std::pair<size_t, size_t>>{{0, cps.size()}};
  std::vector<float> widths;
  // Starting at 1 keeps the picture at least one pixel wide, even if the text has no width.
  float widest = 1.0f;
  for (auto [from, to] : lines) {
    widths.push_back(LineWidth(*face, cps, from, to));
    widest = std::max(widest, widths.back());
  }
  const int w = static_cast<int>(std::ceil(widest));
  const int h = face->height + face->lineSkip * (static_cast<int>(lines.size()) - 1);
  std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
  std::vector<unsigned char> glyph;
  for (size_t l = 0; l < lines.size(); ++l) {
    auto [from, to] = lines[l];
    // 0 aligns left, 2 right and other values centre, relative to the widest line and not to
    // wrapWidth. Without wrapping the pen starts at 0.
    float x = align == 0 || wrapWidth <= 0 ? 0.0f : align == 2 ? widest - widths[l] : (widest - widths[l]) * 0.5f;
    const int baseline = face->ascent + face->lineSkip * static_cast<int>(l);
    for (size_t i = from; i < to; ++i) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(face->info, cps[i], &advance, &bearing);
      // The fraction of the pen position goes into the glyph's rendering and the whole part into
      // its placement, so spacing is not rounded letter by letter.
      float shift = x - std::floor(x);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetCodepointBitmapBoxSubpixel(face->info, cps[i], face->scale, face->scale, shift, 0.0f, &x0, &y0, &x1, &y1);
      const int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        glyph.assign(static_cast<size_t>(gw) * gh, 0);
        stbtt_MakeCodepointBitmapSubpixel(face->info, glyph.data(), gw, gh, gw, face->scale, face->scale, shift, 0.0f,
                                          cps[i]);
        // The box is relative to the pen and baseline with y pointing down, so y0 is negative for
        // parts above the baseline.
        const int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
        for (int gy = 0; gy < gh; ++gy) {
          int py = oy + gy;
          // Glyphs may reach outside their advance or the line's height; those pixels are cut off
          // here rather than written outside the buffer.
          if (py < 0 || py >= h) continue;
          for (int gx = 0; gx < gw; ++gx) {
            int px = ox + gx;
            if (px < 0 || px >= w) continue;
            uint8_t& c = coverage[static_cast<size_t>(py) * w + px];
            // Neighbouring glyph boxes can overlap, so coverage is added and capped: 200 + 100
            // gives 255 instead of wrapping round to 44.
            c = static_cast<uint8_t>(std::min(255, c + glyph[static_cast<size_t>(gy) * gw + gx]));
          }
        }
      }
      x += advance * face->scale;
      if (i + 1 < to) x += stbtt_GetCodepointKernAdvance(face->info, cps[i], cps[i + 1]) * face->scale;
    }
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    // The colour is white even where nothing is drawn; the letter shapes lie in alpha alone.
    pixels[i * 4 + 0] = 255;
    pixels[i * 4 + 1] = 255;
    pixels[i * 4 + 2] = 255;
    pixels[i * 4 + 3] = coverage[i];
  }
  auto texture = Texture::FromPixels(w, h, std::move(pixels));
  texture->repeat = false;
  texture->smooth = true;
  entries_[key] = {texture, frame_};
  return texture;
}

// Advances the frame counter and drops pictures unused for more than keepFrames frames. With
// keepFrames 2, one last used in frame 10 survives at 11 and 12 and goes at 13. A caller still
// holding the shared_ptr keeps its texture alive.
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
