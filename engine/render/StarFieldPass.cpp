/*
 * Draws a star field on a quad in two layers, glow cells first and lights on top. Draw finds which
 * part of the quad the screen shows, turns that into picture coordinates through offset and
 * tiling, and from these picks the lattice cells and tile copies to send. Vertex grids are cached
 * by size in a static map and shared between fields, while their indices are rewritten for each
 * glow draw. Release empties that map, and later draws build grids again on demand.
 */
#include "engine/render/StarFieldPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/GpuUploads.h"
#include "engine/render/PointGuard.h"
#include "engine/render/RenderContext.h"
#include "engine/render/StarField.h"

namespace engine::StarFieldPass {
namespace {

// A glow alpha this low (of 255) adds under one level of brightness to the darkest sky.
constexpr uint8_t kNoGlow = 6;

struct Grid {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<uint32_t> shown;  // this draw's cells
};

// Lattices by their size in cells; a view keeps the same size from frame to frame.
std::map<std::pair<int, int>, Grid>& Grids() {
  static std::map<std::pair<int, int>, Grid> grids;
  return grids;
}

Grid& GridOf(int columns, int rows) {
  // A size asked for the first time gets an empty entry here, and vao 0 marks it as not built yet.
  Grid& g = Grids()[{columns, rows}];
  if (g.vao) return g;
  std::vector<float> points;
  points.reserve(static_cast<size_t>(columns + 1) * (rows + 1) * 2);
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      points.push_back(static_cast<float>(i));
      points.push_back(static_cast<float>(j));
    }
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)), points.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // The cells' indices come with each draw.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBindVertexArray(0);
  return g;
}

// The part of the quad (0 to 1 across and up) that the screen shows: where the rays through
// the screen's corners meet the quad's plane.
void VisibleRange(const Placement& p, Vector2& lo, Vector2& hi) {
  // The corner is a point (w 1) and the edges are directions (w 0), so a + b u + c v is the clip
  // position of quad point (u, v).
  const Vector4 a = p.matrix * Vector4(p.corner, 1.0f);
  const Vector4 b = p.matrix * Vector4(p.edgeU, 0.0f);
  const Vector4 c = p.matrix * Vector4(p.edgeV, 0.0f);
  // Starts inside out, so in a flat view a quad wholly beside the screen ends with hi no greater
  // than lo, and Draw stops.
  lo = Vector2(1.0f);
  hi = Vector2(0.0f);
  for (int k = 0; k < 4; ++k) {
    const float sx = k % 2 ? 1.0f : -1.0f, sy = k / 2 ? 1.0f : -1.0f;
    // (a + b u + c v).x = sx (a + b u + c v).w, and the same for y.
    const float a1 = b.x - sx * b.w, b1 = c.x - sx * c.w, c1 = -(a.x - sx * a.w);
    const float a2 = b.y - sy * b.w, b2 = c.y - sy * c.w, c2 = -(a.y - sy * a.w);
    // Cramer's rule for u and v. With an identity matrix, a corner at -2 and edges of 4, the
    // screen corners give 0.25 and 0.75, so the middle half of the quad shows.
    const float det = a1 * b2 - a2 * b1;
    // This corner's equations have no single solution, so the whole quad is taken as visible.
    if (std::fabs(det) < 1e-12f) {
      lo = Vector2(0.0f);
      hi = Vector2(1.0f);
      return;
    }
    const Vector2 uv((c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det);
    lo = glm::min(lo, uv);
    hi = glm::max(hi, uv);
  }
  lo = glm::clamp(lo, Vector2(0.0f), Vector2(1.0f));
  hi = glm::clamp(hi, Vector2(0.0f), Vector2(1.0f));
}

void SetPlacement(const FieldPlacementUniforms& u, const Placement& p) {
  glUniformMatrix4fv(u.matrix, 1, GL_FALSE, &p.matrix[0][0]);
  glUniform3f(u.corner, p.corner.x, p.corner.y, p.corner.z);
  glUniform3f(u.edgeU, p.edgeU.x, p.edgeU.y, p.edgeU.z);
  glUniform3f(u.edgeV, p.edgeV.x, p.edgeV.y, p.edgeV.z);
  glUniform2f(u.offset, p.offset.x, p.offset.y);
  glUniform2f(u.scale, p.scale.x, p.scale.y);
  glUniform4f(u.color, p.color.r, p.color.g, p.color.b, p.color.a);
}

}  // namespace

void Draw(RenderContext& context, StarField& field, const Placement& place) {
  // Tiling is divided by further down, so a near-zero value must not get past here.
  if (std::fabs(place.scale.x) < 1e-6f || std::fabs(place.scale.y) < 1e-6f) return;
  GpuUploads::Upload(field);
  Vector2 lo, hi;
  VisibleRange(place, lo, hi);
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  // The picture points on screen.
  const Vector2 t0 = glm::min(place.offset + lo * place.scale, place.offset + hi * place.scale);
  // A negative tiling swaps the ends, hence min and max: offset 0 and scale -1 over 0 to 1 give -1
  // to 0.
  const Vector2 t1 = glm::max(place.offset + lo * place.scale, place.offset + hi * place.scale);
  const GlPrograms& programs = context.programs;

  if (field.hasGlow()) {
    const FieldGlowProgram& p = programs.fieldGlow;
    const Vector2 cells(static_cast<float>(field.glowColumns), static_cast<float>(field.glowRows));
    // With 16 cells, a view from 0.25 to 1.3 starts at cell 4 and ends at ceil(20.8) = 21, so 17
    // columns are needed.
    Vector2 base = glm::floor(t0 * cells);
    Vector2 top = glm::ceil(t1 * cells);
    if (!field.repeat) {
      base = glm::max(base, Vector2(0.0f));
      top = glm::min(top, cells);
    }
    const int columns = std::max(1, static_cast<int>(top.x - base.x)), rows = std::max(1, static_cast<int>(top.y - base.y));
    Grid& grid = GridOf(columns, rows);
    glUseProgram(p.id);
    SetPlacement(p.place, place);
    glUniform2f(p.lattice, cells.x, cells.y);
    glUniform2f(p.base, base.x, base.y);
    glUniform1f(p.repeat, field.repeat ? 1.0f : 0.0f);
    const Color& under = place.clearColour;
    glUniform4f(p.under, under.r, under.g, under.b, place.overClearColour ? 1.0f : 0.0f);
    glUniform1i(p.glow, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, field.glowTexture);
    glBindVertexArray(grid.vao);
    // Cells whose four corners hold (next to) no glow change no pixel by more than a level, over
    // the clear colour or blended: the clouds cover about half the sky, and a software
    // rasterizer pays for every pixel.
    const int n = field.glowColumns, m = field.glowRows;
    auto clear = [&](int i, int j) {
      int x = static_cast<int>(base.x) + i, y = static_cast<int>(base.y) + j;
      if (field.repeat) {
        // The % operator keeps the sign, so n is added back: with n = 16, cell -1 becomes 15.
        x = ((x % n) + n) % n;
        y = ((y % m) + m) % m;
      } else {
        x = std::clamp(x, 0, n);
        y = std::clamp(y, 0, m);
      }
      return field.glow[(static_cast<size_t>(y) * (n + 1) + x) * 4 + 3] <= kNoGlow;
    };
    grid.shown.clear();
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < columns; ++i) {
        if (clear(i, j) && clear(i + 1, j) && clear(i, j + 1) && clear(i + 1, j + 1)) continue;
        // With 17 columns a row has 18 points: cell i = 2, j = 1 gets a = 20, b = 21, c = 38, d =
        // 39.
        const uint32_t a = static_cast<uint32_t>(j * (columns + 1) + i), b = a + 1, c = a + columns + 1, d = c + 1;
        grid.shown.insert(grid.shown.end(), {a, b, d, a, d, c});
      }
    }
    if (!grid.shown.empty()) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.shown.size() * sizeof(uint32_t)),
                   grid.shown.data(), GL_STREAM_DRAW);
      // Written without blending, as the program is given the clear colour in under; the lights
      // that follow need blending back on.
      if (place.overClearColour) glDisable(GL_BLEND);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(grid.shown.size()), GL_UNSIGNED_INT, nullptr);
      if (place.overClearColour) glEnable(GL_BLEND);
      context.counts.drawCalls++;
    }
  }

  if (!field.stars.empty()) {
    // Lights a little past a tile's edge still show in the next one.
    const float margin = 0.02f;
    Vector2 first = glm::floor(t0 - margin), last = glm::floor(t1 + margin);
    // A field that ends at its edges has the one tile at 0, whatever the view shows.
    if (!field.repeat) first = last = Vector2(0.0f);
    const int columns = static_cast<int>(last.x - first.x) + 1, rows = static_cast<int>(last.y - first.y) + 1;
    // Past 4096 tile copies, such as 65 by 64, the lights are left out, though a glow is already
    // drawn by then.
    if (columns <= 0 || rows <= 0 || columns * rows > 4096) return;
    // Screen pixels a picture pixel covers, in the middle of what shows.
    const Vector2 mid = (lo + hi) * 0.5f;
    const Vector3 at = place.corner + place.edgeU * mid.x + place.edgeV * mid.y;
    // One picture pixel along the edge: 512 pixels tiled twice make 1024 across the quad, so on a
    // flat quad 2048 screen pixels wide, pixels comes to 2.
    const Vector3 step = place.edgeU * (1.0f / (static_cast<float>(field.width) * place.scale.x));
    const Vector4 a = place.matrix * Vector4(at, 1.0f), b = place.matrix * Vector4(at + step, 1.0f);
    const Vector3 stepV = place.edgeV * (1.0f / (static_cast<float>(field.height) * place.scale.y));
    const Vector4 c = place.matrix * Vector4(at + stepV, 1.0f);
    float pixels = 1.0f, pixelsV = 1.0f;
    // A point at or behind the viewer gives no usable place on screen after dividing by w, so the
    // sizes then stay 1.
    if (a.w > 0.0f && b.w > 0.0f && c.w > 0.0f) {
      const Vector2 half(context.width * 0.5f, context.height * 0.5f);
      pixels = glm::length((Vector2(b) / b.w - Vector2(a) / a.w) * half);
      pixelsV = glm::length((Vector2(c) / c.w - Vector2(a) / a.w) * half);
    }
    const unsigned plain = field.plainStars, flares = static_cast<unsigned>(field.stars.size()) - plain;
    for (int group = 0; group < 2; ++group) {
      const unsigned count = group == 0 ? plain : flares;
      if (count == 0) continue;
      const FieldStarProgram& p = group == 0 ? programs.fieldStars : programs.fieldFlares;
      const bool points = group == 0 && programs.starPoints;
      glBindVertexArray(points ? field.starPointVao : field.starVao);
      glUseProgram(p.id);
      SetPlacement(p.place, place);
      // Filled for points alone, and destroyed at the end of this group's turn in the loop, after
      // its rows are drawn.
      std::optional<PointGuard> guard;
      if (points) {
        guard.emplace(context, programs.pointMax);
        glUniform1f(p.pointMax, programs.pointMax);
        glUniform2f(p.guard, guard->scaleX, guard->scaleY);
        glUniform1f(p.pixelsV, pixelsV);
      }
      glUniform2f(p.picture, static_cast<float>(field.width), static_cast<float>(field.height));
      glUniform1f(p.columns, static_cast<float>(columns));
      glUniform1f(p.pixels, pixels);
      glUniform4f(p.range, t0.x, t0.y, t1.x, t1.y);
      // Row by row of tiles, only the lights whose v shows in that row: the rest would cost a
      // vertex shader run each for nothing.
      const auto groupBegin = field.uploadedV.begin() + (group == 0 ? 0 : plain);
      const auto groupEnd = groupBegin + count;
      for (int row = 0; row < rows; ++row) {
        const float tileV = first.y + static_cast<float>(row);
        // The view in this tile's own v: for 0.25 to 2.25, row 0 takes lights from 0.23 up and row
        // 2 those up to 0.27.
        const float vLo = t0.y - tileV - margin, vHi = t1.y - tileV + margin;
        const auto a = std::lower_bound(groupBegin, groupEnd, vLo), b = std::upper_bound(a, groupEnd, vHi);
        if (a == b) continue;
        glUniform2f(p.tileBase, first.x, tileV);
        const auto light = a - field.uploadedV.begin();
        if (points) {
          // One vertex a light, so the light's index is the first vertex; the instances are the
          // tile columns.
          glDrawArraysInstanced(GL_POINTS, static_cast<GLint>(light), static_cast<GLsizei>(b - a), columns);
        } else {
          // Six indices a light, in bytes: light 10 starts at 10 * 6 * 4 = 240.
          const uintptr_t offset = static_cast<uintptr_t>(light) * 6u * sizeof(uint32_t);
          glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>((b - a) * 6), GL_UNSIGNED_INT,
                                  reinterpret_cast<const void*>(offset), columns);
        }
        context.counts.drawCalls++;
      }
    }
  }
  glBindVertexArray(0);
}

void Release() {
  for (auto& [size, g] : Grids()) {
    glDeleteVertexArrays(1, &g.vao);
    GLuint buffers[2] = {g.vbo, g.ibo};
    glDeleteBuffers(2, buffers);
  }
  // Without this, GridOf would take the deleted names for built grids.
  Grids().clear();
}

}  // namespace engine::StarFieldPass
