// The play screen as the player sees it, read through the driver's layout at the desktop's
// window and at phone shapes: the ship is never more than a quarter hidden by the interface
// anywhere in its reach, reward texts stay whole on the screen, the bar's labels never run into
// each other, and the countdown never shows through the closing game-over screen.
#include <cstdio>
#include <set>

#include "engine/runtime/Camera.h"
#include "engine/base/Screen.h"
#include "engine/runtime/World.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/RewardText.h"
#include "game/gameplay/Ufo.h"
#include "tests/scenario/LayoutProbe.h"
#include "tests/scenario/play/PlayFixture.h"

using namespace engine;

namespace {
struct ScreenSize {
  int width;
  int height;
};
std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
const std::set<std::string> kNotTheShip = {"EngineGlow"};  // its light, not its body
}  // namespace

class PlayLayout : public PlayFixture, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // Into a game at the parameter's screen size with this model, as far as Play.
  bool PlayWith(BuyableId model) {
    Options o;
    o.screenWidth = GetParam().width;
    o.screenHeight = GetParam().height;
    Autoplay::SetEnabled(false);
    if (!Start("", o)) return false;
    if (!FramesUntil([] { return SceneManager::Current().activeSceneName() == "MainMenu"; }, 600)) return false;
    Frames(2);
    GameManager* gm = GameManager::Instance();
    if (gm->Buyables().empty()) gm->buyables = GameTemplates::ShipCatalogue();
    gm->GameSettings().ChoosenUfo = model;
    GameManager::gameMode = GameMode::Easy;
    SceneManager::Current().LoadSceneAsync("Game");
    if (!FramesUntil([] { return SceneManager::Current().activeSceneName() == "Game"; }, 10)) return false;
    Frames(1);
    if (!UntilState(GameState::Play, 60 * 5)) return false;
    return Ship() && Ship()->name() == ToString(model) + "(Clone)";
  }
  Ufo& Steered() { return *Ship()->GetComponent<Ufo>(); }
  // A drag as the player makes it: down on the ship, over to the point (the ship keeps its
  // offset and stops at its limits), up again. Returns where the ship stands.
  Vector3 DragShipToward(float x, float y) {
    Camera* cam = Camera::main();
    Vector3 from = cam->WorldToScreenPoint(Ship()->transform().position());
    Vector3 to = cam->WorldToScreenPoint(Vector3(x, y, 25.0f));
    Input::SetMousePosition(from.x, from.y);
    Input::SetMouseButton(0, true);
    Frames(1);
    Input::SetMousePosition(to.x, to.y);
    Frames(1);
    Input::SetMouseButton(0, false);
    Frames(1);
    return Ship()->transform().position();
  }
  // The ship's body on the screen: its drawn parts, less its engine's glow.
  Rect ShipBody(const std::vector<LaidOut>& layout) {
    std::optional<Rect> body = LayoutProbe::WorldParts(layout, Ship()->name(), kNotTheShip);
    EXPECT_TRUE(body.has_value()) << "the ship is drawn";
    return body.value_or(Rect{});
  }
  Rect ScreenRect() const { return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
};

// The three models, each dragged to the corners, the middles of the edges and the centre of its
// reach: at most a quarter of its body lies under the drawn screen elements.
TEST_P(PlayLayout, TheShipIsNeverMoreThanAQuarterCoveredAnywhereInItsReach) {
  for (BuyableId model : {BuyableId::orange_ship, BuyableId::watermelon_ship, BuyableId::banana_ship}) {
    SCOPED_TRACE(ToString(model));
    TearDown();
    SetUp();
    ASSERT_TRUE(PlayWith(model));
    const Ufo& ufo = Steered();
    const float far = 50.0f;  // past every limit: the ship stops at it
    const float xs[] = {-far, 0.0f, far};
    const float ys[] = {far, 0.5f * (ufo.TopLimit() + ufo.BottomLimit()), -far};
    float worst = 0.0f;
    for (float y : ys) {
      for (float x : xs) {
        Vector3 at = DragShipToward(x, y);
        if (x != 0.0f) {
          EXPECT_NEAR(at.x, x < 0.0f ? ufo.LeftLimit() : ufo.RightLimit(), 1e-3f);
        }
        if (y == far) {
          EXPECT_NEAR(at.y, ufo.TopLimit(), 1e-3f);
        }
        std::vector<LaidOut> layout = LayoutProbe::Read();
        float covered = LayoutProbe::Covered(ShipBody(layout), LayoutProbe::Shown(layout));
        EXPECT_LE(covered, 0.25f) << "at " << at.x << ", " << at.y;
        worst = std::max(worst, covered);
      }
    }
    ASSERT_EQ(GameManager::gameState, GameState::Play) << "no meteor came in the way";
    std::printf("# %dx%d %s: at most %.1f %% of the ship covered\n", GetParam().width, GetParam().height,
                ToString(model).c_str(), worst * 100.0f);
  }
}

// A weener caught at either top corner, with each of the cheers: the letters (and their shadow)
// stay whole on the screen and below the bar's labels.
TEST_P(PlayLayout, RewardTextsStayWhollyOnTheScreen) {
  ASSERT_TRUE(PlayWith(BuyableId::orange_ship));
  for (float side : {-50.0f, 50.0f}) {
    Vector3 at = DragShipToward(side, 50.0f);
    GameTemplates::Weener().Instantiate(at, IdentityRotation());
    RewardText* cheer = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
      cheer = FindObjectOfType<RewardText>();
      return cheer != nullptr;
    }, 10)) << "the weener was caught";
    Frames(1);
    for (const std::string& words : cheer->rewardTexts) {
      SCOPED_TRACE(words + (side < 0.0f ? " at the left" : " at the right"));
      cheer->text->SetText(words);
      Frames(1);
      std::vector<LaidOut> layout = LayoutProbe::Read();
      const LaidOut* drawn = LayoutProbe::Find(layout, "RewardText(Clone)");
      ASSERT_NE(drawn, nullptr);
      EXPECT_TRUE(LayoutProbe::Inside(drawn->rect, ScreenRect()))
          << drawn->rect.x << ", " << drawn->rect.y << " " << drawn->rect.width << " x " << drawn->rect.height;
      for (const char* label : {"tmpScore", "tmpLevelText", "tmpWeeners"})
        EXPECT_FALSE(LayoutProbe::Overlap(drawn->rect, LayoutProbe::Find(layout, label)->rect)) << label;
    }
    Destroy(&cheer->gameObject());
    Frames(1);
  }
}

// The longest texts the game can give the bar's labels: no two of them meet, and each label's
// letters stay inside its own place.
TEST_P(PlayLayout, TheBarsLabelsNeverRunIntoEachOther) {
  ASSERT_TRUE(PlayWith(BuyableId::orange_ship));
  for (const char* weeners : {"Weeners 999999", "Weener 999999"}) {
    ui().tmpScore->SetText("Score 9999999");
    ui().tmpLevelText->SetText("Level 999");
    ui().tmpWeeners->SetText(weeners);
    std::vector<LaidOut> layout = LayoutProbe::Read();
    const char* labels[] = {"tmpScore", "tmpLevelText", "tmpWeeners"};
    for (const char* a : labels) {
      const LaidOut* e = LayoutProbe::Find(layout, a);
      ASSERT_NE(e, nullptr);
      ASSERT_TRUE(e->text.has_value()) << a;
      EXPECT_TRUE(LayoutProbe::Inside(*e->text, e->rect)) << a << " keeps its letters in its place";
      for (const char* b : labels) {
        if (a != b) {
          EXPECT_FALSE(LayoutProbe::Overlap(e->rect, LayoutProbe::Find(layout, b)->rect)) << a << " / " << b;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayLayout,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{360, 640}, ScreenSize{412, 915},
                                           ScreenSize{800, 1280}),
                         SizeName);

class PlayPanels : public PlayFixture {};

// The restart closes the game-over screen with a fade while the new countdown begins: the
// countdown stays out of sight until the screen has gone, then shows.
TEST_F(PlayPanels, TheCountdownNeverShowsThroughTheClosingGameOverScreen) {
  ASSERT_TRUE(BootToGame(GameMode::Easy));
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  Vector3 p = Ship()->transform().position();
  GameTemplates::Meteor().Instantiate(p + Vector3(0.0f, 3.0f, 0.0f), IdentityRotation())
      ->GetComponent<CustomGravity>()->gravityScale = 1.0f;
  ASSERT_TRUE(UntilState(GameState::GameOver, 60 * 3));
  Seconds(3.5);  // the game-over screen opens 2.5 s after the hit
  pm().RestartGame();
  ASSERT_TRUE(UntilState(GameState::PrepareGame, 60 * 30));
  int hiddenFrames = 0;
  for (int frame = 0; frame < 60; ++frame) {
    std::vector<LaidOut> layout = LayoutProbe::Read();
    const LaidOut* panel = LayoutProbe::Find(layout, "GameOverScreen");
    const LaidOut* count = LayoutProbe::Find(layout, "tmpCountDown");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(count, nullptr) << "the countdown runs";
    if (panel->alpha > 0.0f) {
      EXPECT_EQ(count->alpha, 0.0f) << "frame " << frame << " of the restart";
      ++hiddenFrames;
    } else if (frame > hiddenFrames + 1) {
      EXPECT_EQ(count->alpha, 1.0f) << "shown once the screen has gone";
    }
    Frames(1);
  }
  EXPECT_GT(hiddenFrames, 0) << "the screen was still fading when the countdown began";
  EXPECT_LT(hiddenFrames, 30);
}
