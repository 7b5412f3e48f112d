/*
 * Keeps a picture's buffer at width * height * 4 bytes, cutting or zero-filling what it is given;
 * each replacement raises the version, so a copy uploaded from older pixels can be told apart.
 */
#include "engine/render/Texture.h"

#include "engine/render/GpuTrash.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
}

Texture::~Texture() { GpuTrash::Texture(glId, glGeneration); }

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
  ++version_;
}

}  // namespace engine
