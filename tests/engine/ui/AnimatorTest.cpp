/*
 * Plays animator states frame by frame and checks where their tweens leave an element, when events
 * fire and when a state ends. A state is built with AddState, given its tweens and events, then
 * started by name with Play; the frames after that advance it by 1/60 s each at normal time scale.
 * Most callbacks append to the fixture's events list, so that list shows both the order and the
 * number of calls. The easing curves are checked on their own, without the fixture.
 */
#include <string>
#include <vector>

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {
// Holds the panel under test and the log its callbacks write to. The callbacks capture the fixture
// itself, so they may run only while the test is alive.
class AnimatorTest : public UiFixture {
 protected:
  // A game-over panel that slides up from below the screen and fades in over half a second.
  Animator* MakePanel() {
    panel = Element("GameOverScreen", {0, -1920}, {1080, 1920});
    Animator* anm = panel->AddComponent<Animator>();
    // The state is given length 0 yet lasts half a second, because it stretches to the end of its
    // latest tween: the fade waits 0.25 s and runs 0.25 s.
    anm->AddState("OpenGameOverScreen", 0.0f, [this] { events.push_back("opened"); })
        .Add(Tween::Move({0, -1920}, {0, 0}, 0.5f, Ease::OutCubic))
        .Add(Tween::Fade(0, 1, 0.25f).After(0.25f));
    // MoveBy is relative, so this lands at (0, -1920) only when the panel starts from (0, 0),
    // fully open.
    anm->AddState("CloseGameOverScreen", 0.0f, [this] { events.push_back("closed"); })
        .Add(Tween::MoveBy({0, -1920, 0}, 0.5f));
    return anm;
  }
  Vector2 PanelPosition() const { return panel->GetComponent<RectTransform>()->anchoredPosition; }
  float PanelAlpha() const { return CanvasGroup::EffectiveAlpha(*panel); }

  GameObject* panel = nullptr;
  std::vector<std::string> events;
};

// Gives an end event a component to call; destroying the whole object takes the animator that is
// running the event with it.
class RewardText : public Behaviour {
 public:
  void DestroyThis() { Destroy(&gameObject()); }
};
}  // namespace

TEST(Easing, EndsAndShapes) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::SmoothStep, Ease::OutBack}) {
    EXPECT_NEAR(ApplyEase(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ApplyEase(e, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(ApplyEase(e, 7.0f), 1.0f, 1e-6f);  // clamped
  }
  // SmoothStep is 3t^2 - 2t^3, so 0.1875 - 0.03125 at a quarter; OutCubic is 1 - (1 - t)^3, so 1 -
  // 0.125 at one half.
  EXPECT_FLOAT_EQ(ApplyEase(Ease::SmoothStep, 0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(ApplyEase(Ease::OutCubic, 0.5f), 0.875f);
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

TEST_F(AnimatorTest, StatePlaysItsTweensAndCallsItsEndEvent) {
  Animator* anm = MakePanel();
  EXPECT_FLOAT_EQ(anm->FindState("OpenGameOverScreen")->length, 0.5f);
  anm->Play("OpenGameOverScreen");
  Frame(15);  // 0.25 s
  // Half way through its time OutCubic has covered 0.875 of the way, which leaves an eighth of
  // 1920: y is -240.
  EXPECT_NEAR(PanelPosition().y, -1920.0f * 0.125f, 0.5f);
  EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);  // the fade has not begun but already holds its start
  Frame(8);
  EXPECT_GT(PanelAlpha(), 0.0f);
  EXPECT_TRUE(events.empty());
  Frame(7);  // 0.5 s
  EXPECT_EQ(PanelPosition(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
  EXPECT_FALSE(anm->playing());
  Frame(30);
  EXPECT_EQ(events.size(), 1u);  // once

  // Closing moves it from where it stands.
  anm->Play("CloseGameOverScreen");
  // Thirty frames make 0.5 s; the extra one keeps rounding in the summed frame times from leaving
  // the state just short of its end.
  Frame(31);
  EXPECT_EQ(PanelPosition(), Vector2(0, -1920));
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_EQ(anm->currentState(), "CloseGameOverScreen");
}

TEST_F(AnimatorTest, PlayedFromAClickItMovesInThatSameFrame) {
  Animator* anm = MakePanel();
  Button* btn = Element("btnPause", {0, 800}, {100, 100})->AddComponent<Button>();
  btn->AddListener([anm] { anm->Play("OpenGameOverScreen"); });
  // The canvas is 1080 x 1920 with y going up from the bottom, so a button 800 above the centre is
  // pressed at 960 + 800.
  Press({540, 1760});
  Release({540, 1760});
  EXPECT_TRUE(anm->IsPlaying("OpenGameOverScreen"));
  // The click fires in the release frame, and the state already has one frame on its clock, so
  // animators must advance after the pointer is handled.
  EXPECT_NEAR(anm->stateTime(), 1.0f / 60.0f, 1e-5f);
  EXPECT_GT(PanelPosition().y, -1920.0f);
}

TEST_F(AnimatorTest, GameTimeStopsAtTimeScaleZeroUnscaledDoesNot) {
  Animator* anm = MakePanel();
  GameObject* menu = Element("MenuScreen", {0, -1920}, {1080, 1920});
  Animator* menuAnm = menu->AddComponent<Animator>();
  // Both animators have a state of the same name; only the clock they follow differs.
  menuAnm->updateMode = AnimatorUpdateMode::UnscaledTime;
  menuAnm->AddState("OpenGameOverScreen", 0.0f, [this] { events.push_back("menu open"); })
      .Add(Tween::Move({0, -1920}, {0, 0}, 0.3f));
  Time::SetTimeScale(0.0f);
  anm->Play("OpenGameOverScreen");
  menuAnm->Play("OpenGameOverScreen");
  Frame(30);
  EXPECT_FLOAT_EQ(anm->stateTime(), 0.0f);
  EXPECT_EQ(PanelPosition(), Vector2(0, -1920));
  EXPECT_EQ(menu->GetComponent<RectTransform>()->anchoredPosition, Vector2(0, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"menu open"}));
  // The scale belongs to Time, not to one animator, so it is put back to 1. The panel then needs
  // its full 30 frames, as none of the stopped time counted.
  Time::SetTimeScale(1.0f);
  Frame(30);
  EXPECT_EQ(events, (std::vector<std::string>{"menu open", "opened"}));
}

// The reward text floats up in the world (no canvas) and its animation destroys it at the end.
TEST_F(AnimatorTest, WorldTextFloatsUpAndIsDestroyedByItsEndEvent) {
  GameObject* text = GameObject::Create("RewardText(Clone)");
  text->transform().SetLocalPosition({2, 3, 21});
  text->AddComponent<Text>()->SetText("+1");
  auto* reward = text->AddComponent<RewardText>();
  Animator* anm = text->AddComponent<Animator>();
  Ref<RewardText> ref(reward);
  // The callback holds a Ref, not the raw pointer, so it can tell whether the component still
  // exists before calling it.
  anm->AddState("Float", 1.0f, [ref] {
       if (ref) ref->DestroyThis();
     })
      .Add(Tween::MoveBy({0, 2, 0}, 1.0f))
      .Add(Tween::ScaleTo({1, 1}, {1.5f, 1.5f}, 0.5f))
      .Add(Tween::Fade(1, 0, 0.5f).After(0.5f));
  anm->Play("Float");
  Ref<GameObject> alive(text);
  Frame(30);
  ASSERT_TRUE(alive);
  // Half of the 2-unit rise is done after 0.5 s, from y 3 to 4. The scale tween takes only x and
  // y, so z keeps its 1.
  EXPECT_NEAR(text->transform().localPosition().y, 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(text->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(text->transform().localScale().z, 1.0f);
  Frame(30);
  EXPECT_FALSE(alive);
}

TEST_F(AnimatorTest, EventsAtTheirTimesAndChainedStates) {
  GameObject* go = Element("anm", {0, 0}, {10, 10});
  Animator* anm = go->AddComponent<Animator>();
  // A has no tweens, so the 0.1 s given here is its whole length. Its end event calls Play on the
  // same animator, so a state change from inside a callback has to hold and not be overwritten
  // when A finishes.
  anm->AddState("A", 0.1f, [anm] { anm->Play("B"); })
      .AddEvent(0.0f, [this] { events.push_back("a0"); })
      .AddEvent(0.05f, [this] { events.push_back("a.05"); });
  anm->AddState("B", 0.0f, [this] { events.push_back("b end"); })
      .Add(Tween::Move({0, 0}, {100, 0}, 0.1f))
      .Add(Tween::Move({100, 0}, {100, 100}, 0.1f).After(0.1f));
  anm->Play("A");
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a0"}));
  Frame(6);  // 0.1167 s: A ended and B began
  EXPECT_EQ(events, (std::vector<std::string>{"a0", "a.05"}));
  EXPECT_EQ(anm->currentState(), "B");
  Frame(6);  // B at 0.1: the first move done, the second holds on
  auto& rt = *go->GetComponent<RectTransform>();
  EXPECT_NEAR(rt.anchoredPosition.x, 100.0f, 1e-3f);
  // The second move covers 100 units in 0.1 s, about 16.7 a frame, so a limit of 20 allows it one
  // frame of progress at most.
  EXPECT_LT(rt.anchoredPosition.y, 20.0f);
  Frame(7);
  EXPECT_EQ(rt.anchoredPosition, Vector2(100, 100));
  EXPECT_EQ(events, (std::vector<std::string>{"a0", "a.05", "b end"}));
}

TEST_F(AnimatorTest, UnknownStateOrTargetIsLoggedAndChangesNothing) {
  Animator* anm = MakePanel();
  anm->Play("OpenGameOverScreen");
  anm->Play("Nope");
  EXPECT_EQ(anm->currentState(), "OpenGameOverScreen");
  ASSERT_EQ(errors.size(), 1u);
  anm->AddState("Broken", 0.2f).Add(Tween::Fade(0, 1, 0.2f).On("Missing/Child"));
  anm->Play("Broken");
  Frame(20);
  // One error is for the unknown name and one for the missing child: the 20 frames do not log it
  // again. The state still runs out after its 0.2 s.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FALSE(anm->playing());
  // An animator without states (its clips live elsewhere) plays any name.
  Animator* bare = Element("cat", {0, 0}, {1, 1})->AddComponent<Animator>();
  bare->Play("CatWave");
  EXPECT_TRUE(bare->IsPlaying("CatWave"));
}

TEST_F(AnimatorTest, InactiveAnimatorWaits) {
  Animator* anm = MakePanel();
  anm->Play("OpenGameOverScreen");
  panel->SetActive(false);
  // A full second is twice the state's length, so the end event would have fired had the clock
  // kept running.
  Frame(60);
  EXPECT_TRUE(events.empty());
  panel->SetActive(true);
  Frame(31);
  EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
}

TEST_F(AnimatorTest, LoopingStateRepeatsItsEventsAndNeverEnds) {
  GameObject* go = Element("blink", {0, 0}, {10, 10});
  Animator* anm = go->AddComponent<Animator>();
  int ends = 0;
  anm->AddState("Blink", 0.0f, [&ends] { ++ends; })
      .Add(Tween::Fade(1, 0, 0.25f))
      .AddEvent(0.1f, [this] { events.push_back("tick"); })
      .Loop();
  anm->Play("Blink");
  // The ticks fall at 0.1, 0.35, 0.6 and 0.85 s. The state's clock starts over with each round,
  // which is why it stays below 0.25.
  Frame(60);  // four rounds of 0.25 s
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(anm->playing());
  EXPECT_LT(anm->stateTime(), 0.25f);
}
