#include "engine/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/runtime/Camera.h"
#include "engine/runtime/Transform.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/base/Trace.h"
#include "engine/render/GpuTrash.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/render/UiModel.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

Lighting Renderer::lighting;

namespace {

using SteadyTime = std::chrono::steady_clock;

// ---- shaders --------------------------------------------------------------------------------

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uUVST;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
  vWorld = (uModel * vec4(aPos, 1.0)).xyz;
  vNormal = uNormalMat * aNormal;
  vUV = aUV * uUVST.xy + uUVST.zw;
  vColor = aColor;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTex;
uniform float uUseTex;
uniform float uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec2 uShine;
uniform vec4 uRim;
uniform float uRimPower;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uUseTex > 0.5) base *= texture(uTex, vUV);
  if (uUnlit > 0.5) {
    fragColor = vec4(base.rgb + uEmissive, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCamPos - vWorld);
  float nl = max(dot(n, uLightDir), 0.0);
  vec3 h = normalize(uLightDir + v);
  float shine = nl > 0.0 ? pow(max(dot(n, h), 0.0), uShine.y) * uShine.x : 0.0;
  float rim = pow(1.0 - max(dot(n, v), 0.0), uRimPower) * uRim.a;
  vec3 c = base.rgb * (uAmbient + uLightColor * nl) + uLightColor * shine + uRim.rgb * rim + uEmissive;
  fragColor = vec4(c, clamp(base.a + rim * 0.6 + shine, 0.0, 1.0));
}
)";

const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* kSpriteFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";

struct MeshProgram {
  GLuint id = 0;
  GLint mvp, model, normalMat, uvst, color, emissive, tex, useTex, unlit, lightDir, lightColor, ambient, camPos, shine,
      rim, rimPower;
};

struct SpriteProgram {
  GLuint id = 0;
  GLint matrix, tex;
};

struct SpriteVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

struct MeshDraw {
  const MeshRenderer* renderer;
  Matrix4 model;
  float depth;  // distance along the camera's view
};

struct State {
  bool es = false;
  MeshProgram mesh;
  SpriteProgram sprite;
  GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
  size_t spriteIboQuads = 0;
  std::shared_ptr<Texture> white;
  std::shared_ptr<Texture> softDot;
  std::unique_ptr<TextCache> text;
  FrameTimes drawTimes;
  FrameTimes intervals;
  SteadyTime::time_point lastFrameStart{};
  bool haveLastFrame = false;
  Renderer::FrameCounts counts;
  // Per-frame scratch, kept to spare allocations.
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;
  std::vector<SpriteVertex> quads;
  GLuint batchTexture = 0;
};

std::unique_ptr<State> gState;

bool ContextIsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }
bool DesktopGl() { return epoxy_is_desktop_gl(); }
FrameTimes gEmptyTimes;

GLuint CompileStage(GLenum kind, const char* body, bool es, std::string& error) {
  std::string source = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  source += body;
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkProgram(const char* vs, const char* fs, bool es, std::string& error) {
  GLuint v = CompileStage(GL_VERTEX_SHADER, vs, es, error);
  if (!v) return 0;
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, es, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void EmptyTrash() {
  std::vector<unsigned> textures = GpuTrash::TakeTextures();
  if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  std::vector<unsigned> arrays = GpuTrash::TakeArrays();
  if (!arrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(arrays.size()), arrays.data());
  std::vector<unsigned> buffers = GpuTrash::TakeBuffers();
  if (!buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
}

GLuint Upload(Texture& t) {
  if (t.glGeneration != GpuTrash::generation()) {
    // Made for an earlier context: that one's names mean nothing here.
    t.glId = 0;
    t.glGeneration = GpuTrash::generation();
  }
  if (t.glId != 0 && t.uploadedVersion == t.version()) return t.glId;
  if (t.glId == 0) glGenTextures(1, &t.glId);
  glBindTexture(GL_TEXTURE_2D, t.glId);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
  GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = t.smooth ? GL_LINEAR : GL_NEAREST;
  GLint min = t.smooth ? (t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  if (t.smooth && t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  t.uploadedVersion = t.version();
  return t.glId;
}

void Upload(Mesh& m) {
  if (m.glGeneration != GpuTrash::generation()) {
    m.vao = m.vbo = m.ibo = 0;
    m.glGeneration = GpuTrash::generation();
  }
  if (m.vao != 0 && m.uploadedVersion == m.version()) return;
  if (m.vao == 0) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
               m.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  m.uploadedVersion = m.version();
}

// ---- sprite batches (screen elements and particles) -----------------------------------------

void EnsureQuadIndices(size_t quads) {
  State& s = *gState;
  if (quads <= s.spriteIboQuads) return;
  size_t n = std::max<size_t>(quads, s.spriteIboQuads * 2);
  std::vector<uint32_t> idx;
  idx.reserve(n * 6);
  for (uint32_t q = 0; q < n; ++q) {
    uint32_t b = q * 4;
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glBindVertexArray(s.spriteVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.spriteIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  s.spriteIboQuads = n;
}

void FlushSprites() {
  State& s = *gState;
  if (s.quads.empty()) return;
  size_t quadCount = s.quads.size() / 4;
  EnsureQuadIndices(quadCount);
  glBindVertexArray(s.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.quads.size() * sizeof(SpriteVertex)), s.quads.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.batchTexture);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT, nullptr);
  s.counts.drawCalls++;
  s.quads.clear();
}

void UseBatchTexture(Texture& t) {
  State& s = *gState;
  GLuint id = Upload(t);
  if (id != s.batchTexture) {
    FlushSprites();
    s.batchTexture = id;
  }
}

// A screen quad from (x0, y0) to (x1, y1) with texture corners (u0, v0) at the bottom left and
// (u1, v1) at the top right, cut off right of clipX.
void PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c,
              float clipX) {
  if (x1 <= x0 || y1 <= y0) return;
  if (clipX < x1) {
    if (clipX <= x0) return;
    u1 = u0 + (u1 - u0) * (clipX - x0) / (x1 - x0);
    x1 = clipX;
  }
  auto& q = gState->quads;
  q.push_back({x0, y0, 0.0f, u0, v0, c.r, c.g, c.b, c.a});
  q.push_back({x1, y0, 0.0f, u1, v0, c.r, c.g, c.b, c.a});
  q.push_back({x1, y1, 0.0f, u1, v1, c.r, c.g, c.b, c.a});
  q.push_back({x0, y1, 0.0f, u0, v1, c.r, c.g, c.b, c.a});
  gState->counts.uiQuads++;
}

void DrawImage(const UiDrawItem& item) {
  const Rect& r = item.screenRect;
  if (r.width <= 0.5f || r.height <= 0.5f || item.imageColor.a <= 0.0f || item.fillAmount <= 0.0f) return;
  const Image& image = *item.image;
  const Sprite* sprite = SpriteLibrary::Find(image.sprite);
  if (!sprite && image.sprite.empty()) {
    if (item.button) sprite = SpriteLibrary::Find(SpriteLibrary::defaultButtonSprite);
    else if (item.slider || item.fillAmount < 1.0f) sprite = SpriteLibrary::Find(SpriteLibrary::defaultBarSprite);
  }
  const float clipX = r.x + r.width * item.fillAmount;
  const Color& c = item.imageColor;
  // Picture rows run top first: the top edge of the quad takes v = 0.
  if (!sprite || !sprite->texture) {
    UseBatchTexture(*gState->white);
    PushQuad(r.x, r.y, r.xMax(), r.yMax(), 0.0f, 1.0f, 1.0f, 0.0f, c, clipX);
    return;
  }
  Texture& t = *sprite->texture;
  UseBatchTexture(t);
  if (!sprite->sliced()) {
    PushQuad(r.x, r.y, r.xMax(), r.yMax(), 0.0f, 1.0f, 1.0f, 0.0f, c, clipX);
    return;
  }
  const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
  const float k = sprite->borderScale * item.canvasScale;
  float l = sprite->borderLeft * k, rr = sprite->borderRight * k, b = sprite->borderBottom * k,
        top = sprite->borderTop * k;
  // Borders never overlap on a small element.
  float sx = l + rr > r.width ? r.width / (l + rr) : 1.0f;
  float sy = b + top > r.height ? r.height / (b + top) : 1.0f;
  l *= sx;
  rr *= sx;
  b *= sy;
  top *= sy;
  const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.y, r.y + b, r.yMax() - top, r.yMax()};
  const float us[4] = {0.0f, sprite->borderLeft / tw, 1.0f - sprite->borderRight / tw, 1.0f};
  const float vs[4] = {1.0f, 1.0f - sprite->borderBottom / th, sprite->borderTop / th, 0.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      PushQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], c, clipX);
    }
  }
}

void DrawText(const UiDrawItem& item, float shadow = 0.0f) {
  State& s = *gState;
  if (!s.text || !s.text->ready()) return;
  const Text& text = *item.text;
  if (text.text().empty() || item.textColor.a <= 0.0f) return;
  int px = static_cast<int>(std::lround(item.fontSizePixels));
  if (px < 2) return;
  px = std::min(px, 400);
  const Rect& r = item.screenRect;
  int align = text.align == TextAlign::Left ? 0 : text.align == TextAlign::Right ? 2 : 1;
  // One line when it fits (the common case, cached); broken into lines to fit the rect otherwise.
  const bool multiLine = text.text().find('\n') != std::string::npos;
  std::shared_ptr<Texture> tex = multiLine ? nullptr : s.text->Get(text.text(), px, text.bold, 0, align);
  if (multiLine || (tex && tex->width() > r.width + 1.0f)) {
    tex = s.text->Get(text.text(), px, text.bold, std::max(1, static_cast<int>(r.width)), align);
  }
  if (!tex) return;
  const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  float x = align == 0 ? r.x : align == 2 ? r.xMax() - w : r.center().x - w * 0.5f;
  float y = r.center().y - h * 0.5f;
  x = std::round(x);
  y = std::round(y);
  UseBatchTexture(*tex);
  if (shadow > 0.0f) {
    // A soft dark copy below and to the right keeps the letters readable over the stars.
    Color dark{0.0f, 0.0f, 0.05f, item.textColor.a * 0.6f};
    float d = std::max(1.0f, std::round(shadow));
    PushQuad(x + d, y - d, x + w + d, y + h - d, 0.0f, 1.0f, 1.0f, 0.0f, dark, x + w + d + 1.0f);
  }
  PushQuad(x, y, x + w, y + h, 0.0f, 1.0f, 1.0f, 0.0f, item.textColor, x + w + 1.0f);
}

// Meshes and labels under a canvas belong to the screen elements, not to the world.
bool UnderCanvas(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return true;
  }
  return false;
}

void DrawUiModel(const UiDrawItem& item, const UiModel& model, int width, int height);

void BeginUiPass(int width, int height) {
  State& s = *gState;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(s.sprite.id);
  Matrix4 ortho(1.0f);
  ortho[0][0] = 2.0f / static_cast<float>(width);
  ortho[1][1] = 2.0f / static_cast<float>(height);
  ortho[3][0] = -1.0f;
  ortho[3][1] = -1.0f;
  glUniformMatrix4fv(s.sprite.matrix, 1, GL_FALSE, &ortho[0][0]);
  glUniform1i(s.sprite.tex, 0);
  s.batchTexture = 0;
}

// Labels that stand in the world rather than on a canvas (the floating reward texts): drawn
// facing the screen at their object's place, over the world. Their fontSize is in reference
// canvas units at the play plane's distance (25), so they grow as they come nearer.
void DrawWorldTexts(int width, int height) {
  Camera* camera = Camera::main();
  if (!camera) return;
  const float reference = static_cast<float>(height) / 1920.0f;
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->isPrototype()) continue;
    const Text* text = go->GetComponent<Text>();
    if (!text || !text->enabled() || text->text().empty() || UnderCanvas(*go)) continue;
    Vector3 at = camera->WorldToScreenPoint(go->transform().position());
    if (at.z <= camera->nearClipPlane) continue;
    UiDrawItem item;
    item.object = go;
    item.text = text;
    item.alpha = CanvasGroup::EffectiveAlpha(*go);
    item.textColor = text->color;
    item.textColor.a *= item.alpha;
    item.fontSizePixels = text->fontSize * reference * (25.0f / at.z) * std::fabs(go->transform().lossyScale().y);
    // Wide enough never to break the line; the text centres on its point.
    item.screenRect = {at.x - width, at.y - item.fontSizePixels, 2.0f * width, 2.0f * item.fontSizePixels};
    DrawText(item, item.fontSizePixels * 0.06f);
  }
}

void DrawUi(int width, int height) {
  BeginUiPass(width, height);
  DrawWorldTexts(width, height);
  Canvas::ForEachVisibleAll([&](const UiDrawItem& item) {
    if (item.image) DrawImage(item);
    if (const UiModel* model = item.object->GetComponent<UiModel>()) {
      FlushSprites();
      DrawUiModel(item, *model, width, height);
      BeginUiPass(width, height);
    }
    if (item.text) DrawText(item);
  });
  FlushSprites();
}

// ---- the world ------------------------------------------------------------------------------

bool InFrustum(const Matrix4& vp, const Vector3& center, float radius) {
  // The six planes of the clip volume, each a row combination of the matrix.
  const glm::mat4 m = glm::transpose(vp);
  const Vector4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (const Vector4& p : planes) {
    float len = glm::length(Vector3(p));
    if (glm::dot(Vector3(p), center) + p.w < -radius * len) return false;
  }
  return true;
}

void Collect(const GameObject& go, const Matrix4& vp, const Vector3& camPos, const Vector3& camForward,
             const Matrix4& place) {
  State& s = *gState;
  for (const auto& c : go.components()) {
    auto* mr = dynamic_cast<const MeshRenderer*>(c.get());
    if (!mr || !mr->enabled() || !mr->mesh || mr->mesh->indices.empty()) continue;
    Matrix4 model = place * go.transform().localToWorldMatrix();
    Vector3 center(model[3]);
    float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                            glm::length(Vector3(model[2]))});
    if (!InFrustum(vp, center, mr->mesh->BoundingRadius() * scale)) {
      s.counts.culled++;
      continue;
    }
    MeshDraw d{mr, model, glm::dot(center - camPos, camForward)};
    (mr->material.transparent ? s.transparent : s.opaque).push_back(d);
  }
}

void CollectTree(const GameObject& go, const Matrix4& vp, const Vector3& camPos, const Vector3& camForward,
                 const Matrix4& place) {
  if (!go.activeInHierarchy()) return;
  Collect(go, vp, camPos, camForward, place);
  for (const Transform* child : go.transform().children()) CollectTree(child->gameObject(), vp, camPos, camForward, place);
}

// Draws what was collected: the opaque meshes, then the transparent ones far to near.
void DrawCollected(const Matrix4& vp, const Vector3& camPos) {
  State& s = *gState;
  std::sort(s.opaque.begin(), s.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    return a.renderer->material.mainTexture.get() < b.renderer->material.mainTexture.get();
  });
  std::stable_sort(s.transparent.begin(), s.transparent.end(), [](const MeshDraw& a, const MeshDraw& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.depth > b.depth;
  });
  const MeshProgram& p = s.mesh;
  glUseProgram(p.id);
  Vector3 light = glm::normalize(Renderer::lighting.direction);
  glUniform3f(p.lightDir, light.x, light.y, light.z);
  const Color& lc = Renderer::lighting.color;
  const Color& ac = Renderer::lighting.ambient;
  glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
  glUniform3f(p.ambient, ac.r, ac.g, ac.b);
  glUniform3f(p.camPos, camPos.x, camPos.y, camPos.z);
  glUniform1i(p.tex, 0);
  glActiveTexture(GL_TEXTURE0);

  auto draw = [&](const MeshDraw& d) {
    const Material& m = d.renderer->material;
    Mesh& mesh = *d.renderer->mesh;
    Upload(mesh);
    Matrix4 mvp = vp * d.model;
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &d.model[0][0]);
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, &normalMat[0][0]);
    glUniform4f(p.uvst, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p.emissive, m.emissive.r, m.emissive.g, m.emissive.b);
    glUniform1f(p.unlit, m.unlit ? 1.0f : 0.0f);
    glUniform2f(p.shine, m.specular, std::max(1.0f, m.shininess));
    glUniform4f(p.rim, m.rim.r, m.rim.g, m.rim.b, m.rim.a);
    glUniform1f(p.rimPower, std::max(0.1f, m.rimPower));
    if (m.mainTexture) {
      glBindTexture(GL_TEXTURE_2D, Upload(*m.mainTexture));
      glUniform1f(p.useTex, 1.0f);
    } else {
      glUniform1f(p.useTex, 0.0f);
    }
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    s.counts.drawCalls++;
    s.counts.meshes++;
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const MeshDraw& d : s.opaque) draw(d);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const MeshDraw& d : s.transparent) draw(d);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void DrawMeshes(const Camera& camera, const Matrix4& view, const Matrix4& proj) {
  State& s = *gState;
  s.opaque.clear();
  s.transparent.clear();
  const Matrix4 vp = proj * view;
  const Vector3 camPos = camera.transform().position();
  const Vector3 camForward = camera.transform().forward();
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->isPrototype()) continue;
    if (go->GetComponent<MeshRenderer>() && UnderCanvas(*go)) continue;
    Collect(*go, vp, camPos, camForward, Matrix4(1.0f));
  }
  DrawCollected(vp, camPos);
}

void DrawUiModel(const UiDrawItem& item, const UiModel& model, int width, int height) {
  State& s = *gState;
  const GameObject* root = model.root.get();
  if (!root || !root->activeInHierarchy()) return;
  // The rect, kept on the screen.
  const Rect& r = item.screenRect;
  int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  int x1 = std::min(width, static_cast<int>(std::ceil(r.xMax()))), y1 = std::min(height, static_cast<int>(std::ceil(r.yMax())));
  if (x1 <= x0 || y1 <= y0 || r.width < 1.0f || r.height < 1.0f) return;
  glViewport(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)), static_cast<GLsizei>(r.width),
             static_cast<GLsizei>(r.height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // A camera of 30 degrees in front of the model, tilted down by the pitch, framing its sphere.
  const float fov = glm::radians(30.0f);
  const float aspect = r.width / r.height;
  const float fit = std::sin(fov * 0.5f) * std::min(1.0f, aspect);
  const float distance = std::max(0.5f, model.radius) / std::max(0.05f, fit);
  const Vector3 centre = root->transform().position();
  const Quaternion look = Euler(model.pitchDegrees, 0.0f, 0.0f);
  const Vector3 camPos = centre + look * Vector3(0.0f, 0.0f, -distance);
  Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), camPos) * glm::mat4_cast(look);
  Matrix4 view = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
  Matrix4 proj = glm::perspective(fov, aspect, 0.1f, distance * 4.0f);
  Matrix4 vp = proj * view;
  s.opaque.clear();
  s.transparent.clear();
  CollectTree(*root, vp, camPos, look * Vector3(0.0f, 0.0f, 1.0f), Matrix4(1.0f));
  DrawCollected(vp, camPos);
  glDisable(GL_SCISSOR_TEST);
}

void DrawParticles(const Camera& camera, const Matrix4& vp) {
  State& s = *gState;
  std::vector<const ParticleSystem*> systems;
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->isPrototype()) continue;
    for (const auto& c : go->components()) {
      auto* ps = dynamic_cast<const ParticleSystem*>(c.get());
      if (ps && ps->enabled() && ps->particleCount() > 0) systems.push_back(ps);
    }
  }
  if (systems.empty()) return;
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  glUseProgram(s.sprite.id);
  glUniformMatrix4fv(s.sprite.matrix, 1, GL_FALSE, &vp[0][0]);
  glUniform1i(s.sprite.tex, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  s.batchTexture = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool additive = pass == 1;
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseBatchTexture(*s.softDot);
    for (const ParticleSystem* ps : systems) {
      if (ps->additive != additive) continue;
      for (const Particle& pt : ps->particles()) {
        float t = pt.lifetime > 0.0f ? std::clamp(pt.age / pt.lifetime, 0.0f, 1.0f) : 1.0f;
        float size = pt.size * (1.0f + (ps->sizeAtEnd - 1.0f) * t) * 0.5f;
        Color c = pt.color;
        c.a *= 1.0f + (ps->alphaAtEnd - 1.0f) * t;
        Vector3 a = pt.position + (-right - up) * size, b = pt.position + (right - up) * size,
                d = pt.position + (right + up) * size, e = pt.position + (-right + up) * size;
        auto& q = s.quads;
        q.push_back({a.x, a.y, a.z, 0.0f, 0.0f, c.r, c.g, c.b, c.a});
        q.push_back({b.x, b.y, b.z, 1.0f, 0.0f, c.r, c.g, c.b, c.a});
        q.push_back({d.x, d.y, d.z, 1.0f, 1.0f, c.r, c.g, c.b, c.a});
        q.push_back({e.x, e.y, e.z, 0.0f, 1.0f, c.r, c.g, c.b, c.a});
        s.counts.particles++;
      }
    }
    FlushSprites();
  }
  glDepthMask(GL_TRUE);
}

void DrawScene() {
  State& s = *gState;
  s.counts = {};
  EmptyTrash();
  const int width = std::max(1, Screen::width());
  const int height = std::max(1, Screen::height());
  glViewport(0, 0, width, height);
  Camera* camera = World::Exists() ? Camera::main() : nullptr;
  Color bg = camera ? camera->backgroundColor : Color{0.02f, 0.02f, 0.08f, 1.0f};
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The world is x right, y up, z away: a mirror of GL's own, so front faces wind clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (camera) {
    Matrix4 view = camera->viewMatrix();
    Matrix4 proj = camera->projectionMatrix();
    DrawMeshes(*camera, view, proj);
    DrawParticles(*camera, proj * view);
  }
  if (World::Exists()) DrawUi(width, height);
  glBindVertexArray(0);
  if (s.text) s.text->EndFrame();
}

std::shared_ptr<Texture> MakeSoftDot() {
  const int n = 32;
  return Texture::Generate(n, n, [&](int x, int y) {
    float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
    float d = std::sqrt(dx * dx + dy * dy);
    float a = std::clamp(1.0f - d, 0.0f, 1.0f);
    return Color{1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)};
  });
}

}  // namespace

bool Renderer::Install(Engine& engine) {
  if (!gState) {
    if (!ContextIsCurrent()) {
      Log::Info("No GL context: nothing is drawn");
      return false;
    }
    auto s = std::make_unique<State>();
    s->es = !DesktopGl();
    std::string error;
    GLuint meshProgram = LinkProgram(kMeshVertex, kMeshFragment, s->es, error);
    GLuint spriteProgram = meshProgram ? LinkProgram(kSpriteVertex, kSpriteFragment, s->es, error) : 0;
    if (!meshProgram || !spriteProgram) {
      if (meshProgram) glDeleteProgram(meshProgram);
      Log::Error("The renderer's shaders do not build: " + error);
      return false;
    }
    MeshProgram& mp = s->mesh;
    mp.id = meshProgram;
    auto u = [&](const char* name) { return glGetUniformLocation(meshProgram, name); };
    mp.mvp = u("uMVP");
    mp.model = u("uModel");
    mp.normalMat = u("uNormalMat");
    mp.uvst = u("uUVST");
    mp.color = u("uColor");
    mp.emissive = u("uEmissive");
    mp.tex = u("uTex");
    mp.useTex = u("uUseTex");
    mp.unlit = u("uUnlit");
    mp.lightDir = u("uLightDir");
    mp.lightColor = u("uLightColor");
    mp.ambient = u("uAmbient");
    mp.camPos = u("uCamPos");
    mp.shine = u("uShine");
    mp.rim = u("uRim");
    mp.rimPower = u("uRimPower");
    s->sprite.id = spriteProgram;
    s->sprite.matrix = glGetUniformLocation(spriteProgram, "uMatrix");
    s->sprite.tex = glGetUniformLocation(spriteProgram, "uTex");

    glGenVertexArrays(1, &s->spriteVao);
    glGenBuffers(1, &s->spriteVbo);
    glGenBuffers(1, &s->spriteIbo);
    glBindVertexArray(s->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->spriteVbo);
    const GLsizei stride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->spriteIbo);
    glBindVertexArray(0);

    s->white = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    s->softDot = MakeSoftDot();
    s->softDot->repeat = false;
    s->text = std::make_unique<TextCache>();
    gState = std::move(s);
    GpuTrash::SetLive(true);
    EnsureQuadIndices(1024);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    Log::Info(std::string("Renderer: ") + (renderer ? reinterpret_cast<const char*>(renderer) : "?") + ", " +
              (version ? reinterpret_cast<const char*>(version) : "?"));
  }
  engine.AddRenderHook([] { DrawFrame(); });
  return true;
}

bool Renderer::installed() { return gState != nullptr; }

void Renderer::Shutdown() {
  if (!gState) return;
  State& s = *gState;
  s.text.reset();
  s.white.reset();
  s.softDot.reset();
  EmptyTrash();
  glDeleteProgram(s.mesh.id);
  glDeleteProgram(s.sprite.id);
  glDeleteVertexArrays(1, &s.spriteVao);
  GLuint buffers[2] = {s.spriteVbo, s.spriteIbo};
  glDeleteBuffers(2, buffers);
  GpuTrash::SetLive(false);
  gState.reset();
}

void Renderer::DrawFrame() {
  if (!gState) return;
  State& s = *gState;
  SteadyTime::time_point start = SteadyTime::now();
  if (s.haveLastFrame) {
    s.intervals.Add(std::chrono::duration<double, std::milli>(start - s.lastFrameStart).count());
  }
  s.lastFrameStart = start;
  s.haveLastFrame = true;
  DrawScene();
  s.drawTimes.Add(std::chrono::duration<double, std::milli>(SteadyTime::now() - start).count());
}

bool Renderer::Screenshot(const std::string& path) {
  if (!gState) {
    Log::Error("screenshot " + path + ": nothing is drawn without a window");
    return false;
  }
  DrawScene();
  const int width = std::max(1, Screen::width());
  const int height = std::max(1, Screen::height());
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (!PngWriter::Write(path, width, height, PngWriter::FromGlRows(width, height, pixels))) return false;
  Log::Info("screenshot " + path);
  return true;
}

const FrameTimes& Renderer::drawTimes() { return gState ? gState->drawTimes : gEmptyTimes; }
const FrameTimes& Renderer::frameIntervals() { return gState ? gState->intervals : gEmptyTimes; }
Renderer::FrameCounts Renderer::lastCounts() { return gState ? gState->counts : FrameCounts{}; }

void Renderer::LogFrameTimes() {
  if (!gState) return;
  const FrameTimes& d = gState->drawTimes;
  const FrameTimes& f = gState->intervals;
  double frameMedian = f.Median();
  double fps = frameMedian > 0.0 ? 1000.0 / frameMedian : 0.0;
  char line[256];
  std::snprintf(line, sizeof line,
                "render: %zu frames, draw median %.2f ms (p95 %.2f, max %.2f), frame median %.2f ms (%.1f fps)",
                d.total(), d.Median(), d.Percentile(0.95), d.Max(), frameMedian, fps);
  Log::Info(line);
  TraceEvent("frametimes")
      .Int("frames", static_cast<long long>(d.total()))
      .Num("drawMedianMs", d.Median())
      .Num("drawP95Ms", d.Percentile(0.95))
      .Num("frameMedianMs", frameMedian)
      .Num("fps", fps)
      .Send();
}

}  // namespace engine
