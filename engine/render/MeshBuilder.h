#pragma once
// Shapes made in code. Triangles face outwards (their normal is (b - a) x (c - a)); the world
// is x right, y up, z away from the camera.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // A flat rectangle in the xy plane, centred, facing the camera (-z); uv 0..1 across it.
  static std::shared_ptr<Mesh> Quad(float width, float height, const Color& color = Color::White());
  // The part of that quad a round glow (`Material::roundGlow`) lights: an octagon round the
  // ellipse outside which the glow adds less than half a level even at full colour, with the
  // quad's uv. The quad's corners, where the glow is nothing, would cost a software rasterizer a
  // quarter more pixels.
  static std::shared_ptr<Mesh> GlowOctagon(float width, float height, const Color& color = Color::White());
  static std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments, const Color& color = Color::White());
  static std::shared_ptr<Mesh> Box(const Vector3& size, const Color& color = Color::White());
  // A surface turned about the y axis from a profile of (radius, height) points, bottom to
  // top; a profile point of radius 0 closes the surface there. uv: u around, v along.
  static std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments,
                                     const Color& color = Color::White());
  // A round tube along a spine of points, radius(t) for t from 0 (first point) to 1 (last),
  // closed with rounded caps when the radius there is 0.
  static std::shared_ptr<Mesh> Tube(const std::vector<Vector3>& spine, const std::function<float(float)>& radius,
                                    int sides, const Color& color = Color::White());

  // While one lives, spheres, lathes and tubes are made with this share of their segments, sides
  // and spine points (never fewer than a closed shape needs): the same shape in fewer triangles,
  // for a mesh's coarse copy.
  class Detail {
   public:
    explicit Detail(float share);
    ~Detail();
    Detail(const Detail&) = delete;
    Detail& operator=(const Detail&) = delete;

   private:
    float before_;
  };
  // n scaled by the living Detail's share, at least `least` (or n, where n is less).
  static int Detailed(int n, int least);
  // The shape made twice, the second time at `share` of its detail: the first mesh, with the
  // second as its coarse copy below `belowPixels` across.
  static std::shared_ptr<Mesh> WithCoarse(const std::function<std::shared_ptr<Mesh>()>& make, float share,
                                          float belowPixels);

  // Moves every vertex along its normal by f(position) (lumps, dents) and recomputes normals.
  static void Displace(Mesh& mesh, const std::function<float(const Vector3&)>& f);
  // Sets every vertex colour from a function of the vertex.
  static void Paint(Mesh& mesh, const std::function<Color(const Vertex&)>& f);
  // Cheap smooth noise in 3D, about -1..1, for lumps and mottling.
  static float Noise(const Vector3& p);
};

}  // namespace engine
