/*
 * Destroying a field hands its GL names, with the generation they belong to, to GpuTrash.
 */
#include "engine/render/StarField.h"

#include "engine/render/GpuTrash.h"

namespace engine {

StarField::~StarField() {
  GpuTrash::Texture(glowTexture, glGeneration);
  GpuTrash::Buffers(starVao, starVbo, starIbo, glGeneration);
  GpuTrash::Buffers(starPointVao, 0, 0, glGeneration);
}

}  // namespace engine
