/*
 * Checks that the calls opening and closing the two panels play the right animation at the right
 * moment. Each call takes a delay in milliseconds and returns a task: with zero it is complete on
 * return, otherwise frames have to run first. The fixture gives each panel its own animator, so a
 * mix-up of panels would show.
 */
#include "game/gameplay/UIManagerPlay.h"

#include "engine/ui/Animator.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace engine;

class UIManagerPlayTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    ui = GameObject::Create("UIManagerPlay")->AddComponent<UIManagerPlay>();
    // Both panels get the same two states, because the menu also plays those named after the game
    // over screen.
    for (auto* field : {&ui->anmGameOverScreen, &ui->anmMenuScreen}) {
      Animator* a = GameObject::Create("panel")->AddComponent<Animator>();
      a->AddState("OpenGameOverScreen", 0.5f);
      a->AddState("CloseGameOverScreen", 0.5f);
      *field = a;
    }
  }
  UIManagerPlay* ui = nullptr;
};

TEST_F(UIManagerPlayTest, PanelsWithoutDelayPlayWithinTheCall) {
  struct Case {
    Task (UIManagerPlay::*op)(int);
    bool gameOverPanel;
    const char* state;
  } cases[] = {{&UIManagerPlay::OpenGameOverScreen, true, "OpenGameOverScreen"},
               {&UIManagerPlay::CloseGameOverScreen, true, "CloseGameOverScreen"},
               {&UIManagerPlay::OpenMenuScreen, false, "OpenGameOverScreen"},
               {&UIManagerPlay::CloseMenuScreen, false, "CloseGameOverScreen"}};
  for (const Case& c : cases) {
    Task t = (ui->*c.op)(0);
    EXPECT_TRUE(t.IsCompleted());
    Animator* panel = c.gameOverPanel ? ui->anmGameOverScreen.get() : ui->anmMenuScreen.get();
    EXPECT_EQ(panel->currentState(), c.state);
  }
}

TEST_F(UIManagerPlayTest, TheDelayRunsInRealTimeThroughAPause) {
  Time::SetTimeScale(0.0f);
  Task t = ui->OpenGameOverScreen(2500);
  // 149 frames are 2.483 s of real time; the 150th completes the 2.5 s.
  Frame(149);
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_EQ(ui->anmGameOverScreen->currentState(), "");
  Frame(1);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(ui->anmGameOverScreen->currentState(), "OpenGameOverScreen");
  EXPECT_EQ(Time::time(), 0.0f);
}

TEST_F(UIManagerPlayTest, ADelayThatEndsAfterTheSceneIsGoneDoesNothing) {
  Task t = ui->OpenMenuScreen(100);
  // Fetched before the manager is destroyed. The panel is an object of its own, so it can still be
  // read afterwards.
  Animator* panel = ui->anmMenuScreen.get();
  Destroy(&ui->gameObject());
  // Ten frames are about 167 ms, enough for the 100 ms delay to end with the manager gone.
  Frame(10);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_FALSE(t.IsFaulted());
  EXPECT_EQ(panel->currentState(), "");
}
