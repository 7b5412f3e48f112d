#pragma once
// What the renderer's passes share while a context lives: the programs, the quad batch, the
// pictures they all use, the text pictures and the frame's counts. Internal to engine/render.
#include <memory>

#include "engine/math/Color.h"

#include "engine/render/GlPrograms.h"
#include "engine/render/ScreenDrawList.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class TextCache;
class Texture;

struct RenderCounts {
  int meshes = 0;
  int culled = 0;
  int particles = 0;
  int uiQuads = 0;
  int drawCalls = 0;
};

struct RenderContext {
  bool es = false;
  GlPrograms programs;
  SpriteBatch batch;
  std::unique_ptr<TextCache> text;
  RenderCounts counts;
  ScreenDrawList screen;
  int width = 1, height = 1;
  // The frame's clear colour, and whether anything was drawn over it yet.
  Color clearColour;
  bool nothingDrawn = true;
  // A software rasterizer's threads start on what is sent them while the main thread goes on
  // with the rest of the frame: the world is sent in parts.
  bool sendInParts = false;
  // A frame drawn only inside this box of pixels (the rest of the back buffer is kept from an
  // earlier frame); width 0 when the whole frame is drawn.
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
  bool clipped() const { return clipWidth > 0; }
};

}  // namespace engine
