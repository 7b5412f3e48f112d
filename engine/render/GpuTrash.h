#pragma once
// GL names of meshes and textures that were freed; the renderer deletes them at its next frame
// on the thread that owns the context. Nothing is queued while no renderer runs.
#include <vector>

namespace engine {

class GpuTrash {
 public:
  static void Texture(unsigned id);
  static void Buffers(unsigned vao, unsigned vbo, unsigned ibo);
  // Renderer side.
  static void SetLive(bool live);
  static bool live();
  static std::vector<unsigned> TakeTextures();
  static std::vector<unsigned> TakeArrays();
  static std::vector<unsigned> TakeBuffers();
};

}  // namespace engine
