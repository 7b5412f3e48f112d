// A paused application, as the platform pauses it under a full-screen advert: no game step, no
// game time, no routine or delay of the game; the platform's jobs and paused-frame hooks run.
#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
struct Counts {
  int updates = 0;
  int fixed = 0;
};

class Counter : public Behaviour {
 public:
  // Both step methods use this pointer unchecked, so SetUp sets it before the first frame runs.
  Counts* counts = nullptr;
  void Update() override { ++counts->updates; }
  void FixedUpdate() override { ++counts->fixed; }
};

// The routine writes through done when its wait ends, so the flag must still exist then; here it
// is a local of the test.
Routine WaitGame(double s, bool* done) {
  co_await Seconds(s);
  *done = true;
}
Routine WaitReal(double s, bool* done) {
  co_await RealSeconds(s);
  *done = true;
}
Task DelayThen(int ms, bool* done) {
  co_await Delay(ms);
  *done = true;
}

class ApplicationPauseTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Trace::OpenMemory();
    counter = GameObject::Create("counter")->AddComponent<Counter>();
    counter->counts = &counts;
    // One frame now lets the counter start, so the tests measure a component already in play.
    Frame();
  }
  Counts counts;
  Counter* counter = nullptr;
};
}  // namespace

TEST_F(ApplicationPauseTest, NothingOfTheGameMovesWhilePausedAndItGoesOnWhereItStopped) {
  bool game = false, real = false, delay = false, platform = false;
  // All three waits begin here, before the pause, and each asks for one second, so every played
  // frame of 1/60 s brings them on alike.
  counter->StartRoutine(WaitGame(1.0, &game));
  counter->StartRoutine(WaitReal(1.0, &real));
  DelayThen(1000, &delay);
  int pausedHooks = 0;
  eng().AddPausedFrameHook([&] { ++pausedHooks; });
  Frame(30);  // half a second of play

  Application::SetPaused(true);
  MainThreadQueue::PostAfterRealSeconds(2.0, [&] { platform = true; });
  // Read after the pause is set and with no frame in between, so the checks below can ask for
  // exact equality.
  const float t = Time::time(), unscaled = Time::unscaledTime(), rt = Time::realtimeSinceStartup();
  const int frames = Time::frameCount(), updates = counts.updates, fixed = counts.fixed;
  Frame(300);  // five seconds under the advert
  EXPECT_EQ(Time::time(), t);
  EXPECT_EQ(Time::unscaledTime(), unscaled);
  EXPECT_EQ(Time::frameCount(), frames);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(counts.updates, updates);
  EXPECT_EQ(counts.fixed, fixed);
  EXPECT_FALSE(game || real || delay) << "no wait of the game moved on";
  EXPECT_TRUE(platform) << "the platform's own timers run";
  // One call for each of the 300 paused frames and none for the 30 played before them.
  EXPECT_EQ(pausedHooks, 300);
  EXPECT_NEAR(Time::realtimeSinceStartup() - rt, 5.0, 1e-3) << "real time counts on, as on the phone";

  Application::SetPaused(false);
  Frame();
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 60.0, 1e-6) << "no jump after the resume";
  EXPECT_EQ(Time::frameCount(), frames + 1);
  EXPECT_EQ(counts.updates, updates + 1);
  // 30 + 1 + 25 = 56 frames played, about 0.93 s, so a wait that had counted any of the five
  // paused seconds would be over by now.
  Frame(25);
  EXPECT_FALSE(game || real || delay) << "each still has its last half second to go";
  // 62 frames played, about 1.03 s, just past the one second each wait asked for.
  Frame(6);
  EXPECT_TRUE(game && real && delay);
  EXPECT_EQ(pausedHooks, 300);
}

TEST_F(ApplicationPauseTest, APauseOrResumeIsTracedOnceAndTakesEffectFromTheNextFrame) {
  Trace::ClearLines();
  // Reported during a frame (the queue delivers the platform's report), the frame runs to its end.
  MainThreadQueue::Post([] {
    Application::SetPaused(true);
    Application::SetPaused(true);
  });
  // Read before the frame that delivers the posted job; the one update more shows that this frame
  // still ran the game's step.
  int updates = counts.updates;
  Frame();
  EXPECT_TRUE(Application::isPaused());
  EXPECT_EQ(counts.updates, updates + 1);
  Frame(3);
  EXPECT_EQ(counts.updates, updates + 1);
  Application::SetPaused(false);
  Application::SetPaused(false);
  std::vector<std::string> lines;
  // What stands before the ev field is cut off and other events are skipped, so two calls in a row
  // must leave a single line.
  for (auto& l : Trace::Lines()) {
    if (l.find("\"ev\":\"app\"") != std::string::npos) lines.push_back(l.substr(l.find("\"ev\"")));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{R"("ev":"app","paused":true})", R"("ev":"app","paused":false})"}));
}
