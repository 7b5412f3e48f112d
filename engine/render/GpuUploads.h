#pragma once
// CPU-side pictures, meshes and star fields handed to GL the first time they are drawn, again
// when they changed, and anew under a new context; the names of freed ones deleted.
#include <epoxy/gl.h>

namespace engine {

class Mesh;
class StarField;
class Texture;

namespace GpuUploads {

GLuint Upload(Texture& texture);
void Upload(Mesh& mesh);
// The glow's lattice texture and the lights' quads.
void Upload(StarField& field);
// Deletes what GpuTrash collected.
void EmptyTrash();

}  // namespace GpuUploads
}  // namespace engine
