/*
 * Draws meshes for two kinds of view: the world through a camera, and one object tree in a screen
 * rect through a camera worked out from the rect. Both first gather draw records, where culling,
 * mesh detail and the program are decided, and then pass them to DrawCollected, which sorts them
 * and makes the GL calls. They share one static set of lists, so each clears it before gathering
 * and the two can't be nested. Clearing the depth buffer is left to the callers, before
 * DrawCollected.
 */
#include "engine/render/WorldPass.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/runtime/Camera.h"
#include "engine/runtime/Transform.h"
#include "engine/render/GpuUploads.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/StarField.h"
#include "engine/render/StarFieldPass.h"
#include "engine/render/Texture.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace engine::WorldPass {
namespace {

// One mesh to draw in the current pass. The pointers own nothing, so a record must not be used
// after its objects may have changed; Scratch still holds the last pass's records until its next
// Clear.
struct MeshDraw {
  const MeshRenderer* renderer;
  Mesh* mesh;  // the renderer's mesh or its coarse copy, for its size on screen
  Matrix4 model;
  float depth;  // distance along the camera's view
  int program;  // 0 lit, 1 lit textured, 2 unlit, 3 unlit textured, 4 lit at the vertices, 5 round glow
};

struct Collected {
  std::vector<MeshDraw> fields, opaque, transparent;
  void Clear() {
    fields.clear();
    opaque.clear();
    transparent.clear();
  }
};

// The lists live on between frames because clearing a vector keeps its memory, so a steady scene
// needs no new allocations here.
Collected& Scratch() {
  static Collected c;
  return c;
}

// Highlights tighter than this are kept per pixel even on small meshes: the ship's and the
// weeners' shine would lose their spots; rock and fur have none.
constexpr float kVertexLitShininess = 12.0f;

// Null means an unlit program, and DrawCollected picks the set of uniforms by that. Ask this
// before UnlitOf, which answers any number it doesn't know with the glow program; a new lit
// program needs a case here.
const LitProgram* LitOf(const GlPrograms& programs, int program) {
  switch (program) {
    case 0: return &programs.lit;
    case 1: return &programs.litTextured;
    case 4: return &programs.litPerVertex;
    default: return nullptr;
  }
}

const UnlitProgram& UnlitOf(const GlPrograms& programs, int program) {
  return program == 2 ? programs.unlit : program == 3 ? programs.unlitTextured : programs.unlitGlow;
}

bool InFrustum(const Matrix4& vp, const Vector3& center, float radius) {
  // The six planes of the clip volume, each a row combination of the matrix.
  const glm::mat4 m = glm::transpose(vp);
  // The planes aren't normalized, so the radius is multiplied by the normal's length instead. With
  // a length of 2 and a radius of 1, a value of -1.5 is above -2 and the sphere stays. A sphere is
  // rejected only when wholly behind one plane, so some just outside a corner are kept.
  const Vector4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (const Vector4& p : planes) {
    float len = glm::length(Vector3(p));
    if (glm::dot(Vector3(p), center) + p.w < -radius * len) return false;
  }
  return true;
}

// How many screen pixels a unit spans at a unit's distance (perspective) or anywhere (orthographic).
struct PixelScale {
  // For a 90 degree view projection[1][1] is 1, so a height of 1000 gives 500 pixels per unit at
  // distance 1; a size of 2 at depth 10 then spans 100 pixels. The lower limit on depth makes a
  // mesh at or behind the camera's plane count as very large instead of dividing by zero or
  // turning negative.
  float perUnit = 1.0f;
  bool perspective = true;
  PixelScale(const Matrix4& projection, int height)
      : perUnit(projection[1][1] * static_cast<float>(height) * 0.5f), perspective(projection[3][3] == 0.0f) {}
  float Across(float size, float depth) const { return size * perUnit / (perspective ? std::max(depth, 1e-3f) : 1.0f); }
};

// Adds the object's own mesh renderers, not its children's. Each one that passes goes into exactly
// one list. Whether the object itself is active is for the caller to check.
void Collect(RenderContext& context, const GameObject& go, const Matrix4& vp, const PixelScale& pixels,
             const Vector3& camPos, const Vector3& camForward, Collected& out) {
  for (const auto& c : go.components()) {
    auto* mr = ComponentAs<const MeshRenderer>(c.get());
    if (!mr || !mr->enabled() || !mr->mesh || mr->mesh->indices.empty()) continue;
    Matrix4 model = go.transform().localToWorldMatrix();
    // The sphere is centred on the mesh's origin, so BoundingRadius has to reach from there to the
    // farthest vertex.
    Vector3 center(model[3]);
    // The longest axis counts, so that the sphere still encloses an unevenly scaled mesh: a scale
    // of (1, 3, 2) gives 3.
    float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                            glm::length(Vector3(model[2]))});
    if (!InFrustum(vp, center, mr->mesh->BoundingRadius() * scale)) {
      context.counts.culled++;
      continue;
    }
    const Material& m = mr->material;
    const float depth = glm::dot(center - camPos, camForward);
    Mesh& shown = mr->mesh->ForPixels(pixels.Across(2.0f * mr->mesh->BoundingRadius() * scale, depth));
    // Unlit adds 2 and a picture adds 1, so unlit with a picture is 3. A round glow replaces
    // either unlit number, picture or not.
    int program = (m.unlit ? 2 : 0) + (m.mainTexture ? 1 : 0);
    if (m.unlit && m.roundGlow) program = 5;
    // A coarse copy is a small picture: unless its highlight is a tight spot, its light is
    // worked out at the vertices.
    if (program == 0 && &shown != mr->mesh.get() && m.shininess <= kVertexLitShininess) program = 4;
    MeshDraw d{mr, &shown, model, depth, program};
    // A star field is a backdrop even if its material is also marked transparent.
    if (m.starField) out.fields.push_back(d);
    else (m.transparent ? out.transparent : out.opaque).push_back(d);
  }
}

void CollectTree(RenderContext& context, const GameObject& go, const Matrix4& vp, const PixelScale& pixels,
                 const Vector3& camPos, const Vector3& camForward, Collected& out) {
  if (!go.activeInHierarchy()) return;
  Collect(context, go, vp, pixels, camPos, camForward, out);
  for (const Transform* child : go.transform().children())
    CollectTree(context, child->gameObject(), vp, pixels, camPos, camForward, out);
}

// The walk starts at the object itself, so a root counts as being under itself.
bool UnderAny(const GameObject& go, const std::vector<const GameObject*>& roots) {
  if (roots.empty()) return false;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    if (std::find(roots.begin(), roots.end(), &t->gameObject()) != roots.end()) return true;
  }
  return false;
}

// A quad mesh's picture corners: where uv (0, 0), (1, 0) and (0, 1) are.
bool QuadCorners(const Mesh& mesh, Vector3& corner, Vector3& edgeU, Vector3& edgeV) {
  // Matches uv values exactly, so the mesh needs vertices at precisely these three corners; if
  // several share one, the last counts. The fourth corner isn't looked up, as the edges already
  // span a parallelogram. On failure the outputs are left untouched.
  const Vertex *a = nullptr, *b = nullptr, *c = nullptr;
  for (const Vertex& v : mesh.vertices) {
    if (v.uv == Vector2(0.0f, 0.0f)) a = &v;
    else if (v.uv == Vector2(1.0f, 0.0f)) b = &v;
    else if (v.uv == Vector2(0.0f, 1.0f)) c = &v;
  }
  if (!a || !b || !c) return false;
  corner = a->position;
  edgeU = b->position - a->position;
  edgeV = c->position - a->position;
  return true;
}

void DrawField(RenderContext& context, const MeshDraw& d, const Matrix4& vp, bool first) {
  const Material& m = d.renderer->material;
  StarFieldPass::Placement place;
  // Takes the renderer's own mesh rather than d.mesh, so the corners don't depend on which copy
  // was chosen for the size on screen. They are in mesh space; the model matrix is applied through
  // place.matrix.
  if (!QuadCorners(*d.renderer->mesh, place.corner, place.edgeU, place.edgeV)) return;
  place.matrix = vp * d.model;
  place.offset = m.mainTextureOffset;
  place.scale = m.mainTextureScale;
  place.color = m.color;
  place.overClearColour = first;
  place.clearColour = context.clearColour;
  StarFieldPass::Draw(context, *m.starField, place);
  context.counts.meshes++;
}

// Draws what was collected: the backdrops, the opaque meshes, then the transparent ones far to
// near. inParts: sent to the rasterizer after the backdrops and after the opaque meshes.
bool DrawCollected(RenderContext& context, Collected& c, const Matrix4& vp, const Vector3& camPos, bool inParts) {
  auto byOrder = [](const MeshDraw& a, const MeshDraw& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.depth > b.depth;
  };
  // Stable, so meshes with equal order and depth stay as they were gathered; an unstable sort
  // could swap overlapping ones.
  std::stable_sort(c.fields.begin(), c.fields.end(), byOrder);
  std::stable_sort(c.transparent.begin(), c.transparent.end(), byOrder);
  // Only groups equal programs and pictures to save state changes; the texture addresses have no
  // other meaning. The depth test settles what covers what, so sortingOrder has no effect on
  // opaque meshes.
  std::sort(c.opaque.begin(), c.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    if (a.program != b.program) return a.program < b.program;
    return a.renderer->material.mainTexture.get() < b.renderer->material.mainTexture.get();
  });

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // With the test off GL writes no depth either, so the backdrops can't hide a mesh, however near
  // they are.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  for (const MeshDraw& d : c.fields) {
    DrawField(context, d, vp, context.nothingDrawn);
    context.nothingDrawn = false;
  }
  // False tells the caller that only backdrops, or nothing, came through. Draw hasn't cleared the
  // depth buffer in that case, so nothing should be tested against it.
  if (c.opaque.empty() && c.transparent.empty()) return false;
  if (inParts && !c.fields.empty()) glFlush();
  context.nothingDrawn = false;

  const GlPrograms& programs = context.programs;
  const Vector3 light = glm::normalize(Renderer::lighting.direction);
  const Color& lc = Renderer::lighting.color;
  const Color& ac = Renderer::lighting.ambient;
  // Matches no program, so the first mesh always sets one up. Light, ambient and camera stay the
  // same for the whole call and GL keeps uniforms with their program, so sending them at each
  // switch is enough.
  int current = -1;
  // Mirrors GL's culling switch, which was turned off above. The two must agree, or the comparison
  // in draw would skip a change that is needed.
  bool cull = false;
  auto draw = [&](const MeshDraw& d) {
    const Material& m = d.renderer->material;
    // Has to run before the program's id is read below. If the textured programs can't be had, the
    // mesh is left out.
    if ((d.program == 1 || d.program == 3) && !context.programs.EnsureTextured()) return;
    Mesh& mesh = *d.mesh;
    // Comes before mesh.vao is bound further down, since the upload is what prepares the mesh for
    // GL.
    GpuUploads::Upload(mesh);
    const Matrix4 mvp = vp * d.model;
    if (d.program != current) {
      current = d.program;
      if (const LitProgram* lit = LitOf(programs, d.program)) {
        const LitProgram& p = *lit;
        glUseProgram(p.id);
        glUniform3f(p.lightDir, light.x, light.y, light.z);
        glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
        glUniform3f(p.ambient, ac.r, ac.g, ac.b);
        glUniform3f(p.camPos, camPos.x, camPos.y, camPos.z);
        glUniform1i(p.tex, 0);
      } else {
        const UnlitProgram& p = UnlitOf(programs, d.program);
        glUseProgram(p.id);
        glUniform1i(p.tex, 0);
      }
    }
    if (const LitProgram* lit = LitOf(programs, d.program)) {
      const LitProgram& p = *lit;
      // The inverse transpose keeps normals at right angles to the surface under uneven scale.
      // Stretching x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0) and the tangent (1, -1, 0)
      // into (2, -1, 0), whose dot product is still 0.
      const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
      glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp[0][0]);
      glUniformMatrix4fv(p.model, 1, GL_FALSE, &d.model[0][0]);
      glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, &normalMat[0][0]);
      glUniform4f(p.uvst, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
      glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform3f(p.emissive, m.emissive.r, m.emissive.g, m.emissive.b);
      // The lower limits here and on rimPower keep both above zero for any material: a shininess
      // of 0 is sent as 1.
      glUniform2f(p.shine, m.specular, std::max(1.0f, m.shininess));
      glUniform4f(p.rim, m.rim.r, m.rim.g, m.rim.b, m.rim.a);
      glUniform1f(p.rimPower, std::max(0.1f, m.rimPower));
    } else {
      const UnlitProgram& p = UnlitOf(programs, d.program);
      glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp[0][0]);
      glUniform4f(p.uvst, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
      glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform3f(p.emissive, m.emissive.r, m.emissive.g, m.emissive.b);
    }
    if (m.mainTexture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, GpuUploads::Upload(*m.mainTexture));
    }
    // Equal means that GL's state is the wrong one, since double-sided meshes need culling off. A
    // single-sided mesh while cull is false is such a case: both are false, so culling is turned
    // on.
    if (m.doubleSided == cull) {
      cull = !m.doubleSided;
      if (cull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    context.counts.drawCalls++;
    context.counts.meshes++;
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const MeshDraw& d : c.opaque) draw(d);
  if (inParts && !c.opaque.empty()) glFlush();
  glEnable(GL_BLEND);
  // Transparent meshes are still hidden by nearer opaque ones but write no depth, so they don't
  // cut each other out; their far-to-near order does the layering.
  glDepthMask(GL_FALSE);
  for (const MeshDraw& d : c.transparent) draw(d);
  // The mask also governs glClear: left off, a later clear of the depth buffer would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  return true;
}

}  // namespace

// Stops at the first match and looks at neither the view nor the mesh, so true can still lead to
// an empty picture, for instance when every mesh is culled.
bool HasAnything(const std::vector<const GameObject*>& screenRoots) {
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->isPrototype()) continue;
    for (const auto& c : go->components()) {
      if (!c->enabled()) continue;
      // The particle pass draws every system, under a screen root or not.
      if (ComponentAs<const ParticleSystem>(c.get())) return true;
      if (ComponentAs<const MeshRenderer>(c.get()) && !UnderAny(*go, screenRoots)) return true;
    }
  }
  return false;
}

bool Draw(RenderContext& context, const Camera& camera, const std::vector<const GameObject*>& screenRoots) {
  Collected& c = Scratch();
  c.Clear();
  const Matrix4 vp = camera.projectionMatrix() * camera.viewMatrix();
  const Vector3 camPos = camera.transform().position();
  const Vector3 camForward = camera.transform().forward();
  const PixelScale pixels(camera.projectionMatrix(), context.height);
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->isPrototype()) continue;
    // The component test comes first because it spares most other objects the walk up their
    // parents.
    if (!go->GetComponent<MeshRenderer>() || UnderAny(*go, screenRoots)) continue;
    Collect(context, *go, vp, pixels, camPos, camForward, c);
  }
  if (!c.opaque.empty() || !c.transparent.empty()) {
    // Depth only where meshes are: the backdrops and the screen never read it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  return DrawCollected(context, c, vp, camPos, context.sendInParts);
}

void DrawModel(RenderContext& context, const GameObject& root, const ScreenRect& r, float radius, float pitchDegrees) {
  const int width = context.width, height = context.height;
  // The rect, kept on the screen.
  int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  // Rounded outwards, so that pixels the rect only partly covers stay inside the scissor.
  int x1 = std::min(width, static_cast<int>(std::ceil(r.xMax()))), y1 = std::min(height, static_cast<int>(std::ceil(r.yMax())));
  if (context.clipped()) {
    x0 = std::max(x0, context.clipX);
    y0 = std::max(y0, context.clipY);
    x1 = std::min(x1, context.clipX + context.clipWidth);
    y1 = std::min(y1, context.clipY + context.clipHeight);
  }
  // Leaves before any GL state is touched, so there is nothing to restore.
  if (x1 <= x0 || y1 <= y0 || r.width < 1.0f || r.height < 1.0f) return;
  // The viewport takes the whole rect, even where it leaves the screen, and the scissor only the
  // visible part; otherwise the model would be squeezed at the edge. A rect at x = -50 and 200
  // wide has its viewport start at -50 and its scissor at 0, 150 wide.
  glViewport(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)), static_cast<GLsizei>(r.width),
             static_cast<GLsizei>(r.height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glDepthMask(GL_TRUE);
  // The scissor limits this clear to the rect. Without it, depth left by the world or an earlier
  // model could hide this one.
  glClear(GL_DEPTH_BUFFER_BIT);
  // A camera of 30 degrees in front of the model, tilted down by the pitch, framing its sphere.
  const float fov = glm::radians(30.0f);
  const float aspect = r.width / r.height;
  // The sine, not the tangent, because the outermost rays touch the sphere's side. With radius 2
  // in a square rect, sin(15 degrees) = 0.259 puts the camera at 2 / 0.259 = 7.7; a rect half as
  // wide as it is high doubles that. The limit of 0.05 below stops very narrow rects from pushing
  // it past 20 radii.
  const float fit = std::sin(fov * 0.5f) * std::min(1.0f, aspect);
  const float distance = std::max(0.5f, radius) / std::max(0.05f, fit);
  const Vector3 centre = root.transform().position();
  const Quaternion look = Euler(pitchDegrees, 0.0f, 0.0f);
  const Vector3 camPos = centre + look * Vector3(0.0f, 0.0f, -distance);
  Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), camPos) * glm::mat4_cast(look);
  // The camera looks along +z here and along -z in GL, hence the flipped z.
  Matrix4 view = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
  // The distance is at least 3.8 times the framed radius, so the whole sphere lies between the two
  // planes.
  Matrix4 proj = glm::perspective(fov, aspect, 0.1f, distance * 4.0f);
  Matrix4 vp = proj * view;
  Collected& c = Scratch();
  c.Clear();
  CollectTree(context, root, vp, PixelScale(proj, static_cast<int>(r.height)), camPos, look * Vector3(0.0f, 0.0f, 1.0f),
              c);
  // A model in its rect is a small part of the frame: one part.
  DrawCollected(context, c, vp, camPos, false);
  // Goes back to the frame's own clip if it has one; turning the scissor off would let later
  // elements draw outside it.
  if (context.clipped()) glScissor(context.clipX, context.clipY, context.clipWidth, context.clipHeight);
  else glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glViewport(0, 0, width, height);
}

}  // namespace engine::WorldPass
