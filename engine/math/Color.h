#pragma once
// A colour of four floats, each 0 to 1.
namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  bool operator==(const Color&) const = default;
};

}  // namespace engine
