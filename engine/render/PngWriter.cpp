/*
 * Checks and writes 8-bit RGBA pixels through stb_image_write, and turns GL's bottom-first rows
 * into the top-first order that Write takes.
 */
#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widened before multiplying, so a large picture's byte count does not overflow int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("screenshot " + path + ": no pixels to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("screenshot " + path + ": the file could not be written");
    return false;
  }
  return true;
}

std::vector<uint8_t> PngWriter::FromGlRows(int width, int height, const std::vector<uint8_t>& bottomUp) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  const size_t row = static_cast<size_t>(width) * 4;
  // Too short an input gives zeroed pixels of the full size rather than a read past its end.
  if (bottomUp.size() < row * height) return out;
  for (int y = 0; y < height; ++y) {
    std::memcpy(&out[row * y], &bottomUp[row * (height - 1 - y)], row);
  }
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

}  // namespace engine
