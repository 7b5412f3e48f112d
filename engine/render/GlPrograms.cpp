#include "engine/render/GlPrograms.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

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

// The light on a surface: ambient and diffuse on its colour, a highlight and a rim glow. The lit
// programs put it before their own code, per pixel or per vertex.
const char* kLight = R"(
uniform vec3 uEmissive;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec2 uShine;
uniform vec4 uRim;
uniform float uRimPower;
vec4 Light(vec4 base, vec3 n, vec3 v) {
  float nl = max(dot(n, uLightDir), 0.0);
  vec3 h = normalize(uLightDir + v);
  float shine = nl > 0.0 ? pow(max(dot(n, h), 0.0), uShine.y) * uShine.x : 0.0;
  float rim = pow(1.0 - max(dot(n, v), 0.0), uRimPower) * uRim.a;
  vec3 c = base.rgb * (uAmbient + uLightColor * nl) + uLightColor * shine + uRim.rgb * rim + uEmissive;
  return vec4(c, clamp(base.a + rim * 0.6 + shine, 0.0, 1.0));
}
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
#ifdef TEXTURED
  base *= texture(uTex, vUV);
#endif
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  fragColor = Light(base, n, normalize(uCamPos - vWorld));
}
)";

// The same light worked out at the vertices: for meshes a few dozen pixels across, whose
// vertices stand a few pixels apart, it looks the same and leaves the pixels a colour to copy.
const char* kVertexLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uColor;
out vec4 vColor;
void main() {
  vec3 v = normalize(uCamPos - (uModel * vec4(aPos, 1.0)).xyz);
  vColor = Light(uColor * aColor, normalize(uNormalMat * aNormal), v);
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* kVertexLitFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform vec4 uUVST;
uniform vec4 uColor;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV * uUVST.xy + uUVST.zw;
  vColor = uColor * aColor;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* kUnlitFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform vec3 uEmissive;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 base = vColor;
#if defined(TEXTURED)
  base *= texture(uTex, vUV);
#elif defined(GLOW)
  float a = max(0.0, 1.0 - length(vUV * 2.0 - 1.0));
  base.a *= 0.9 * a * a;
#endif
  fragColor = vec4(base.rgb + uEmissive, base.a);
}
)";

const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
#ifdef POINTS
// A point sprite a particle: aUV.x is its half width in the world, uPointScale the projection's
// vertical scale times the screen's height in pixels.
uniform float uPointScale;
uniform float uPointMax;
uniform vec2 uGuard;
#endif
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPos, 1.0);
#ifdef POINTS
  gl_PointSize = min(aUV.x * uPointScale / gl_Position.w, uPointMax);
  gl_Position.xy *= uGuard;
#endif
}
)";

const char* kQuadFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if defined(TEXTURED)
  fragColor = vColor * texture(uTex, vUV);
#elif defined(SOFT)
  // A round dot that fades smoothly to nothing at the quad's edge.
#ifdef POINTS
  vec2 d = gl_PointCoord * 2.0 - 1.0;
#else
  vec2 d = vUV * 2.0 - 1.0;
#endif
  float a = clamp(1.0 - length(d), 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * a * a * (3.0 - 2.0 * a));
#else
  fragColor = vColor;
#endif
}
)";

// The field's quad: uCorner is where picture point (0, 0) of the quad lies, uEdgeU and uEdgeV
// run to (1, 0) and (0, 1). A picture point t shows at quad point uv = (t - offset) / scale.
const char* kFieldGlowVertex = R"(
layout(location = 0) in vec2 aLattice;
uniform mat4 uMatrix;
uniform vec3 uCorner;
uniform vec3 uEdgeU;
uniform vec3 uEdgeV;
uniform vec2 uOffset;
uniform vec2 uScale;
uniform vec2 uLattice;
uniform vec2 uBase;
uniform float uRepeat;
uniform vec4 uColor;
uniform vec4 uUnder;
uniform sampler2D uGlow;
out vec4 vColor;
void main() {
  vec2 k = uBase + aLattice;
  vec2 uv = clamp((k / uLattice - uOffset) / uScale, 0.0, 1.0);
  ivec2 n = ivec2(uLattice + 0.5);
  ivec2 i = ivec2(k);
  if (uRepeat > 0.5) {
    i = ivec2(mod(vec2(i), vec2(n)));
  } else {
    i = clamp(i, ivec2(0), n);
  }
  vColor = uColor * texelFetch(uGlow, i, 0);
  // Over a known colour (the first thing drawn on the cleared frame) the blend is done here
  // and the lattice is drawn without blending.
  if (uUnder.a > 0.5) vColor = vec4(mix(uUnder.rgb, vColor.rgb, vColor.a), 1.0);
  gl_Position = uMatrix * vec4(uCorner + uEdgeU * uv.x + uEdgeV * uv.y, 1.0);
}
)";

const char* kFieldGlowFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Each instance is one copy of the picture (a tile), each star a quad of four corners, or with
// POINTS one point sprite (one vertex and one primitive a light instead of four and two, which
// a software rasterizer pays for light by light). uPixels
// is how many screen pixels one picture pixel covers; uLo and uHi bound the picture points on
// screen, so lights of a tile copy that shows only in part cost nothing where they do not show.
const char* kFieldStarVertex = R"(
layout(location = 0) in vec2 aAt;
layout(location = 1) in vec2 aCornerRadius;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aReach;
uniform mat4 uMatrix;
uniform vec3 uCorner;
uniform vec3 uEdgeU;
uniform vec3 uEdgeV;
uniform vec2 uOffset;
uniform vec2 uScale;
uniform vec2 uPicture;
uniform vec2 uTileBase;
uniform float uColumns;
uniform vec4 uColor;
uniform float uPixels;
uniform vec4 uRange;
out vec4 vColor;
out float vRadius;
#ifdef POINTS
uniform float uPointMax;
uniform float uPixelsV;
uniform vec2 uGuard;
out float vReach;
#else
out vec2 vLocal;
#endif
void main() {
  float id = float(gl_InstanceID);
  float row = floor(id / uColumns);
  vec2 at = uTileBase + vec2(id - row * uColumns, row) + aAt;
  vec2 mid = (at - uOffset) / uScale;
  float radius = aCornerRadius.y;
  float reach = aReach.x;
  vec2 margin = vec2(reach * radius) / uPicture;
  // Off the quad (a picture ends at its quad's edge) or off the screen: not drawn.
  if (mid.x < 0.0 || mid.x > 1.0 || mid.y < 0.0 || mid.y > 1.0 || any(lessThan(at + margin, uRange.xy)) ||
      any(greaterThan(at - margin, uRange.zw))) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  // Lights smaller than a pixel are drawn a pixel wide and as much dimmer, so they do not
  // flicker as they move between pixels.
  float grow = max(1.0, 0.9 / max(1e-4, radius * uPixels));
  vColor = uColor * aColor;
  vColor.a /= grow * grow;
  vRadius = radius * grow;
#ifdef POINTS
  vReach = reach;
  gl_PointSize = min(2.0 * reach * vRadius * max(uPixels, uPixelsV), uPointMax);
  gl_Position = uMatrix * vec4(uCorner + uEdgeU * mid.x + uEdgeV * mid.y, 1.0);
  gl_Position.xy *= uGuard;
#else
  vec2 corner = vec2(mod(aCornerRadius.x, 2.0), floor(aCornerRadius.x / 2.0)) * 2.0 - 1.0;
  vLocal = corner * reach;
  vec2 q = (at + corner * reach * vRadius / uPicture - uOffset) / uScale;
  gl_Position = uMatrix * vec4(uCorner + uEdgeU * q.x + uEdgeV * q.y, 1.0);
#endif
}
)";

// vLocal is the distance from the light's middle in radii; a flare adds its thin cross.
const char* kFieldStarFragment = R"(
in vec4 vColor;
in float vRadius;
#ifdef POINTS
// A picture stretched on screen stretches its lights: the point is as wide as the longer way.
uniform float uPixels;
uniform float uPixelsV;
in float vReach;
#else
in vec2 vLocal;
#endif
out vec4 fragColor;
void main() {
#ifdef POINTS
  vec2 local = (gl_PointCoord * 2.0 - 1.0) * vReach * max(uPixels, uPixelsV) / vec2(uPixels, uPixelsV);
#else
  vec2 local = vLocal;
#endif
  float v = exp(-dot(local, local) * 1.6);
#ifdef FLARE
  vec2 p = abs(local) * vRadius;
  v += (exp(-p.x * 2.2 - p.y / (vRadius * 2.5)) + exp(-p.y * 2.2 - p.x / (vRadius * 2.5))) * 0.45;
#endif
  fragColor = vec4(vColor.rgb, min(1.0, vColor.a * v));
}
)";

// The object when its build went well; otherwise 0, with the driver's words in `error`.
template <class Status, class InfoLog, class Delete>
GLuint Checked(GLuint object, GLenum what, Status status, InfoLog infoLog, Delete remove, std::string& error) {
  GLint ok = 0;
  status(object, what, &ok);
  if (ok) return object;
  char log[2048] = {0};
  infoLog(object, sizeof log, nullptr, log);
  error = log;
  remove(object);
  return 0;
}

GLuint CompileStage(GLenum kind, const char* body, const char* defines, bool es, std::string& error) {
  std::string source = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  source += defines;
  source += body;
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return Checked(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, error);
}

GLuint Link(const char* vs, const char* fs, const char* defines, bool es, std::string& error) {
  GLuint v = CompileStage(GL_VERTEX_SHADER, vs, defines, es, error);
  if (!v) return 0;
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, defines, es, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Detached, the stages are freed now: a stage still attached keeps its compiled form (hundreds
  // of kilobytes in a software driver) for as long as the program lives.
  glDetachShader(p, v);
  glDetachShader(p, f);
  glDeleteShader(v);
  glDeleteShader(f);
  return Checked(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, error);
}

// Per pixel, or with atVertices the light worked out in the vertex stage.
bool BuildLit(LitProgram& p, const char* defines, bool es, std::string& error, bool atVertices = false) {
  const std::string vertex = atVertices ? std::string(kLight) + kVertexLitVertex : std::string(kMeshVertex);
  const std::string fragment = atVertices ? std::string(kVertexLitFragment) : std::string(kLight) + kLitFragment;
  p.id = Link(vertex.c_str(), fragment.c_str(), defines, es, error);
  if (!p.id) return false;
  auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.mvp = u("uMVP");
  p.model = u("uModel");
  p.normalMat = u("uNormalMat");
  p.uvst = u("uUVST");
  p.color = u("uColor");
  p.emissive = u("uEmissive");
  p.tex = u("uTex");
  p.lightDir = u("uLightDir");
  p.lightColor = u("uLightColor");
  p.ambient = u("uAmbient");
  p.camPos = u("uCamPos");
  p.shine = u("uShine");
  p.rim = u("uRim");
  p.rimPower = u("uRimPower");
  return true;
}

bool BuildUnlit(UnlitProgram& p, const char* defines, bool es, std::string& error) {
  p.id = Link(kUnlitVertex, kUnlitFragment, defines, es, error);
  if (!p.id) return false;
  p.mvp = glGetUniformLocation(p.id, "uMVP");
  p.uvst = glGetUniformLocation(p.id, "uUVST");
  p.color = glGetUniformLocation(p.id, "uColor");
  p.emissive = glGetUniformLocation(p.id, "uEmissive");
  p.tex = glGetUniformLocation(p.id, "uTex");
  return true;
}

bool BuildQuads(QuadProgram& p, const char* defines, bool es, std::string& error) {
  p.id = Link(kQuadVertex, kQuadFragment, defines, es, error);
  if (!p.id) return false;
  p.matrix = glGetUniformLocation(p.id, "uMatrix");
  p.tex = glGetUniformLocation(p.id, "uTex");
  p.pointScale = glGetUniformLocation(p.id, "uPointScale");
  p.pointMax = glGetUniformLocation(p.id, "uPointMax");
  p.guard = glGetUniformLocation(p.id, "uGuard");
  return true;
}

FieldPlacementUniforms PlacementOf(GLuint id) {
  auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
  return {u("uMatrix"), u("uCorner"), u("uEdgeU"), u("uEdgeV"), u("uOffset"), u("uScale"), u("uColor")};
}

bool BuildFieldGlow(FieldGlowProgram& p, bool es, std::string& error) {
  p.id = Link(kFieldGlowVertex, kFieldGlowFragment, "", es, error);
  if (!p.id) return false;
  p.place = PlacementOf(p.id);
  p.lattice = glGetUniformLocation(p.id, "uLattice");
  p.base = glGetUniformLocation(p.id, "uBase");
  p.repeat = glGetUniformLocation(p.id, "uRepeat");
  p.glow = glGetUniformLocation(p.id, "uGlow");
  p.under = glGetUniformLocation(p.id, "uUnder");
  return true;
}

bool BuildFieldStars(FieldStarProgram& p, const char* defines, bool es, std::string& error) {
  p.id = Link(kFieldStarVertex, kFieldStarFragment, defines, es, error);
  if (!p.id) return false;
  p.place = PlacementOf(p.id);
  p.picture = glGetUniformLocation(p.id, "uPicture");
  p.tileBase = glGetUniformLocation(p.id, "uTileBase");
  p.columns = glGetUniformLocation(p.id, "uColumns");
  p.pixels = glGetUniformLocation(p.id, "uPixels");
  p.range = glGetUniformLocation(p.id, "uRange");
  p.pointMax = glGetUniformLocation(p.id, "uPointMax");
  p.pixelsV = glGetUniformLocation(p.id, "uPixelsV");
  p.guard = glGetUniformLocation(p.id, "uGuard");
  return true;
}

// The largest point sprite the driver draws: the plain lights are drawn as points where it is
// at least this (a few drivers allow only 1).
constexpr float kLeastPointMax = 64.0f;
// Desktop GL's own names (the ES headers of the browser build have neither).
constexpr GLenum kPointSizeRange = 0x0B12;   // GL_POINT_SIZE_RANGE
constexpr GLenum kProgramPointSize = 0x8642;  // GL_PROGRAM_POINT_SIZE

float PointMax(bool es) {
  GLfloat range[2] = {0.0f, 0.0f};
  glGetFloatv(es ? GL_ALIASED_POINT_SIZE_RANGE : kPointSizeRange, range);
  glGetError();
  return range[1];
}

bool BuildStarPoints(GlPrograms& programs, bool es, std::string& error) {
  programs.pointMax = PointMax(es);
  programs.starPoints = GlPrograms::pointSprites && programs.pointMax >= kLeastPointMax;
  if (!programs.starPoints) return BuildFieldStars(programs.fieldStars, "", es, error);
  // Desktop GL takes a point's size from the shader only when asked; ES always does.
  if (!es) glEnable(kProgramPointSize);
  return BuildFieldStars(programs.fieldStars, "#define POINTS 1\n", es, error);
}

// The compiler's own tables (megabytes in a software driver) are let go until the next build.
// Desktop GL has the call from 4.1, or with ES2 compatibility.
void ReleaseCompiler(bool es) {
  if (es || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) glReleaseShaderCompiler();
}

}  // namespace

bool GlPrograms::Build(bool es, std::string& error) {
  const char* textured = "#define TEXTURED 1\n";
  es_ = es;
  bool ok = BuildLit(lit, "", es, error) &&
            BuildLit(litPerVertex, "", es, error, true) &&
            BuildUnlit(unlit, "", es, error) &&
            BuildUnlit(unlitGlow, "#define GLOW 1\n", es, error) &&
            BuildQuads(texturedQuads, textured, es, error) && BuildQuads(flatQuads, "", es, error) &&
            BuildFieldGlow(fieldGlow, es, error) && BuildStarPoints(*this, es, error) &&
            (starPoints ? BuildQuads(softPoints, "#define SOFT 1\n#define POINTS 1\n", es, error)
                        : BuildQuads(softQuads, "#define SOFT 1\n", es, error)) &&
            BuildFieldStars(fieldFlares, "#define FLARE 1\n", es, error);
  if (!ok) Release();
  ReleaseCompiler(es);
  return ok;
}

bool GlPrograms::EnsureSoftQuads() {
  if (softQuads.id || softQuadsTried_) return softQuads.id != 0;
  softQuadsTried_ = true;
  std::string error;
  bool ok = BuildQuads(softQuads, "#define SOFT 1\n", es_, error);
  ReleaseCompiler(es_);
  if (ok) return true;
  Log::Error("The renderer's particle shaders do not build: " + error);
  return false;
}

bool GlPrograms::EnsureTextured() {
  if (texturedTried_) return litTextured.id != 0 && unlitTextured.id != 0;
  texturedTried_ = true;
  const char* textured = "#define TEXTURED 1\n";
  std::string error;
  bool ok = BuildLit(litTextured, textured, es_, error) && BuildUnlit(unlitTextured, textured, es_, error);
  ReleaseCompiler(es_);
  if (ok) return true;
  Log::Error("The renderer's textured mesh shaders do not build: " + error);
  return false;
}

void GlPrograms::Release() {
  for (GLuint id : {lit.id, litTextured.id, litPerVertex.id, unlit.id, unlitTextured.id, unlitGlow.id, texturedQuads.id, flatQuads.id, softQuads.id, softPoints.id,
                    fieldGlow.id, fieldStars.id, fieldFlares.id}) {
    if (id) glDeleteProgram(id);
  }
  *this = GlPrograms{};
}

}  // namespace engine
