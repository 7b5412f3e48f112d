#include "engine/render/StarField.h"

#include "engine/render/GpuTrash.h"

namespace engine {

StarField::~StarField() {
  GpuTrash::Texture(glowTexture, glGeneration);
  GpuTrash::Buffers(starVao, starVbo, starIbo, glGeneration);
}

}  // namespace engine
