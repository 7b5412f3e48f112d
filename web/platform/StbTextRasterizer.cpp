// The browser's letters: stb_truetype over the DejaVu Sans files the page ships in its file
// system (/fonts), since the browser has neither SDL_ttf nor fontconfig. Sizes and lines follow
// SDL_ttf's, as the desktop draws them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextRasterizer.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {
namespace {

constexpr const char* kRegularFile = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/fonts/DejaVuSans-Bold.ttf";

// info points into bytes after a successful load, so the two must live together and bytes must
// stay unchanged.
struct FontFile {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
};

// Reads and parses a font once per path. Failures are remembered as well, with ok false, so a
// missing file is looked for only the first time.
const FontFile& LoadFile(const std::string& path) {
  // Entries are held by pointer because the vector may move its elements as it grows, while faces
  // go on pointing at the info inside a FontFile.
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
      // The checks run left to right: parsing starts only when every byte has arrived.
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

// Turns UTF-8 into codepoints. The lead byte tells how many bytes follow, and each of them adds
// six bits: E2 82 AC starts with 2, becomes 0x82 and then 0x20AC, the euro sign.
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
      // A stray continuation byte is shown as the replacement character.
      cp = 0xFFFD;
    }
    ++i;
    // A sequence cut short by the end of the text yields the bits read so far.
    for (int k = 0; k < extra && i < text.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// The width from the first pen position to the last, in unrounded pixels. Kerning is counted only
// between pairs within the range, just as Draw moves its pen; a change to one needs the same
// change in the other.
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
  // The extra step at cps.size() closes the last line, which has no new line after it. An empty
  // text therefore still gives one empty range.
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i < cps.size() && cps[i] != '\n') continue;
    size_t lineStart = start;
    while (wrapWidth > 0 && LineWidth(f, cps, lineStart, i) > wrapWidth) {
      // Goes back from the end to the last space that leaves a fitting line before it. That space
      // belongs to neither line: the current one ends before it and the next starts after it.
      size_t cut = i;
      while (cut > lineStart && !(cps[cut - 1] == ' ' && LineWidth(f, cps, lineStart, cut - 1) <= wrapWidth)) --cut;
      // No usable space was found. At least one codepoint is taken, so the loop moves on even when
      // a single letter is too wide. With equal letters and room for three, "abcdefg" becomes [0,
      // 3), [3, 6) and [6, 7).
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

// Measures and draws text with faces it creates on demand and keeps for its lifetime. The parsed
// font files are shared through LoadFile, so a face holds only a pointer and the metrics for its
// size.
class StbTextRasterizer : public TextRasterizer {
 public:
  // Without the regular file the object stays unready, and measuring and drawing then give 0 and
  // false. Bold falls back to the regular file if its own cannot be loaded.
  StbTextRasterizer() {
    if (!LoadFile(kRegularFile).ok) {
      Log::Error("No font found for DejaVu Sans: texts are not drawn");
      return;
    }
    boldFile_ = LoadFile(kBoldFile).ok ? kBoldFile : kRegularFile;
    ready_ = true;
  }

  bool ready() const override { return ready_; }

  // Treats the text as one line and rounds its width up; 0 also stands for a font that is not
  // available.
  int MeasureWidth(const std::string& text, int pixelSize, bool bold) override {
    const Face* face = ready_ ? Font(pixelSize, bold) : nullptr;
    if (!face) return 0;
    std::vector<int> cps = Codepoints(text);
    return static_cast<int>(std::ceil(LineWidth(*face, cps, 0, cps.size())));
  }

  // Fills out with one coverage byte per pixel, rows from the top down. On false, out is left as
  // it was. An empty text still succeeds, with a blank picture one pixel wide.
  bool Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align, TextCoverage& out) override {
    const Face* face = ready_ ? Font(pixelSize, bold) : nullptr;
    if (!face) return false;
    std::vector<int> cps = Codepoints(text);
    auto lines = wrapWidth > 0 ? Lines(*face, cps, wrapWidth) : std::vector<std::pair<size_t, size_t>>{{0, cps.size()}};
    std::vector<float> widths;
    float widest = 1.0f;
    for (auto [from, to] : lines) {
      widths.push_back(LineWidth(*face, cps, from, to));
      widest = std::max(widest, widths.back());
    }
    const int w = static_cast<int>(std::ceil(widest));
    // The first line takes the full height and each further one adds a line skip: height 38 and
    // skip 40 make 118 for three lines.
    const int h = face->height + face->lineSkip * (static_cast<int>(lines.size()) - 1);
    out.width = w;
    out.height = h;
    // assign clears whatever an earlier drawing left in the buffer, which matters because glyphs
    // are added to it below.
    out.alpha.assign(static_cast<size_t>(w) * h, 0);
    std::vector<unsigned char> glyph;
    for (size_t l = 0; l < lines.size(); ++l) {
      auto [from, to] = lines[l];
      // Lines are placed within the widest one. If that is 100 wide, a line of 60 starts at 40 for
      // align 2 and at 20 when centred.
      float x = align == 0 || wrapWidth <= 0 ? 0.0f : align == 2 ? widest - widths[l] : (widest - widths[l]) * 0.5f;
      const int baseline = face->ascent + face->lineSkip * static_cast<int>(l);
      for (size_t i = from; i < to; ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(face->info, cps[i], &advance, &bearing);
        // A pen at 12.25 renders the glyph shifted by 0.25 and places it from pixel 12, which
        // keeps the fractional spacing.
        float shift = x - std::floor(x);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(face->info, cps[i], face->scale, face->scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box: nothing is drawn, but the pen still advances below.
        if (gw > 0 && gh > 0) {
          glyph.assign(static_cast<size_t>(gw) * gh, 0);
          stbtt_MakeCodepointBitmapSubpixel(face->info, glyph.data(), gw, gh, gw, face->scale, face->scale, shift, 0.0f,
                                            cps[i]);
          const int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
          for (int gy = 0; gy < gh; ++gy) {
            int py = oy + gy;
            // Parts of a glyph beyond the picture's edges are skipped, which keeps the index into
            // alpha in range.
            if (py < 0 || py >= h) continue;
            for (int gx = 0; gx < gw; ++gx) {
              int px = ox + gx;
              if (px < 0 || px >= w) continue;
              uint8_t& c = out.alpha[static_cast<size_t>(py) * w + px];
              // Overlapping glyphs add their coverage, and the cap at 255 stops the byte from
              // wrapping to a low value.
              c = static_cast<uint8_t>(std::min(255, c + glyph[static_cast<size_t>(gy) * gw + gx]));
            }
          }
        }
        x += advance * face->scale;
        if (i + 1 < to) x += stbtt_GetCodepointKernAdvance(face->info, cps[i], cps[i + 1]) * face->scale;
      }
    }
    return true;
  }

 private:
  // Null where the file could not be read.
  const Face* Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    auto it = faces_.find(key);
    // A stored null is returned as well, so a font that failed is neither retried nor logged again
    // for this size and weight.
    if (it != faces_.end()) return it->second.get();
    const std::string path = bold ? boldFile_ : std::string(kRegularFile);
    const FontFile& file = LoadFile(path);
    std::unique_ptr<Face> face;
    if (file.ok) {
      face = std::make_unique<Face>();
      face->info = &file.info;
      face->scale = stbtt_ScaleForMappingEmToPixels(&file.info, static_cast<float>(pixelSize));
      int ascent = 0, descent = 0, lineGap = 0;
      stbtt_GetFontVMetrics(&file.info, &ascent, &descent, &lineGap);
      face->ascent = static_cast<int>(std::ceil(ascent * face->scale));
      // descent is a negative number in font units, so this is the full extent from top to bottom,
      // rounded up to whole pixels.
      face->height = static_cast<int>(std::ceil((ascent - descent) * face->scale));
      face->lineSkip = static_cast<int>(std::ceil((ascent - descent + lineGap) * face->scale));
    } else {
      Log::Error("The font could not be opened: " + path);
    }
    // The map takes ownership and the caller gets a plain pointer, which stays valid as more faces
    // are added because map nodes do not move.
    return (faces_[key] = std::move(face)).get();
  }

  // Faces by pixel size and bold flag; entries are not removed while the rasterizer lives.
  std::map<std::pair<int, bool>, std::unique_ptr<Face>> faces_;
  std::string boldFile_;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<TextRasterizer> TextRasterizer::Platform() { return std::make_unique<StbTextRasterizer>(); }

}  // namespace engine
