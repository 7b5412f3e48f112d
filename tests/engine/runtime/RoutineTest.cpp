/*
 * Checks when routines and tasks resume: at the end of a frame, in the next one, after game or
 * real seconds, on a condition, or after a child routine. A routine starts on a host component,
 * runs at once to its first wait and is then driven by Frame(). Results come back through pointers
 * to the test's locals or through the shared list order, in which the host also notes its Update
 * and LateUpdate. SetUp runs one frame and empties the list, so each test begins with a host
 * already started.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Task.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> order;

class Host : public Behaviour {
 public:
  void Update() override { order.push_back("Update"); }
  void LateUpdate() override { order.push_back("LateUpdate"); }
};

Routine EndOfFrameOnce() {
  co_await EndOfFrame();
  order.push_back("EndOfFrame");
}

// It never ends by itself, so the count tells how often it ran: once at the start and once for
// each frame it lived.
Routine CountFrames(int* n) {
  while (true) {
    ++*n;
    co_await NextFrame();
  }
}

Routine WaitGame(double s, bool* done) {
  co_await Seconds(s);
  *done = true;
}

Routine WaitReal(double s, bool* done) {
  co_await RealSeconds(s);
  *done = true;
}

Routine Child(std::vector<int>* log) {
  log->push_back(1);
  co_await NextFrame();
  log->push_back(2);
}

// Awaiting the child runs it at once to its own wait, and the parent goes on in the same frame in
// which the child ends.
Routine Parent(std::vector<int>* log) {
  log->push_back(0);
  co_await Child(log);
  log->push_back(3);
}

Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom in routine");
}

Task DelayThen(int ms, bool* done) {
  co_await Delay(ms);
  *done = true;
}

class RoutineTest : public EngineFixture {
 protected:
  Host* host = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    order.clear();
    host = GameObject::Create("host")->AddComponent<Host>();
    Frame();
    order.clear();
  }
};
}  // namespace

TEST_F(RoutineTest, EndOfFrameResumesAfterUpdateAndLateUpdate) {
  host->StartRoutine(EndOfFrameOnce());
  EXPECT_TRUE(order.empty());
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"Update", "LateUpdate", "EndOfFrame"}));
  order.clear();
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"Update", "LateUpdate"}));
}

TEST_F(RoutineTest, EndOfFrameStartedInUpdateResumesSameFrame) {
  class Starter : public Behaviour {
   public:
    void Update() override {
      order.push_back("Update");
      if (!once) StartRoutine(EndOfFrameOnce());
      once = true;
    }
    void LateUpdate() override { order.push_back("LateUpdate"); }
    bool once = false;
  };
  // The host would add its own Update and LateUpdate to the list, so it is taken out of play.
  host->gameObject().SetActive(false);
  GameObject::Create("s")->AddComponent<Starter>();
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"Update", "LateUpdate", "EndOfFrame"}));
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
  int n = 0;
  host->StartRoutine(CountFrames(&n));
  EXPECT_EQ(n, 1);
  Frame(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsGoOn) {
  bool game = false, real = false, delayed = false;
  host->StartRoutine(WaitGame(1.0, &game));
  host->StartRoutine(WaitReal(1.0, &real));
  DelayThen(1000, &delayed);
  // Set after the waits began: the scale counts as time passes, not when a wait is made.
  Time::SetTimeScale(0.0f);
  // 61 frames are about 1.02 s of real time and no game time, so the real wait and the delay end
  // while the game wait has its whole second left.
  Frame(61);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  EXPECT_TRUE(delayed);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  Time::SetTimeScale(1.0f);
  // 59 frames make about 0.98 s; the 60th completes the second, so the sum of sixty steps of 1/60
  // s must count as a full one despite rounding.
  Frame(59);
  EXPECT_FALSE(game);
  Frame(1);
  EXPECT_TRUE(game) << "exactly one game second after it began";
}

TEST_F(RoutineTest, DelayZeroContinuesWithinTheCall) {
  bool done = false;
  Task t = DelayThen(0, &done);
  EXPECT_TRUE(done);
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(RoutineTest, StopRoutineEndsIt) {
  int n = 0;
  RoutineHandle h = host->StartRoutine(CountFrames(&n));
  Frame();
  host->StopRoutine(h);
  Frame(3);
  // One count at the start and one in the single frame before the stop.
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(eng().scheduler().IsRunning(h));
  host->StopRoutine(h);  // stopping twice is harmless
}

TEST_F(RoutineTest, RoutineEndsWithItsObjectNotWithADisabledComponent) {
  int n = 0;
  host->StartRoutine(CountFrames(&n));
  host->SetEnabled(false);
  Frame();
  EXPECT_EQ(n, 2) << "disabling the component keeps its routines";
  host->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(n, 2) << "deactivating the object stops them";
  host->gameObject().SetActive(true);
  int m = 0;
  host->StartRoutine(CountFrames(&m));
  Destroy(&host->gameObject());
  Frame(3);
  // One count at the start and one in the next frame, since the destruction takes effect only
  // after routines have resumed in that frame.
  EXPECT_EQ(m, 2);
  EXPECT_EQ(eng().scheduler().Count(), 0u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsInsideItsParent) {
  std::vector<int> log;
  host->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  Frame();
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
  int n = 0;
  host->StartRoutine(Throws());
  host->StartRoutine(CountFrames(&n));
  Frame(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "boom in routine");
  // The start and two frames make three: the error in the first frame took nothing from its
  // neighbour.
  EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, UntilChecksOncePerFrame) {
  bool flag = false, done = false;
  // The flags go in as parameters, which are copied into the coroutine. Captures would live in the
  // lambda object, which is gone after this statement while the routine still waits.
  host->StartRoutine([](bool* f, bool* d) -> Routine {
    co_await Until([f] { return *f; });
    *d = true;
  }(&flag, &done));
  Frame(2);
  EXPECT_FALSE(done);
  flag = true;
  Frame();
  EXPECT_TRUE(done);
}
