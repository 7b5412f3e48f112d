#pragma once
// GL names of meshes and textures that were freed; the renderer deletes them at its next frame
// on the thread that owns the context. Nothing is queued while no renderer runs.
#include <vector>

namespace engine {

class GpuTrash {
 public:
  // Names made under another context (an earlier window) are not this context's to delete.
  static void Texture(unsigned id, unsigned generation);
  static void Buffers(unsigned vao, unsigned vbo, unsigned ibo, unsigned generation);
  // Rises with every new renderer context; 0 while none runs.
  static unsigned generation();
  // Renderer side.
  static void SetLive(bool live);
  static bool live();
  static std::vector<unsigned> TakeTextures();
  static std::vector<unsigned> TakeArrays();
  static std::vector<unsigned> TakeBuffers();
};

}  // namespace engine
