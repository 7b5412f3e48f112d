/*
 * Draws the frame's screen items in list order, in pixels with y growing upwards. Faces and labels
 * become quads in the context's shared batch, which goes on gathering while the program and
 * picture stay the same. Star fields and models draw outside that batch, so it is flushed before
 * them to keep the order, and begun again by the next quad.
 */
#include "engine/render/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/RenderContext.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/StarFieldPass.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldPass.h"

namespace engine::UiPass {
namespace {

// What the batch draws with now: the same program and picture keep adding to one draw.
enum class Mode { None, Flat, Textured };

struct Pass {
  RenderContext& context;
  Matrix4 ortho{1.0f};
  Mode mode = Mode::None;

  void Begin() {
    glViewport(0, 0, context.width, context.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by the source's alpha, but the target's alpha adds up as coverage: 0.5 drawn
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would leave it at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mode = Mode::None;
  }
  // Has to come before the quads it applies to. It also clears nothingDrawn, because a star field
  // drawn later can no longer count on the bare clear colour beneath it.
  void Use(Mode m, Texture* texture) {
    context.nothingDrawn = false;
    if (m != mode) {
      context.batch.Begin(m == Mode::Flat ? context.programs.flatQuads : context.programs.texturedQuads, &ortho[0][0]);
      mode = m;
    }
    context.batch.Use(texture);
  }
  // Sends the waiting quads and forgets the mode, so the next Use begins the batch again even for
  // the same program, which other drawing may have replaced in the meantime.
  void Break() {
    context.batch.Flush();
    mode = Mode::None;
  }
};

void DrawField(Pass& pass, StarField& field, const ScreenItem& item) {
  pass.Break();
  StarFieldPass::Placement place;
  place.matrix = pass.ortho;
  // Picture rows run top first: v = 0 is the top edge of the rect.
  place.corner = Vector3(item.rect.x, item.rect.yMax(), 0.0f);
  place.edgeU = Vector3(item.rect.width, 0.0f, 0.0f);
  place.edgeV = Vector3(0.0f, -item.rect.height, 0.0f);
  place.color = item.color;
  // Read before the flag is cleared below: it is true only if this field is the first thing drawn.
  place.overClearColour = pass.context.nothingDrawn;
  place.clearColour = pass.context.clearColour;
  pass.context.nothingDrawn = false;
  StarFieldPass::Draw(pass.context, field, place);
}

void DrawFace(Pass& pass, const ScreenItem& item) {
  const ScreenRect& r = item.rect;
  if (r.width <= 0.5f || r.height <= 0.5f || item.color.a <= 0.0f || item.fill <= 0.0f) return;
  const Sprite* sprite = SpriteLibrary::Find(item.sprite);
  // Only an item that names no sprite gets a default one; a name that isn't found falls through to
  // the flat rectangle.
  if (!sprite && item.sprite.empty()) {
    if (item.faceDefault == ScreenItem::FaceDefault::Button) sprite = SpriteLibrary::Find(SpriteLibrary::defaultButtonSprite);
    else if (item.faceDefault == ScreenItem::FaceDefault::Bar) sprite = SpriteLibrary::Find(SpriteLibrary::defaultBarSprite);
  }
  // The field's placement has no cut for a partial fill, so a part-filled item goes on to the
  // sprite's texture or a flat quad.
  if (sprite && sprite->field && item.fill >= 1.0f) {
    DrawField(pass, *sprite->field, item);
    return;
  }
  SpriteBatch& batch = pass.context.batch;
  // Quads keep their full corners and get this as their right limit: x = 100, width 200 and fill
  // 0.25 give 150.
  const float clipX = r.x + r.width * item.fill;
  const Color& c = item.color;
  // Picture rows run top first: the top edge of the quad takes v = 0.
  if (!sprite || !sprite->texture) {
    pass.Use(Mode::Flat, nullptr);
    batch.PushScreenQuad(r.x, r.y, r.xMax(), r.yMax(), 0.0f, 1.0f, 1.0f, 0.0f, c, clipX);
    return;
  }
  Texture& t = *sprite->texture;
  pass.Use(Mode::Textured, &t);
  if (!sprite->sliced()) {
    batch.PushScreenQuad(r.x, r.y, r.xMax(), r.yMax(), 0.0f, 1.0f, 1.0f, 0.0f, c, clipX);
    return;
  }
  const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
  const float k = sprite->borderScale * item.canvasScale;
  float l = sprite->borderLeft * k, rr = sprite->borderRight * k, b = sprite->borderBottom * k,
        top = sprite->borderTop * k;
  // Borders never overlap on a small element.
  float sx = l + rr > r.width ? r.width / (l + rr) : 1.0f;
  // Both borders of an axis shrink by one factor: 30 + 30 in a height of 40 gives 2/3, so each
  // becomes 20 and the middle row has no height left.
  float sy = b + top > r.height ? r.height / (b + top) : 1.0f;
  l *= sx;
  rr *= sx;
  b *= sy;
  top *= sy;
  const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.y, r.y + b, r.yMax() - top, r.yMax()};
  // Picture coordinates use the borders in texels, without the scale or the shrinking: a border of
  // 16 in a picture 64 wide ends at u = 0.25 whatever its size on screen.
  const float us[4] = {0.0f, sprite->borderLeft / tw, 1.0f - sprite->borderRight / tw, 1.0f};
  const float vs[4] = {1.0f, 1.0f - sprite->borderBottom / th, sprite->borderTop / th, 0.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      batch.PushScreenQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], c, clipX);
    }
  }
}

void DrawLabel(Pass& pass, const ScreenItem& item) {
  TextCache* cache = pass.context.text.get();
  if (!cache || !cache->ready()) return;
  if (item.text.empty() || item.color.a <= 0.0f) return;
  int px = static_cast<int>(std::lround(item.fontPixels));
  if (px < 2) return;
  px = std::min(px, 400);
  const ScreenRect& r = item.rect;
  const int align = item.align;
  // One line when it fits (the common case, cached); broken into lines to fit the rect otherwise.
  const bool multiLine = item.text.find('\n') != std::string::npos;
  std::shared_ptr<Texture> tex = multiLine ? nullptr : cache->Get(item.text, px, item.bold, 0, align);
  // One pixel of slack: in a rect 100 wide a text of 101 stays on one line and one of 102 is
  // broken.
  if (!item.oneLine && (multiLine || (tex && tex->width() > r.width + 1.0f))) {
    tex = cache->Get(item.text, px, item.bold, std::max(1, static_cast<int>(r.width)), align);
  }
  if (!tex) return;
  const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  float x = align == 0 ? r.x : align == 2 ? r.xMax() - w : r.x + r.width * 0.5f - w * 0.5f;
  float y = r.y + r.height * 0.5f - h * 0.5f;
  // Whole pixels keep the texels on the pixel grid, so the letters aren't blurred: 42.5 becomes
  // 43.
  x = std::round(x);
  y = std::round(y);
  SpriteBatch& batch = pass.context.batch;
  pass.Use(Mode::Textured, tex.get());
  if (item.shadow > 0.0f) {
    // A soft dark copy below and to the right keeps the letters readable over the stars.
    Color dark{0.0f, 0.0f, 0.05f, item.color.a * 0.6f};
    float d = std::max(1.0f, std::round(item.shadow));
    // Pushed before the letters so that they cover it. The right limit lies a pixel past the quad,
    // so nothing is cut off.
    batch.PushScreenQuad(x + d, y - d, x + w + d, y + h - d, 0.0f, 1.0f, 1.0f, 0.0f, dark, x + w + d + 1.0f);
  }
  batch.PushScreenQuad(x, y, x + w, y + h, 0.0f, 1.0f, 1.0f, 0.0f, item.color, x + w + 1.0f);
}

}  // namespace

void Draw(RenderContext& context) {
  Pass pass{context};
  // Maps pixels to clip space, 0 to -1 and the full size to 1: at a width of 800, x = 600 gives
  // 600 * 2 / 800 - 1 = 0.5.
  pass.ortho[0][0] = 2.0f / static_cast<float>(context.width);
  pass.ortho[1][1] = 2.0f / static_cast<float>(context.height);
  pass.ortho[3][0] = -1.0f;
  pass.ortho[3][1] = -1.0f;
  pass.Begin();
  for (const ScreenItem& item : context.screen.items) {
    switch (item.kind) {
      case ScreenItem::Kind::Face: DrawFace(pass, item); break;
      case ScreenItem::Kind::Label: DrawLabel(pass, item); break;
      case ScreenItem::Kind::Model:
        // Elements before the model must reach the target first, or they would cover it;
        // afterwards Begin sets up the state for quads again, whatever the model's drawing left.
        pass.Break();
        WorldPass::DrawModel(context, *item.root, item.rect, item.radius, item.pitchDegrees);
        pass.Begin();
        break;
    }
  }
  pass.Break();
}

}  // namespace engine::UiPass
