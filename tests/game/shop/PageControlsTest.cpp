// The shop's page markers and arrows follow the page on show, whether it turned by an arrow or
// by a drag: one marker a page with the current one lit, and no arrow that leads nowhere.
#include "engine/platform/Screen.h"
#include "game/shop/PageSwiper.h"
#include "tests/game/menus/ScreenFixture.h"

using namespace engine;

class PageControlsTest : public ScreenFixture {
 protected:
  // Which page the controls show: the lit marker's page, 0 for none or several.
  int LitPage() {
    const char* markers[] = {"choosedHook_orange_ship", "choosedHook_watermelon_ship", "choosedHook_banana_ship"};
    int lit = 0;
    for (int i = 0; i < 3; ++i) {
      if (!Find(markers[i])) continue;
      if (lit) return 0;
      lit = i + 1;
    }
    return lit;
  }
  void ExpectPage(int page) {
    SCOPED_TRACE("page " + std::to_string(page));
    EXPECT_EQ(Get<PageSwiper>("pages")->currentPage, page);
    EXPECT_EQ(LitPage(), page);
    for (const char* dot : {"pageDot_orange_ship", "pageDot_watermelon_ship", "pageDot_banana_ship"})
      EXPECT_NE(Find(dot), nullptr) << "every page has its dot";
    EXPECT_EQ(Find("btnPagePrev") != nullptr, page > 1);
    EXPECT_EQ(Find("btnPageNext") != nullptr, page < 3);
  }
};

TEST_F(PageControlsTest, MarkersAndArrowsFollowThePageTurnedByArrowOrDrag) {
  Boot();
  Open("Buyables");
  ExpectPage(1);
  ASSERT_TRUE(Click("btnPageNext"));
  ExpectPage(2);
  ASSERT_TRUE(Click("btnPageNext"));
  ExpectPage(3);
  RunFor(0.6);
  // A drag to the right turns back a page; the controls follow it too.
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Drag(Vector2(w * 0.2f, h * 0.45f), Vector2(w * 0.8f, h * 0.45f));
  ExpectPage(2);
  RunFor(0.6);
  ASSERT_TRUE(Click("btnPagePrev"));
  ExpectPage(1);
}
