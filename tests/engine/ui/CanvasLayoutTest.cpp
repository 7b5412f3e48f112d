/*
 * Checks how anchors, offsets, pivots and scales become rectangles, and in which order and with
 * which looks elements are drawn. The window size gives the canvas its scale factor; layout is
 * worked out in canvas units, and the factor then turns it into screen pixels. The tests therefore
 * compare canvasRect, which is in units, with screenRect, which is in pixels, often after changing
 * the screen size under elements that already exist. The last tests walk the visible elements of
 * one canvas, then of several.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {
class CanvasLayoutTest : public UiFixture {};

// x and y are the lower left corner, since y grows upwards in both canvas units and pixels.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}
}  // namespace

TEST(CanvasScaleFactor, FromTheWindowSize) {
  // One window size and the scale expected for a 1080 x 1920 reference; match counts only in
  // MatchWidthOrHeight mode, where 0 follows the width and 1 the height.
  struct Case {
    float w, h;
    CanvasScaleMode mode;
    float match;
    float expected;
  } cases[] = {
      {1080, 1920, CanvasScaleMode::Expand, 0, 1.0f},
      {540, 960, CanvasScaleMode::Expand, 0, 0.5f},
      {1080, 2400, CanvasScaleMode::Expand, 0, 1.0f},          // taller phone: width decides
      {1536, 2048, CanvasScaleMode::Expand, 0, 2048.0f / 1920},  // tablet: height decides
      {1536, 2048, CanvasScaleMode::MatchWidthOrHeight, 0, 1536.0f / 1080},
      {1536, 2048, CanvasScaleMode::MatchWidthOrHeight, 1, 2048.0f / 1920},
      {2160, 1920, CanvasScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
      {0, 0, CanvasScaleMode::Expand, 0, 1.0f},  // a minimised window keeps a usable scale
      {800, 0, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    // Expand takes the smaller of the two ratios: 1536 x 2048 gives 1.42 and 1.07, so 1.07. A
    // match between 0 and 1 blends them as powers, not as a plain average: ratios 2 and 1 at 0.5
    // give the square root of 2, not 1.5.
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.w, c.h, {1080, 1920}, c.mode, c.match), c.expected, 1e-4f)
        << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(CanvasLayoutTest, LayoutFollowsTheScreenSize) {
  GameObject* centre = Element("centre", {0, 0}, {100, 100});
  GameObject* top = Element("top", {0, -50}, {200, 100});
  auto& topRect = *top->GetComponent<RectTransform>();
  // With anchor and pivot both at the top centre, the position is the distance of the element's
  // top edge from the canvas top: 1920 - 50 = 1870, so its bottom is at 1770.
  topRect.anchorMin = topRect.anchorMax = topRect.pivot = Vector2(0.5f, 1.0f);
  GameObject* bar = Element("bar", {0, 0}, {0, 0});
  // The two values are insets from the lower left and upper right corners, so the width is 1080 -
  // 10 - 30 = 1040 and the height 1920 - 20 - 40 = 1860.
  bar->GetComponent<RectTransform>()->Stretch({10, 20}, {-30, -40});

  ExpectRect(centre->GetComponent<RectTransform>()->screenRect(), 490, 910, 100, 100);
  ExpectRect(topRect.canvasRect(), 440, 1770, 200, 100);
  ExpectRect(bar->GetComponent<RectTransform>()->screenRect(), 10, 20, 1040, 1860);

  Screen::SetSize(540, 960);  // half size: same canvas units, half the pixels
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  ExpectRect(centre->GetComponent<RectTransform>()->screenRect(), 245, 455, 50, 50);
  ExpectRect(topRect.canvasRect(), 440, 1770, 200, 100);
  ExpectRect(topRect.screenRect(), 220, 885, 100, 50);

  Screen::SetSize(1080, 2400);  // taller: top-anchored things follow the top edge
  // The width still decides the scale, so it stays 1 and the canvas gains 480 units of height. The
  // centre moves up by 240, the top edge by 480, and the stretched bar grows by 480.
  ExpectRect(canvas->rect(), 0, 0, 1080, 2400);
  ExpectRect(topRect.screenRect(), 440, 2250, 200, 100);
  ExpectRect(centre->GetComponent<RectTransform>()->screenRect(), 490, 1150, 100, 100);
  ExpectRect(bar->GetComponent<RectTransform>()->screenRect(), 10, 20, 1040, 2340);
}

TEST_F(CanvasLayoutTest, OffsetsMoveTheCornersOnly) {
  auto& rt = *Element("e", {30, 40}, {100, 60})->GetComponent<RectTransform>();
  // The pivot is off centre so that a setter which ignored it would show. The lower left offset is
  // the position less pivot times size: 30 - 0.25 * 100 = 5 and 40 - 0.5 * 60 = 10.
  rt.pivot = {0.25f, 0.5f};
  EXPECT_EQ(rt.offsetMin(), Vector2(5, 10));
  EXPECT_EQ(rt.offsetMax(), Vector2(105, 70));
  Rect before = rt.canvasRect();
  // The width grows from 100 to 120, and the anchored x has to move from 30 to 15 to keep the
  // right edge in place with the pivot at a quarter.
  rt.SetOffsetMin({-15, 10});  // left edge 20 further left
  Rect after = rt.canvasRect();
  EXPECT_NEAR(after.xMin(), before.xMin() - 20, 1e-3f);
  EXPECT_NEAR(after.xMax(), before.xMax(), 1e-3f);
  EXPECT_NEAR(after.yMin(), before.yMin(), 1e-3f);
  rt.SetOffsetMax({105, 100});  // top edge 30 higher
  EXPECT_NEAR(rt.canvasRect().yMax(), before.yMax() + 30, 1e-3f);
  EXPECT_NEAR(rt.canvasRect().yMin(), before.yMin(), 1e-3f);
  EXPECT_EQ(rt.offsetMin(), Vector2(-15, 10));
  EXPECT_EQ(rt.offsetMax(), Vector2(105, 100));
}

TEST_F(CanvasLayoutTest, ScaleActsAboutThePivotAndCarriesToChildren) {
  GameObject* panel = Element("panel", {0, 0}, {400, 400});
  panel->GetComponent<RectTransform>()->localScale = {2, 2};
  GameObject* child = Element("child", {0, 0}, {100, 100}, panel);
  auto& c = *child->GetComponent<RectTransform>();
  c.anchorMin = c.anchorMax = c.pivot = Vector2(0.0f);
  // Doubled about its centre pivot, the panel reaches 400 units each way from (540, 960).
  ExpectRect(panel->GetComponent<RectTransform>()->canvasRect(), 140, 560, 800, 800);
  ExpectRect(c.canvasRect(), 140, 560, 200, 200);
  // Without scales the panel's corner is at 540 - 200 = 340 and 960 - 200 = 760, and the child
  // sits on that corner at its plain size.
  ExpectRect(c.rect(), 340, 760, 100, 100);  // its own frame knows nothing of the scale
}

TEST_F(CanvasLayoutTest, SetPositionPutsThePivotOnTheScreenPixel) {
  Screen::SetSize(540, 960);
  GameObject* panel = Element("panel", {50, 0}, {400, 400});
  // Uneven scales make the two axes differ: with the screen at half size, one unit of the child's
  // position is 1 pixel in x but only 0.25 in y. SetPosition has to undo both scales to land on
  // the pixel.
  panel->GetComponent<RectTransform>()->localScale = {2, 0.5f};
  auto& c = *Element("child", {10, 10}, {100, 100}, panel)->GetComponent<RectTransform>();
  c.SetPosition(Vector2(100, 200));
  EXPECT_NEAR(c.position().x, 100, 1e-3f);
  EXPECT_NEAR(c.position().y, 200, 1e-3f);
  EXPECT_NEAR(c.screenRect().center().x, 100, 1e-3f);
}

// A strip of screen-wide pages: each page's side offsets are one screen width (in canvas units)
// apart, and moving the strip by a screen width in pixels shows the next page.
TEST_F(CanvasLayoutTest, PagesOneScreenWidthApartAtAnyScale) {
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1200, 1920}}) {
    Screen::SetSize(w, h);
    GameObject* strip = Element("strip", {0, 0}, {0, 0});
    strip->GetComponent<RectTransform>()->Stretch();
    std::vector<RectTransform*> pages;
    for (int i = 0; i < 3; ++i) {
      auto& page = *Element("page" + std::to_string(i), {0, 0}, {0, 0}, strip)->GetComponent<RectTransform>();
      page.Stretch();
      // Offsets are in canvas units while w is in pixels, hence the division: at 540 wide the
      // scale is 0.5, so pages are 1080 units apart and still 540 pixels on screen.
      float offset = static_cast<float>(w) / canvas->scale().x * static_cast<float>(i);
      // Both side offsets get the same value, which shifts the stretched page without changing its
      // width.
      page.SetOffsetMin({offset, page.offsetMin().y});
      page.SetOffsetMax({offset, page.offsetMax().y});
      pages.push_back(&page);
    }
    auto& rt = *strip->GetComponent<RectTransform>();
    ExpectRect(pages[2]->screenRect(), 2.0f * w, 0, static_cast<float>(w), static_cast<float>(h));
    // Position is in pixels, so one page is exactly w here, whatever the canvas scale.
    rt.SetPosition(rt.position() - Vector2(static_cast<float>(w), 0));
    ExpectRect(pages[1]->screenRect(), 0, 0, static_cast<float>(w), static_cast<float>(h));
    // The strip is not destroyed, so it is hidden before the next size builds another with the
    // same names.
    strip->SetActive(false);
  }
}

TEST_F(CanvasLayoutTest, ForEachVisibleWalksInDrawOrderWithLooks) {
  GameObject* back = Element("back", {0, 0}, {1080, 1920});
  back->AddComponent<Image>()->color = {0, 0, 1, 1};
  GameObject* panel = Element("panel", {0, 0}, {600, 600});
  // The panel has no image or text, so it yields no item itself; its alpha still reaches
  // everything below it.
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* bar = Element("bar", {0, 0}, {400, 50}, panel);
  bar->AddComponent<Image>()->SetFillAmount(0.25f);
  GameObject* btn = Element("btn", {0, -100}, {200, 80}, panel);
  btn->AddComponent<Image>();
  btn->AddComponent<Button>()->SetInteractable(false);
  GameObject* label = Element("label", {0, 0}, {200, 80}, btn);
  label->GetComponent<RectTransform>()->localScale = {2, 2};
  Text* text = label->AddComponent<Text>();
  text->fontSize = 40;
  text->color = {1, 1, 0, 1};
  GameObject* hidden = Element("hidden", {0, 0}, {10, 10}, panel);
  hidden->AddComponent<Image>();
  // This element and the next are left out for different reasons: this one is inactive, the other
  // is active but has an effective alpha of 0.
  hidden->SetActive(false);
  GameObject* faded = Element("faded", {0, 0}, {10, 10});
  faded->AddComponent<Image>();
  faded->AddComponent<CanvasGroup>()->alpha = 0.0f;
  // The size changes after the elements are built, so the walk must use the current layout.
  Screen::SetSize(540, 960);

  std::vector<UiDrawItem> items;
  canvas->ForEachVisible([&](const UiDrawItem& item) { items.push_back(item); });
  std::vector<std::string> names;
  for (auto& i : items) names.push_back(i.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"back", "bar", "btn", "label"}));
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].order, static_cast<int>(i));
  EXPECT_EQ(items[0].imageColor, (Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(items[1].fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(items[1].imageColor.a, 0.5f);
  // In canvas units the bar starts at 540 - 200 = 340 and 960 - 25 = 935; half of each gives the
  // pixels.
  ExpectRect(items[1].screenRect, 170, 467.5f, 200, 25);
  // The disabled look, under the panel's half alpha.
  EXPECT_NEAR(items[2].imageColor.r, 0.78f, 1e-5f);
  // The disabled tint and the panel each halve the alpha. The label below is halved only once: a
  // button's tint colours its own image, not its children.
  EXPECT_NEAR(items[2].imageColor.a, 0.25f, 1e-5f);
  EXPECT_EQ(items[3].text, text);
  EXPECT_EQ(items[3].textColor, (Color{1, 1, 0, 0.5f}));
  EXPECT_FLOAT_EQ(items[3].fontSizePixels, 40.0f);  // 40 units x scale 2 x half-size screen
  EXPECT_EQ(items[3].depth, 3);
}

TEST_F(CanvasLayoutTest, CanvasesDrawBySortingOrder) {
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 5;
  Element("a", {0, 0}, {10, 10})->AddComponent<Image>();
  Element("b", {0, 0}, {10, 10}, overlay)->AddComponent<Image>();
  // Raised only after the elements exist, which shows the order is read at the time of the walk.
  // The lower order comes first, so b is drawn beneath a.
  canvas->sortingOrder = 9;
  std::vector<std::string> names;
  Canvas::ForEachVisibleAll([&](const UiDrawItem& item) { names.push_back(item.object->name()); });
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
}
