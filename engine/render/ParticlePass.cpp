#include "engine/render/ParticlePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/runtime/Camera.h"
#include "engine/runtime/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace engine::ParticlePass {

void Draw(RenderContext& context, const Camera& camera, bool depthWritten) {
  static std::vector<const ParticleSystem*> systems;
  systems.clear();
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->isPrototype()) continue;
    for (const auto& c : go->components()) {
      auto* ps = dynamic_cast<const ParticleSystem*>(c.get());
      if (ps && ps->enabled() && ps->particleCount() > 0) systems.push_back(ps);
    }
  }
  if (systems.empty()) return;
  context.nothingDrawn = false;
  const Matrix4 vp = camera.projectionMatrix() * camera.viewMatrix();
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  SpriteBatch& batch = context.batch;
  if (depthWritten) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  batch.Begin(context.programs.softQuads, &vp[0][0]);
  batch.Use(nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    const bool additive = pass == 1;
    bool any = false;
    for (const ParticleSystem* ps : systems) any = any || ps->additive == additive;
    if (!any) continue;
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const ParticleSystem* ps : systems) {
      if (ps->additive != additive) continue;
      for (const Particle& pt : ps->particles()) {
        float t = pt.lifetime > 0.0f ? std::clamp(pt.age / pt.lifetime, 0.0f, 1.0f) : 1.0f;
        float size = pt.size * (1.0f + (ps->sizeAtEnd - 1.0f) * t) * 0.5f;
        Color c = pt.color;
        c.a *= 1.0f + (ps->alphaAtEnd - 1.0f) * t;
        if (c.a <= 0.002f || size <= 0.0f) continue;
        Vector3 a = pt.position + (-right - up) * size, b = pt.position + (right - up) * size,
                d = pt.position + (right + up) * size, e = pt.position + (-right + up) * size;
        batch.PushVertex({a.x, a.y, a.z, 0.0f, 0.0f, c.r, c.g, c.b, c.a});
        batch.PushVertex({b.x, b.y, b.z, 1.0f, 0.0f, c.r, c.g, c.b, c.a});
        batch.PushVertex({d.x, d.y, d.z, 1.0f, 1.0f, c.r, c.g, c.b, c.a});
        batch.PushVertex({e.x, e.y, e.z, 0.0f, 1.0f, c.r, c.g, c.b, c.a});
        context.counts.particles++;
      }
    }
    batch.Flush();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::ParticlePass
