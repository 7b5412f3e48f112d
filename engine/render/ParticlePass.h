#pragma once
// The particles of the world as soft round dots facing the camera: the covering ones, then the
// glowing ones added on top.
namespace engine {

class Camera;
struct RenderContext;

namespace ParticlePass {
// depthWritten: the meshes left depth to test against.
void Draw(RenderContext& context, const Camera& camera, bool depthWritten);
}

}  // namespace engine
