#pragma once
// Writes RGBA pixels as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
 public:
  // Rows top first. False (with a log line) when the file cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
  // GL reads rows bottom first: the same rows turned over, alpha made opaque.
  static std::vector<uint8_t> FromGlRows(int width, int height, const std::vector<uint8_t>& bottomUp);
};

}  // namespace engine
