/*
 * Checks how PageSwiper eases, lays out its pages and turns them by drag and by button. The
 * fixture builds a strip of three pages as a scene, runs a frame so that the swiper can set itself
 * up, and keeps the resting x of page 1 in x1. From there page n is expected to rest at x1 - 1000
 * * (n - 1). Two positions matter: panelLocation is where the strip will come to rest,
 * StripPosition where it is at the moment. A test that checks a resting place therefore calls
 * Settle before it reads X.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/shop/PageSwiper.h"
#include "tests/game/menus/ScreenFixture.h"

using namespace engine;

TEST(PageSwiperEase, SmoothStepPoints) {
  EXPECT_EQ(PageSwiper::SmoothStep(0.0f), 0.0f);
  EXPECT_EQ(PageSwiper::SmoothStep(0.5f), 0.5f);
  // These points fit 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Inputs and results are
  // exact binary fractions, so floats can be compared with EXPECT_EQ.
  EXPECT_EQ(PageSwiper::SmoothStep(0.25f), 0.15625f);
  EXPECT_EQ(PageSwiper::SmoothStep(1.0f), 1.0f);
  EXPECT_EQ(PageSwiper::SmoothStep(1.5f), 1.0f);
  EXPECT_EQ(PageSwiper::SmoothStep(-1.0f), 0.0f);
}

// A strip of three full-screen pages on a screen 1000 pixels wide.
class PageSwiperTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // With a width of 1000 a drag of 10 pixels is 1 % of the screen, and neighbouring pages rest
    // 1000 apart.
    Screen::SetSize(1000, 1800);
    eng().scenes().Register("Strip", [this] {
      GameObject* canvasObject = GameObject::Create("Canvas");
      Canvas* canvas = canvasObject->AddComponent<Canvas>();
      GameObject* strip = GameObject::Create("strip");
      strip->transform().SetParent(&canvasObject->transform());
      RectTransform::Of(*strip).Stretch();
      swiper = strip->AddComponent<PageSwiper>();
      swiper->canvas = canvas;
      swiper->totalPages = 3;
      for (int i = 0; i < 3; ++i) {
        GameObject* page = GameObject::Create("page" + std::to_string(i + 1));
        page->transform().SetParent(&strip->transform());
        RectTransform& rt = RectTransform::Of(*page);
        rt.Stretch(Vector2(0.0f, 100.0f), Vector2(0.0f, -100.0f));
        page->AddComponent<Image>()->raycastTarget = true;
        swiper->slides.emplace_back(&rt);
        GameObject* hook = GameObject::Create("hook" + std::to_string(i + 1));
        // Hooks start inactive and Find passes over inactive objects, so a hook that a test finds
        // has been switched on by the swiper.
        hook->SetActive(false);
        swiper->choosedHooks.emplace_back(hook);
      }
    });
    eng().scenes().LoadScene("Strip");
    Frame();
    x1 = S().panelLocation.x;
  }
  PageSwiper& S() { return *swiper.get(); }
  float X() { return S().StripPosition().x; }
  // A horizontal drag across the middle of the screen by dx pixels.
  void DragBy(float dx) { Drag(Vector2(500.0f, 900.0f), Vector2(500.0f + dx, 900.0f)); }
  // Every glide is over by then.
  void Settle() { RunFor(0.6); }

  Ref<PageSwiper> swiper;
  float x1 = 0.0f;
};

TEST_F(PageSwiperTest, SetUpLaysThePagesOneScreenApartAndShowsTheFirstHook) {
  for (int i = 0; i < 3; ++i) {
    Rect r = Get<RectTransform>("page" + std::to_string(i + 1))->screenRect();
    EXPECT_NEAR(r.x, 1000.0f * static_cast<float>(i), 0.01f) << i;
    EXPECT_NEAR(r.width, 1000.0f, 0.01f);
    // The page's offset of 100 is in canvas units while screenRect is in pixels, hence the scale
    // factor.
    EXPECT_NEAR(r.y, 100.0f * Get<Canvas>("Canvas")->scaleFactor(), 0.01f) << "vertical offsets stay";
  }
  EXPECT_NE(Find("hook1"), nullptr);
  EXPECT_EQ(Find("hook2"), nullptr);
  EXPECT_EQ(S().currentPage, 1);
}

TEST_F(PageSwiperTest, ShortDragsGlideBackAndLongOnesTurnThePage) {
  DragBy(-190.0f);  // 19 % of the width, leftward
  EXPECT_EQ(S().currentPage, 1);
  Settle();
  EXPECT_FLOAT_EQ(X(), x1);

  DragBy(-200.0f);  // exactly 20 %
  EXPECT_EQ(S().currentPage, 2);
  EXPECT_FLOAT_EQ(S().panelLocation.x, x1 - 1000.0f) << "the resting place is set before the glide moves";
  Settle();
  EXPECT_FLOAT_EQ(X(), x1 - 1000.0f);

  DragBy(300.0f);  // rightward: back to page 1
  Settle();
  EXPECT_EQ(S().currentPage, 1);
  EXPECT_FLOAT_EQ(X(), x1);

  DragBy(400.0f);  // rightward on page 1: it stays
  Settle();
  EXPECT_EQ(S().currentPage, 1);
  EXPECT_FLOAT_EQ(X(), x1);
}

TEST_F(PageSwiperTest, TheStripFollowsThePointerDuringADrag) {
  NextInput([] {
    Input::SetMousePosition(600.0f, 900.0f);
    Input::SetMouseButton(0, true);
  });
  Frame();
  NextInput([] { Input::SetMousePosition(480.0f, 950.0f); });
  Frame();
  // The pointer went from 600 to 480, which is -120; it also moved 50 in y, to show that the strip
  // ignores that.
  EXPECT_FLOAT_EQ(X(), x1 - 120.0f) << "only x follows";
  EXPECT_FLOAT_EQ(S().StripPosition().y, S().panelLocation.y);
  // Back to the press point and let go: f = 0 glides back.
  NextInput([] { Input::SetMousePosition(600.0f, 900.0f); });
  Frame();
  NextInput([] { Input::SetMouseButton(0, false); });
  Frame();
  Settle();
  EXPECT_EQ(S().currentPage, 1);
  EXPECT_FLOAT_EQ(X(), x1);
}

TEST_F(PageSwiperTest, ButtonsTurnPagesAndARightPressOnTheLastTurnsBack) {
  S().ButtonPress(false);  // left on page 1: nothing changes
  Settle();
  EXPECT_EQ(S().currentPage, 1);
  EXPECT_FLOAT_EQ(X(), x1);

  S().ButtonPress(true);
  // No frame runs between the two presses, so the second must count from the new resting place,
  // not from where the strip is: x1 - 1000 - 1000.
  S().ButtonPress(true);
  Settle();
  EXPECT_EQ(S().currentPage, 3);
  EXPECT_FLOAT_EQ(X(), x1 - 2000.0f);

  DragBy(-400.0f);  // leftward past the threshold on the last page: it stays
  Settle();
  EXPECT_EQ(S().currentPage, 3);
  EXPECT_FLOAT_EQ(X(), x1 - 2000.0f);

  S().ButtonPress(true);
  Settle();
  EXPECT_EQ(S().currentPage, 2);
  EXPECT_FLOAT_EQ(X(), x1 - 1000.0f);
}

TEST_F(PageSwiperTest, TheGlideEasesInAndOut) {
  S().easing = 4.0f / 60.0f;  // four frames: t = 0.25, 0.5, 0.75, 1
  S().ButtonPress(true);      // the first step runs at once, with the last frame's duration
  // SmoothStep(0.25) * 1000 = 156.25; the next frame is at t = 0.5, half the way.
  EXPECT_NEAR(X(), x1 - 156.25f, 0.01f);
  Frame();
  EXPECT_NEAR(X(), x1 - 500.0f, 0.01f);
  Frame(2);
  EXPECT_FLOAT_EQ(X(), x1 - 1000.0f);
  // Frames after t = 1 must not carry the strip past its resting place.
  Frame(3);
  EXPECT_FLOAT_EQ(X(), x1 - 1000.0f);
}

TEST_F(PageSwiperTest, ANewGlideWinsOverOneStillRunning) {
  S().ButtonPress(true);
  Frame(5);
  S().ButtonPress(true);
  // If the first glide went on beside the second, it could pull the strip back to x1 - 1000.
  Settle();
  EXPECT_EQ(S().currentPage, 3);
  EXPECT_FLOAT_EQ(X(), x1 - 2000.0f);
}
