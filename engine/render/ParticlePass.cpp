/*
 * Gathers the enabled, non-empty particle systems of active objects, then draws them in two
 * rounds, alpha-blended ones before additive ones. Each particle becomes a point or a quad in one
 * shared batch, which is flushed before the kind or the blending changes, since what was pushed
 * belongs to the state it was pushed under. At the end depth writes are on again and the depth
 * test is off.
 */
#include "engine/render/ParticlePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/runtime/Camera.h"
#include "engine/runtime/Transform.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PointGuard.h"
#include "engine/render/RenderContext.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace engine::ParticlePass {

void Draw(RenderContext& context, const Camera& camera, bool depthWritten) {
  // Kept between calls for its capacity alone; the pointers are gathered anew each time.
  static std::vector<const ParticleSystem*> systems;
  systems.clear();
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->isPrototype()) continue;
    for (const auto& c : go->components()) {
      auto* ps = ComponentAs<const ParticleSystem>(c.get());
      if (ps && ps->enabled() && ps->particleCount() > 0) systems.push_back(ps);
    }
  }
  if (systems.empty()) return;
  context.nothingDrawn = false;
  const Matrix4 vp = camera.projectionMatrix() * camera.viewMatrix();
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  SpriteBatch& batch = context.batch;
  GlPrograms& programs = context.programs;
  // A point sprite a particle where the driver draws them; one too large for its points (near
  // the camera, or on a driver with small points) is a quad facing the camera, in its turn.
  const bool points = programs.softPoints.id != 0;
  if (!points && !programs.EnsureSoftQuads()) return;
  if (depthWritten) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  // Particles are tested against depth but leave none, so overlapping ones blend instead of hiding
  // one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  std::optional<PointGuard> guard;
  if (points) guard.emplace(context, programs.pointMax);
  // Pixels across for a half-size of 1 at clip w 1. With [1][1] at 1.5 and height 720 this is
  // 1080, so a half-size of 0.5 at w 10 spans 0.5 * 1080 / 10 = 54 pixels.
  const float pointScale = camera.projectionMatrix()[1][1] * static_cast<float>(context.height);
  enum class Kind { None, Points, Quads } kind = Kind::None;
  auto flush = [&] {
    if (kind == Kind::Points) batch.FlushPoints();
    else batch.Flush();
  };
  auto use = [&](Kind wanted) {
    if (wanted == kind) return true;
    flush();
    // The quads are drawn over the screen as it is; the points over the widened view.
    if (wanted == Kind::Quads) {
      // On failure kind is unchanged: this particle is skipped and later points go on in the
      // points batch.
      if (!programs.EnsureSoftQuads()) return false;
      if (guard) guard->Narrow();
      batch.Begin(programs.softQuads, &vp[0][0]);
    } else {
      guard->Widen();
      batch.Begin(programs.softPoints, &vp[0][0]);
      glUniform1f(programs.softPoints.pointScale, pointScale);
      glUniform1f(programs.softPoints.pointMax, programs.pointMax);
      glUniform2f(programs.softPoints.guard, guard->scaleX, guard->scaleY);
    }
    batch.Use(nullptr);
    kind = wanted;
    return true;
  };
  for (int pass = 0; pass < 2; ++pass) {
    const bool additive = pass == 1;
    bool any = false;
    for (const ParticleSystem* ps : systems) any = any || ps->additive == additive;
    if (!any) continue;
    flush();
    // Destination alpha stays as it was: the glow adds to colour alone.
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const ParticleSystem* ps : systems) {
      if (ps->additive != additive) continue;
      for (const Particle& pt : ps->particles()) {
        float t = pt.lifetime > 0.0f ? std::clamp(pt.age / pt.lifetime, 0.0f, 1.0f) : 1.0f;
        // Half the width, since the corners are offset from the middle: a size of 0.4 shrinking to
        // 0 gives 0.4 * 0.5 * 0.5 = 0.1 halfway through its life.
        float size = pt.size * (1.0f + (ps->sizeAtEnd - 1.0f) * t) * 0.5f;
        Color c = pt.color;
        c.a *= 1.0f + (ps->alphaAtEnd - 1.0f) * t;
        if (c.a <= 0.002f || size <= 0.0f) continue;
        const Vector3& p = pt.position;
        // Clip-space w. At zero or below there is no meaningful size in pixels, so the particle
        // goes as a quad and GL clips it.
        const float w = vp[0][3] * p.x + vp[1][3] * p.y + vp[2][3] * p.z + vp[3][3];
        const bool point = points && w > 0.0f && size * pointScale / w <= programs.pointMax;
        if (!use(point ? Kind::Points : Kind::Quads)) continue;
        context.counts.particles++;
        if (point) {
          // The fourth value carries the half-size here, where a quad's corners have 0 or 1.
          batch.PushVertex({p.x, p.y, p.z, size, 0.0f, c.r, c.g, c.b, c.a});
          continue;
        }
        Vector3 a = p + (-right - up) * size, b = p + (right - up) * size, d = p + (right + up) * size,
                e = p + (-right + up) * size;
        batch.PushVertex({a.x, a.y, a.z, 0.0f, 0.0f, c.r, c.g, c.b, c.a});
        batch.PushVertex({b.x, b.y, b.z, 1.0f, 0.0f, c.r, c.g, c.b, c.a});
        batch.PushVertex({d.x, d.y, d.z, 1.0f, 1.0f, c.r, c.g, c.b, c.a});
        batch.PushVertex({e.x, e.y, e.z, 0.0f, 1.0f, c.r, c.g, c.b, c.a});
      }
    }
  }
  flush();
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::ParticlePass
