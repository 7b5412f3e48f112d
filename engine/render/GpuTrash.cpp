/*
 * Keeps the GL names of freed objects in one bin until the renderer takes them. SetLive opens the
 * bin under a new generation number. Texture and Buffers then accept only nonzero names stamped
 * with that number, and each Take call hands over one list and leaves it empty.
 */
#include "engine/render/GpuTrash.h"

#include <utility>

namespace engine {
namespace {
struct Trash {
  bool live = false;
  unsigned generation = 0;
  unsigned lastGeneration = 0;
  std::vector<unsigned> textures;
  std::vector<unsigned> arrays;
  std::vector<unsigned> buffers;
};
// Never destroyed: textures held by other statics may be freed after everything else at exit.
Trash& Bin() {
  static Trash* bin = new Trash;
  return *bin;
}
}  // namespace

void GpuTrash::Texture(unsigned id, unsigned generation) {
  if (Bin().live && id && generation == Bin().generation) Bin().textures.push_back(id);
}

void GpuTrash::Buffers(unsigned vao, unsigned vbo, unsigned ibo, unsigned generation) {
  Trash& t = Bin();
  if (!t.live || generation != t.generation) return;
  if (vao) t.arrays.push_back(vao);
  if (vbo) t.buffers.push_back(vbo);
  if (ibo) t.buffers.push_back(ibo);
}

void GpuTrash::SetLive(bool live) {
  Trash& t = Bin();
  t.live = live;
  // lastGeneration outlives a shutdown: on, off and on again gives 1, 0, 2, so a name stamped 1 is
  // refused under the second context.
  t.generation = live ? ++t.lastGeneration : 0;
  if (!live) {
    t.textures.clear();
    t.arrays.clear();
    t.buffers.clear();
  }
}
bool GpuTrash::live() { return Bin().live; }
unsigned GpuTrash::generation() { return Bin().generation; }
std::vector<unsigned> GpuTrash::TakeTextures() { return std::exchange(Bin().textures, {}); }
std::vector<unsigned> GpuTrash::TakeArrays() { return std::exchange(Bin().arrays, {}); }
std::vector<unsigned> GpuTrash::TakeBuffers() { return std::exchange(Bin().buffers, {}); }

}  // namespace engine
