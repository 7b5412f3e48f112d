#pragma once
// The renderer's shader programs and where their uniforms are. Each program does one job and
// nothing more: on a software rasterizer every instruction of a fragment shader is paid for
// every pixel, so unlit surfaces, flat screen quads, soft dots and star fields each have their
// own short one instead of branches in a general one.
#include <string>

#include <epoxy/gl.h>

namespace engine {

struct LitProgram {
  GLuint id = 0;
  GLint mvp, model, normalMat, uvst, color, emissive, tex, lightDir, lightColor, ambient, camPos, shine, rim, rimPower;
};

// colour x vertex colour (x texture) + emissive.
struct UnlitProgram {
  GLuint id = 0;
  GLint mvp, uvst, color, emissive, tex;
};

// Screen quads and particles: vertex colour x texture, a flat vertex colour, or a soft dot
// worked out from the quad's own coordinates.
struct QuadProgram {
  GLuint id = 0;
  GLint matrix = -1, tex = -1, pointScale = -1, pointMax = -1, guard = -1;
};

// A star field's glow lattice and its lights (see StarField), both placed on a quad the same way.
struct FieldPlacementUniforms {
  GLint matrix, corner, edgeU, edgeV, offset, scale, color;
};
struct FieldGlowProgram {
  GLuint id = 0;
  FieldPlacementUniforms place;
  GLint lattice, base, repeat, glow, under;
};
struct FieldStarProgram {
  GLuint id = 0;
  FieldPlacementUniforms place;
  GLint picture, tileBase, columns, pixels, range, pointMax, pixelsV, guard;
};

struct GlPrograms {
  LitProgram lit;
  LitProgram litTextured;
  // Lit at the vertices (untextured meshes small on screen).
  LitProgram litPerVertex;
  UnlitProgram unlit;
  UnlitProgram unlitTextured;
  UnlitProgram unlitGlow;
  QuadProgram texturedQuads;
  QuadProgram flatQuads;
  QuadProgram softQuads;
  QuadProgram softPoints;
  FieldGlowProgram fieldGlow;
  // The plain lights, as point sprites where starPoints (the driver draws them up to pointMax
  // pixels across), as quads otherwise; the flares are always quads.
  FieldStarProgram fieldStars;
  FieldStarProgram fieldFlares;
  bool starPoints = false;
  float pointMax = 0.0f;
  // Off: the plain lights are quads whatever the driver allows (tests compare the two).
  static inline bool pointSprites = true;

  // False with the compiler's words in `error` when one does not build.
  bool Build(bool es, std::string& error);
  // The textured mesh programs are made on first use: the game's own meshes carry no texture,
  // and each program a software rasterizer compiles keeps more than a megabyte. False (with one
  // error line, once) when they do not build.
  bool EnsureTextured();
  // Particles are point sprites (softPoints) where the lights are; as quads (softQuads, made on
  // first use there) where the driver draws no points that large. False (one error line, once)
  // when the quads do not build.
  bool EnsureSoftQuads();
  void Release();

 private:
  bool es_ = false;
  bool texturedTried_ = false;
  bool softQuadsTried_ = false;
};

}  // namespace engine
