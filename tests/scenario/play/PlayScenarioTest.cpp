// The play scene as the player meets it: countdown, play, pause, a hit, a restart and the way
// back to the main menu, headless on the virtual clock.
#include <climits>
#include <cmath>
#include <set>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"
#include "game/audio/Sound.h"
#include "game/core/EncryptedPrefs.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/FollowUV.h"
#include "game/gameplay/Spawnable.h"
#include "game/gameplay/Ufo.h"
#include "tests/scenario/play/PlayFixture.h"

using namespace engine;

namespace {
// Counts what is active in the scene at this moment. The world's list can hold null entries, hence
// the pointer test, and inactive objects are left out although they still carry their tag.
int CountTagged(const std::string& tag) {
  int n = 0;
  for (GameObject* go : World::Current().objects()) {
    if (go && go->activeInHierarchy() && go->CompareTag(tag)) ++n;
  }
  return n;
}

// One frame at 60 frames a second. A wait can end only on a frame, so a measured time may be off
// by up to this much; the checks add a little more for rounding.
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

// Adds to the booted game a way to force a hit and a way to time a label from the trace. The tests
// steer by stepping frames and clicking buttons, then compare live objects with the traced events.
class PlayScene : public PlayFixture {
 protected:
  bool SoundWired() { return GameManager::Instance() && GameManager::Instance()->Sound(); }

  // A meteor dropped just above the ship: it hits within a second.
  void DropMeteorOnShip() {
    // The gravity scale is set on this one instance, so the fall takes the same time whatever the
    // difficulty or level. The ship must stay where it is: with the bot steering it could move out
    // of the way.
    Vector3 p = Ship()->transform().position();
    GameObject* m = GameTemplates::Meteor().Instantiate(p + Vector3(0.0f, 3.0f, 0.0f), IdentityRotation());
    m->GetComponent<CustomGravity>()->gravityScale = 1.0f;
  }

  // Game time at which the play-screen label first showed the text (from a time on).
  double TextTime(const std::string& object, const std::string& text, double from = 0.0) {
    for (auto& j : Events("text")) {
      // The trace is in time order, so the first match is the earliest. A start time is needed
      // where a text comes again, such as the "3" of a second countdown; the 1e-9 keeps an event
      // at exactly that time. No match gives -1, which fails the time checks.
      if (j["object"] == object && j["text"] == text && j["t"].get<double>() + 1e-9 >= from) return j["t"].get<double>();
    }
    return -1.0;
  }
};

TEST_F(PlayScene, CountdownThenPlayWithTheFirstMeteorAndWeener) {
  ASSERT_TRUE(BootToGame(GameMode::Hard));
  double began = StateTime("PrepareGame");
  // StateTime gives -1 when the state was never traced, so this stops the test before a
  // meaningless time is used below.
  ASSERT_GE(began, 0.0);
  EXPECT_EQ(TextOf("tmpCountDown"), "3");

  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  // This frame is the first frame of play: both spawners have dropped their first object.
  EXPECT_EQ(CountTagged("meteor_tag"), 1);
  EXPECT_EQ(CountTagged("weener_tag"), 1);
  EXPECT_EQ(GameObject::Find("tmpCountDown"), nullptr) << "the countdown label hides when play begins";
  // The ship has flown in during the countdown and rests, facing the camera, with a wave.
  GameObject* ship = Ship();
  EXPECT_EQ(ship->name(), "orange_ship(Clone)");
  EXPECT_LT(glm::length(ship->transform().position() - Vector3(0.0f, 1.5f, 25.0f)), 1e-5f);
  // Half a turn about y is the quaternion w = cos 90° = 0, y = sin 90° = 1. A quaternion and its
  // negative are the same rotation, so the sign of y is dropped.
  EXPECT_NEAR(std::fabs(ship->transform().rotation().y), 1.0f, 1e-6f);
  EXPECT_EQ(ship->transform().Find("cat")->gameObject().GetComponent<Animator>()->currentState(), "CatWave");

  double play = StateTime("Play");
  // Three numbers of one second each make 3.0 s from PrepareGame to Play.
  EXPECT_NEAR(play - began, 3.0, kFrame + 1e-6);
  double t3 = TextTime("tmpCountDown", "3", began), t2 = TextTime("tmpCountDown", "2", began),
         t1 = TextTime("tmpCountDown", "1", began);
  EXPECT_NEAR(t3, began, 1e-9);
  EXPECT_NEAR(t2 - t3, 1.0, kFrame + 1e-6);
  EXPECT_NEAR(t1 - t2, 1.0, kFrame + 1e-6);

  // The meteor spawned at the top of the play plane, the weener just in front of it.
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy()) continue;
    if (go->CompareTag("meteor_tag")) {
      EXPECT_FLOAT_EQ(go->transform().position().z, 25.0f);
    }
    if (go->CompareTag("weener_tag")) {
      EXPECT_FLOAT_EQ(go->transform().position().z, 24.6f);
    }
  }
}

TEST_F(PlayScene, CountdownBeepsOncePerNumber) {
  ASSERT_TRUE(BootToGame(GameMode::Hard));
  if (!SoundWired()) GTEST_SKIP() << "no sound component on the game manager yet";
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  auto beeps = EventsWhere("sound", "id", "SFXCountDown");
  ASSERT_EQ(beeps.size(), 3u);
  EXPECT_NEAR(beeps[1]["t"].get<double>() - beeps[0]["t"].get<double>(), 1.0, kFrame + 1e-6);
  EXPECT_NEAR(beeps[2]["t"].get<double>() - beeps[1]["t"].get<double>(), 1.0, kFrame + 1e-6);
  auto ambience = EventsWhere("sound", "id", "AMBGameSound");
  ASSERT_EQ(ambience.size(), 1u);
  // The ambience must start in the very frame play begins, so the tolerance covers rounding and
  // not a whole frame.
  EXPECT_NEAR(ambience[0]["t"].get<double>(), StateTime("Play"), 1e-9);
}

TEST_F(PlayScene, ScoreTenStepsASecondAndALevelEveryTwoSecondsOnHard) {
  Options o;
  o.seed = 3;
  o.seedGiven = true;
  ASSERT_TRUE(BootToGame(GameMode::Hard, o));
  Autoplay::SetEnabled(true);  // keeps the ship alive
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  double play = StateTime("Play");
  // This is 363 frames. The three frames past six seconds let the level rise and the clock tick
  // due at six seconds happen before they are checked.
  Seconds(6.05);
  ASSERT_EQ(GameManager::gameState, GameState::Play);

  // Every score step after play began: 5 x level points, 0.1 s apart.
  std::vector<std::pair<double, long>> steps;
  for (auto& j : Events("text")) {
    if (j["object"] != "tmpScore") continue;
    double t = j["t"].get<double>();
    // Drops the texts set before play, such as the zero score, which are not steps of the score
    // clock.
    if (t + 1e-9 < play) continue;
    // The first six characters are "Score " with its space; the number follows.
    steps.emplace_back(t, std::stol(j["text"].get<std::string>().substr(6)));
  }
  ASSERT_GE(steps.size(), 60u);
  EXPECT_NEAR(steps[0].first, play, 1e-9) << "the first step comes in the first frame of play";
  EXPECT_EQ(steps[0].second, 5);
  for (size_t i = 1; i < 60; ++i) {
    EXPECT_NEAR(steps[i].first - steps[i - 1].first, 0.1, 1e-6) << i;
    // Works out the level from the time of the step. Step 19 at 1.9 s is still level 1 and adds 5;
    // step 20 at 2.0 s is level 2 and adds 10, so the level must rise before the score steps when
    // both fall in one frame. The 1e-6 keeps a time a hair under 2.0 from being cut down to level
    // 1.
    long level = 1 + static_cast<long>((steps[i].first - play + 1e-6) / 2.0);
    EXPECT_EQ(steps[i].second - steps[i - 1].second, 5 * level) << "step " << i;
  }
  for (int level = 2; level <= 4; ++level) {
    double t = TextTime("tmpLevelText", "Level " + std::to_string(level));
    EXPECT_NEAR(t - play, 2.0 * (level - 1), kFrame + 1e-6) << level;
  }
  EXPECT_EQ(pm().level, 4);
  EXPECT_EQ(pm().gameRunningInSeconds, 6);
}

TEST_F(PlayScene, MeteorHitRunsTheGameOverSequenceAndOpensTheScreenInRealTime) {
  ASSERT_TRUE(BootToGame(GameMode::Hard));
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  Seconds(0.5);
  Vector3 shipAtHit = Ship()->transform().position();  // nobody steers: it rests there
  DropMeteorOnShip();
  ASSERT_TRUE(UntilState(GameState::GameOver, 120));
  // UntilState tests the state before it steps again, so the frame counter still names the frame
  // of the hit. Another frame run before this line would make the filter below pick the wrong
  // events.
  int hitFrame = Time::frameCount();
  double hitReal = Time::realtimeAsDouble();
  // Game time crawls from here on; the screen still opens 2.5 s of real time after the hit.
  Time::SetTimeScale(0.25f);

  // Everything that happens in the frame of the hit, in its order.
  std::vector<std::string> order;
  for (auto& j : Events()) {
    if (j["f"].get<int>() != hitFrame) continue;
    std::string ev = j["ev"];
    if (ev == "state") order.push_back("state " + j["state"].get<std::string>());
    if (ev == "sound") order.push_back("sound " + j["id"].get<std::string>());
    if (ev == "text") order.push_back(j["object"].get<std::string>() + " " + j["text"].get<std::string>());
    if (ev == "store" && j["key"] == "top_scores") order.push_back("store top_scores");
  }
  std::vector<std::string> labels;
  for (auto& s : order) {
    // Keeps the object names alone: "tmpLevel Level 1" becomes "tmpLevel". Their order can then be
    // compared without knowing the values.
    if (s.rfind("tmp", 0) == 0) labels.push_back(s.substr(0, s.find(' ')));
  }
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), "state GameOver");
  EXPECT_EQ(labels, (std::vector<std::string>{"tmpGameOverScreenScore", "tmpLevel", "tmpMeteorsPassed"}));
  if (SoundWired()) {
    ASSERT_GE(order.size(), 3u);
    // The two sounds must follow the state change directly, with no label or stored score between
    // them.
    EXPECT_EQ(order[1], "sound AMBMainMenuSound");
    EXPECT_EQ(order[2], "sound SFXExplosion");
  }
  auto stored = std::find(order.begin(), order.end(), "store top_scores");
  auto lastLabel = std::find(order.begin(), order.end(), "tmpMeteorsPassed Meteors 0");
  ASSERT_NE(stored, order.end()) << "the best results are stored";
  // If the label was never set, lastLabel is the end of the list and the difference is negative,
  // so this fails then too.
  EXPECT_GT(stored - lastLabel, 0) << "after the game-over labels";
  EXPECT_EQ(TextOf("tmpGameOverScreenScore"), "Score " + WholeNumberText(pm().score));

  // The explosion stands where the ship was hit; the ship flies off; nothing falls any more.
  GameObject* explosion = GameObject::Find("Explosion(Clone)");
  ASSERT_NE(explosion, nullptr);
  EXPECT_LT(glm::length(explosion->transform().position() - shipAtHit), 1e-4f);
  Frames(1);
  EXPECT_EQ(CountTagged("meteor_tag"), 0);
  EXPECT_EQ(CountTagged("weener_tag"), 0);
  EXPECT_FLOAT_EQ(pm().starsFront->GetComponent<FollowUV>()->speedFrontStars, 0.01f);
  EXPECT_FLOAT_EQ(pm().starsBack->GetComponent<FollowUV>()->speedBackStars, 0.01f);
  int seconds = pm().gameRunningInSeconds;

  Animator* screen = ui().anmGameOverScreen.get();
  ASSERT_TRUE(FramesUntil([&] { return screen->currentState() == "OpenGameOverScreen"; }, 60 * 5));
  // A wait counted in game time would need 2.5 / 0.25 = 10 s of real time and would run past the
  // five seconds allowed above.
  EXPECT_NEAR(Time::realtimeAsDouble() - hitReal, 2.5, kFrame + 1e-6);
  // At a quarter of the speed, 2.5 s of real time is about 0.63 s of game time, well under the one
  // second allowed.
  EXPECT_LT(Time::timeAsDouble(), StateTime("GameOver") + 1.0) << "game time ran slower";
  // The ship has landed at the end of its flight and no clock went on.
  Vector3 rest = Ship()->transform().position();
  EXPECT_LT(glm::length(rest - Vector3(0.0f, 6.3f, 3.7f)), 1e-4f);
  EXPECT_EQ(pm().gameRunningInSeconds, seconds);
  // Counted again after the long wait, so a spawner that was still running would show here even if
  // the first count was zero.
  EXPECT_EQ(CountTagged("meteor_tag"), 0);
}

TEST_F(PlayScene, RestartStartsASecondGameFromTheResetPose) {
  ASSERT_TRUE(BootToGame(GameMode::Hard));
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  // On Hard the level rises every two seconds, so this game ends at level 2 or higher. "Level 1"
  // in the second game is then a real reset and not a value left over.
  Seconds(2.2);  // one level rise
  DropMeteorOnShip();
  ASSERT_TRUE(UntilState(GameState::GameOver, 120));
  // The screen opens 2.5 s after the hit; the extra tenth puts the click on its restart button
  // safely after that.
  Seconds(2.6);
  ASSERT_EQ(ui().anmGameOverScreen->currentState(), "OpenGameOverScreen");

  Click("btnRestart");
  // Adverts are on: the interstitial plays its five seconds, then the new game begins.
  ASSERT_TRUE(UntilState(GameState::PrepareGame, 60 * 10)) << "the countdown of the second game begins";
  EXPECT_EQ(EventsWhere("log", "line", "Is Ad Loadet True").size(), 1u);
  EXPECT_EQ(EventsWhere("state", "state", "GameReady").size(), 2u);
  EXPECT_EQ(ui().anmGameOverScreen->currentState(), "CloseGameOverScreen");
  GameObject* ship = Ship();
  EXPECT_LT(glm::length(ship->transform().position() - Vector3(0.0f, 0.0f, 25.0f)), 1e-5f);
  // A w of 1, with either sign, means no rotation at all: the ship is back to facing as it did
  // before the first countdown turned it.
  EXPECT_NEAR(std::fabs(ship->transform().rotation().w), 1.0f, 1e-6f);
  EXPECT_EQ(TextOf("tmpScore"), "Score 0");
  EXPECT_EQ(TextOf("tmpLevelText"), "Level 1");
  EXPECT_EQ(TextOf("tmpCountDown"), "3");
  EXPECT_TRUE(ui().btnAdx2->interactable());
  EXPECT_EQ(pm().level, 1);
  EXPECT_EQ(pm().score, 0.0f);

  // After a second the ship turns toward 180 degrees about y, the fly-in is not repeated.
  Seconds(0.9);
  EXPECT_NEAR(std::fabs(ship->transform().rotation().w), 1.0f, 1e-6f);
  Seconds(1.0);
  // w is the cosine of half the angle, so a value below 0.99 means the ship has turned by more
  // than about 16 degrees. By now 1.9 s of the countdown have gone, and the turn is under way but
  // need not be finished.
  EXPECT_LT(std::fabs(ship->transform().rotation().w), 0.99f);
  EXPECT_LT(glm::length(ship->transform().position() - Vector3(0.0f, 0.0f, 25.0f)), 1e-5f);

  ASSERT_TRUE(UntilState(GameState::Play, 60 * 2));
  EXPECT_EQ(CountTagged("meteor_tag"), 1);
  // The first score step falls in the first frame of play and adds 5 at level 1, so a score
  // carried over from the first game would show here.
  EXPECT_EQ(TextOf("tmpScore"), "Score 5");
}

TEST_F(PlayScene, PauseFreezesClockScoreAndSpawners) {
  Options o;
  o.seed = 5;
  o.seedGiven = true;
  ASSERT_TRUE(BootToGame(GameMode::Hard, o));
  Autoplay::SetEnabled(true);
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  // Pausing half a second after a tick keeps both this moment and the later check away from a
  // second's edge, so a frame more or less cannot change the whole seconds compared.
  Seconds(2.5);
  Click("btnPause");
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(ui().anmMenuScreen->currentState(), "OpenGameOverScreen") << "opened within the click";
  EXPECT_EQ(TextOf("tmpCurrentScore"), "Score " + WholeNumberText(pm().score));

  float score = pm().score;
  int seconds = pm().gameRunningInSeconds, level = pm().level;
  // Holds how often Play has been entered so far, not a number of objects. The resume must add
  // exactly one.
  size_t spawned = EventsWhere("state", "state", "Play").size();
  int objects = CountTagged("meteor_tag") + CountTagged("weener_tag");
  std::vector<Vector3> where;
  for (GameObject* go : World::Current().objects()) {
    if (go && go->CompareTag("meteor_tag")) where.push_back(go->transform().position());
  }
  // Runs 300 frames with the time scale at 0: frames go by but game time does not, so anything
  // that counts frames instead of time would give itself away.
  Seconds(5);
  EXPECT_EQ(pm().score, score);
  EXPECT_EQ(pm().gameRunningInSeconds, seconds);
  EXPECT_EQ(pm().level, level);
  EXPECT_EQ(CountTagged("meteor_tag") + CountTagged("weener_tag"), objects);
  size_t i = 0;
  for (GameObject* go : World::Current().objects()) {
    if (go && go->CompareTag("meteor_tag") && i < where.size()) {
      // Both walks use the same filter and the list keeps its order while nothing spawns, so the
      // n-th meteor here is the n-th one noted. The match is exact because a paused meteor must
      // not move at all.
      EXPECT_EQ(go->transform().position(), where[i++]);
    }
  }

  Click("btnResume");
  EXPECT_EQ(GameManager::gameState, GameState::Play);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(ui().anmMenuScreen->currentState(), "CloseGameOverScreen");
  Seconds(2);
  EXPECT_GT(pm().score, score);
  EXPECT_EQ(pm().gameRunningInSeconds, seconds + 2);
  EXPECT_EQ(EventsWhere("state", "state", "Play").size(), spawned + 1);
}

TEST_F(PlayScene, APauseInTheFrameAWaitEndsStopsNothing) {
  Options o;
  o.seed = 7;
  o.seedGiven = true;
  ASSERT_TRUE(BootToGame(GameMode::Hard, o));
  Autoplay::SetEnabled(true);
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  // Pause at the UI step of every frame for 2.5 s of play, resume between frames: every wait of
  // the stopwatch, the score and both spawners ends in a paused frame.
  bool pauseNow = false;
  // The hook stays installed after the loop and refers to the local flag. The flag must therefore
  // be false whenever a later frame runs, or the long run below would pause again.
  app().engine().AddUiEventsHook([&] {
    if (pauseNow) Click("btnPause");
  });
  for (int i = 0; i < 150; ++i) {
    pauseNow = true;
    app().Frame();
    pauseNow = false;
    ASSERT_EQ(GameManager::gameState, GameState::Pause);
    // Clicked between frames, so the next frame starts in Play and is paused again part of the way
    // through.
    Click("btnResume");
  }
  int level = pm().level;
  float score = pm().score;
  // Every object that falls from now on, by its identity.
  std::set<std::pair<uint32_t, uint32_t>> meteors, weeners;
  // The condition is used as a callback for every frame and never comes true, so the full twelve
  // seconds run. A falling object is met in many frames; the set counts it once.
  FramesUntil([&] {
    for (GameObject* go : World::Current().objects()) {
      if (!go) continue;
      if (go->CompareTag("meteor_tag")) meteors.insert({go->slot(), go->generation()});
      if (go->CompareTag("weener_tag")) weeners.insert({go->slot(), go->generation()});
    }
    return false;
  }, 60 * 12);
  EXPECT_EQ(GameManager::gameState, GameState::Play);
  // Twelve seconds at two seconds a level give about six rises. Asking for five leaves room for
  // one cut off at either end.
  EXPECT_GE(pm().level, level + 5) << "the stopwatch goes on";
  EXPECT_GT(pm().score, score) << "the score goes on";
  EXPECT_GE(meteors.size(), 4u) << "the meteor spawner goes on";
  EXPECT_GE(weeners.size(), 2u) << "the weener spawner goes on";
}

TEST_F(PlayScene, MainMenuFromTheGameOverScreen) {
  ASSERT_TRUE(BootToGame(GameMode::Medium));
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  DropMeteorOnShip();
  ASSERT_TRUE(UntilState(GameState::GameOver, 120));
  Seconds(2.6);
  Click("btnMainMenu");
  ASSERT_TRUE(FramesUntil([] { return SceneManager::Current().activeSceneName() == "MainMenu"; }, 60 * 10));
  EXPECT_EQ(GameManager::gameState, GameState::GameOver) << "leaving does not touch the state";
  EXPECT_EQ(Time::timeScale(), 1.0f);
  if (SoundWired()) {
    EXPECT_FALSE(EventsWhere("sound", "id", "AMBMainMenuSound").empty());
  }
}

TEST_F(PlayScene, MainMenuFromThePauseSetsTheTimeScaleBackFirst) {
  Options o;
  o.seed = 2;
  o.seedGiven = true;
  ASSERT_TRUE(BootToGame(GameMode::Easy, o));
  Autoplay::SetEnabled(true);
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  Seconds(1);
  Click("btnPause");
  ASSERT_EQ(Time::timeScale(), 0.0f);
  Click("btnMainMenuFromPause");
  ASSERT_TRUE(FramesUntil([] { return SceneManager::Current().activeSceneName() == "MainMenu"; }, 60 * 10));
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  auto scales = Events("timescale");
  ASSERT_FALSE(scales.empty());
  auto scenes = EventsWhere("scene", "name", "MainMenu");
  // One entry comes from the boot and one from leaving the game. With both present, the last entry
  // is surely the load that the click asked for.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scales.back()["value"].get<double>(), 1.0);
  // The last change of the time scale must come in an earlier frame than the new scene, or the
  // main menu would start with its time standing still.
  EXPECT_LT(scales.back()["f"].get<int>(), scenes.back()["f"].get<int>()) << "before the load";
}

TEST_F(PlayScene, CaughtWeenersAreStoredAtOnceAndCheered) {
  Options o;
  o.seed = 4;
  o.seedGiven = true;
  ASSERT_TRUE(BootToGame(GameMode::Easy, o));
  EXPECT_EQ(TextOf("tmpWeeners"), "Weeners 0");
  Autoplay::SetEnabled(true);
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  int cheers = 0;
  std::set<std::pair<uint32_t, uint32_t>> seen;
  FramesUntil([&] {
    for (GameObject* go : World::Current().objects()) {
      // insert reports true only the first time an object is seen, so a cheer that stays up for
      // many frames is counted once.
      if (go && go->name() == "RewardText(Clone)" && seen.insert({go->slot(), go->generation()}).second) ++cheers;
    }
    return false;
  }, 60 * 30);
  ASSERT_EQ(GameManager::gameState, GameState::Play);
  int balance = GameManager::Instance()->Weeners();
  ASSERT_GT(balance, 0) << "the bot chases weeners";
  // The balance began at zero, as the label showed, so it equals the number of catches. Cheers,
  // stores and sounds can each be compared with it.
  EXPECT_EQ(cheers, balance);
  EXPECT_EQ(static_cast<int>(EventsWhere("store", "key", "prefs_weeners").size()), balance) << "stored at every catch";
  // A catch writes "Weener" whatever the number, while the start of the scene writes "Weeners".
  // The label is thus also proof that a catch wrote it.
  EXPECT_EQ(TextOf("tmpWeeners"), "Weener " + std::to_string(balance));
  if (SoundWired()) {
    auto sucks = EventsWhere("sound", "id", "SFXSuckWeener");
    EXPECT_EQ(static_cast<int>(sucks.size()), balance);
    for (auto& j : sucks) {
      EXPECT_GE(j["pitch"].get<double>(), 0.8);
      EXPECT_LE(j["pitch"].get<double>(), 1.8);
    }
  }
}

TEST_F(PlayScene, CatchesAtTheTopOfTheBalanceKeepItThere) {
  Options o;
  o.seed = 4;
  o.seedGiven = true;
  ASSERT_TRUE(BootToGame(GameMode::Easy, o));
  // The first catch brings the balance to INT_MAX. A plain addition at the next one would
  // overflow, so the run goes on past that point.
  GameManager::Instance()->SetWeeners(INT_MAX - 1);
  Autoplay::SetEnabled(true);
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  ASSERT_TRUE(FramesUntil([&] { return EventsWhere("store", "key", "prefs_weeners").size() >= 3; }, 60 * 60))
      << "the bot catches three weeners";
  EXPECT_EQ(GameManager::Instance()->Weeners(), INT_MAX);
  // Reads the stored value as well, since the cap has to hold in what the next launch loads and
  // not just in memory.
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", 0), INT_MAX);
  EXPECT_EQ(TextOf("tmpWeeners"), "Weener 2147483647");
}

TEST_F(PlayScene, EndingFromTheMenuScreenExplodesLikeAHitAndRoundsTheScore) {
  Options o;
  o.seed = 6;
  o.seedGiven = true;
  ASSERT_TRUE(BootToGame(GameMode::Hard, o));
  Autoplay::SetEnabled(true);
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  Seconds(1);
  Click("btnPause");
  // Changed while the game is paused, so no score step can alter it before the click that ends the
  // game.
  pm().score = 41.5f;  // possible only with a fractional scale
  Click("btnRestartFromMenu");
  EXPECT_EQ(GameManager::gameState, GameState::GameOver);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(ui().anmMenuScreen->currentState(), "CloseGameOverScreen");
  EXPECT_NE(GameObject::Find("Explosion(Clone)"), nullptr) << "the dummy meteor's explosion";
  EXPECT_EQ(TextOf("tmpGameOverScreenScore"), "Score 42");
  ASSERT_NE(GameManager::Instance()->TopScores(), nullptr);
  // The label rounds 41.5 up to 42, while the stored best result drops the fraction and keeps 41.
  // The two are meant to differ by one here.
  EXPECT_EQ(GameManager::Instance()->TopScores()->Score, 41);
  Seconds(2.55);
  EXPECT_EQ(ui().anmGameOverScreen->currentState(), "OpenGameOverScreen");
  // The next game starts from the game-over screen; pause is refused until it plays.
  Click("btnPause");
  EXPECT_EQ(GameManager::gameState, GameState::GameOver);
}

TEST_F(PlayScene, TheChosenModelFliesAndTheScenesOwnShipStandsInWhenItIsMissing) {
  struct Case {
    const char* what;
    BuyableId chosen;
    bool dropFromCatalogue;
    bool debug;
    const char* ship;
    bool error;
  } cases[] = {
      {"bought and chosen", BuyableId::watermelon_ship, false, false, "watermelon_ship(Clone)", false},
      {"missing from the catalogue", BuyableId::banana_ship, true, false, "orange_ship(Clone)", true},
      {"a debug build flies the scene's own", BuyableId::banana_ship, false, true, "orange_ship(Clone)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case a fresh app and trace. The log search below depends on it: the third case
    // expects no error right after the second has logged one.
    TearDown();
    SetUp();
    ReleaseManager::Debug = c.debug;
    // Boots by hand instead of through BootToGame, because the catalogue and the chosen ship must
    // be set after the main menu is up and before "Game" loads.
    ASSERT_TRUE(Start(""));
    ASSERT_TRUE(FramesUntil([] { return SceneManager::Current().activeSceneName() == "MainMenu"; }, 600));
    Frames(2);
    GameManager* gm = GameManager::Instance();
    gm->buyables = GameTemplates::ShipCatalogue();
    // Takes away the last entry, so the case holds only while banana_ship, the ship it chooses,
    // stands last in the catalogue.
    if (c.dropFromCatalogue) gm->buyables.pop_back();
    gm->GameSettings().ChoosenUfo = c.chosen;
    SceneManager::Current().LoadSceneAsync("Game");
    ASSERT_TRUE(FramesUntil([] { return SceneManager::Current().activeSceneName() == "Game"; }, 10));
    Frames(2);
    ASSERT_NE(Ship(), nullptr);
    EXPECT_EQ(Ship()->name(), c.ship);
    int ships = 0;
    for (GameObject* go : World::Current().objects()) {
      // Counts active ships of any name, so a scene's own ship left flying beside the chosen one
      // would be found.
      if (go && go->activeInHierarchy() && go->GetComponent<Ufo>()) ++ships;
    }
    EXPECT_EQ(ships, 1) << "one ship in the scene";
    // The star layers must follow the ship that really flies. Had they kept the scene's own ship
    // after it was replaced, the background would no longer move with the player.
    EXPECT_EQ(pm().starsFront->GetComponent<FollowUV>()->followed(), Ship());
    EXPECT_EQ(pm().starsBack->GetComponent<FollowUV>()->followed(), Ship());
    bool logged = false;
    for (auto& j : Events("log")) {
      if (j["level"] == "error" && j["line"].get<std::string>().find("catalogue has no ship") != std::string::npos) logged = true;
    }
    EXPECT_EQ(logged, c.error);
    EXPECT_TRUE(UntilState(GameState::Play, 60 * 4)) << "the game is playable";
    // The flag is static and outlives the app, so it is put back for the cases and tests that run
    // after this one.
    ReleaseManager::Debug = false;
  }
}

TEST_F(PlayScene, MissingSoundsAndAMissingWeenerDescriptionLeaveTheGamePlayable) {
  Options o;
  o.seed = 8;
  o.seedGiven = true;
  ASSERT_TRUE(BootToGame(GameMode::Hard, o));
  if (!SoundWired()) GTEST_SKIP() << "no sound component on the game manager yet";
  // No sound has a record any more, and nothing describes a weener.
  GameManager::Instance()->Sound()->playables.clear();
  // Removes the last description, which is the weener's: no weener may fall for the rest of the
  // game, while meteors go on.
  pm().ObjectsToSpawn.pop_back();
  Autoplay::SetEnabled(true);
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5)) << "the countdown goes on without its beeps";
  Seconds(6);
  EXPECT_EQ(GameManager::gameState, GameState::Play);
  // Six seconds on Hard are three rises from level 1, so neither the missing sounds nor the
  // missing weener has stopped the clock.
  EXPECT_EQ(pm().level, 4);
  EXPECT_EQ(CountTagged("weener_tag"), 0);
  int errors = 0;
  for (auto& j : Events("log")) {
    if (j["level"] == "error" && j["line"].get<std::string>().find("Playable") != std::string::npos) ++errors;
  }
  // The countdown shows 3, 2 and 1 and tries a beep for each, which makes at least three errors;
  // other sounds may add more.
  EXPECT_GE(errors, 3) << "each beep that could not play is logged";
  DropMeteorOnShip();
  // No frame runs between the drop and this line, so the bot gets no chance to steer the ship away
  // from the meteor.
  Autoplay::SetEnabled(false);
  ASSERT_TRUE(UntilState(GameState::GameOver, 120));
  Seconds(2.6);
  EXPECT_EQ(ui().anmGameOverScreen->currentState(), "OpenGameOverScreen") << "the whole sequence ran";
}
