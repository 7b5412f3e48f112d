// Games recorded by the program and played back by it: the same trace, frame by frame (every
// state, text, sound, advert, store and application pause event; the real time aside), from a
// headless run or a window, advert retries included; the game-over screen keeps the last ten
// games and the best; bad files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"
#include "tests/scenario/RunProgram.h"

namespace fs = std::filesystem;

namespace {
std::string Dir() {
  // Under the build folder: two builds running one test at once keep apart.
  std::string dir = std::string(UFOCAT_BINARY_DIR) + "/test-files/replay_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string WriteScript(const std::string& dir, const std::string& text) {
  std::string path = dir + "script.txt";
  std::ofstream(path) << text;
  return path;
}

// The events a replay must give again, without the real time.
std::vector<std::string> Played(const std::string& tracePath) {
  static const std::set<std::string> kinds = {"state", "text", "sound", "ad", "store", "app", "scene", "button", "mixer"};
  std::vector<std::string> out;
  std::ifstream in(tracePath);
  std::string line;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    if (!kinds.count(j["ev"].get<std::string>())) continue;
    j.erase("rt");
    out.push_back(j.dump());
  }
  return out;
}

size_t Count(const std::vector<std::string>& events, const std::string& part) {
  size_t n = 0;
  for (const auto& e : events) n += e.find(part) != std::string::npos;
  return n;
}

size_t Adverts(const std::vector<std::string>& events, const std::string& format, const std::string& event) {
  size_t n = 0;
  for (const auto& e : events) {
    auto j = nlohmann::json::parse(e);
    n += j["ev"] == "ad" && j["format"] == format && j["event"] == event;
  }
  return n;
}

// Records a run, plays it back headless, and expects the same events; returns them.
std::vector<std::string> RecordAndReplay(const std::string& dir, const std::string& recordArgs) {
  ProgramResult rec = RunProgram(recordArgs + " --record " + dir + "game.rp --trace " + dir + "recorded.jsonl");
  EXPECT_EQ(rec.code, 0);
  ProgramResult play = RunProgram("--replay " + dir + "game.rp --trace " + dir + "played.jsonl", true);
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_NE(play.out.find("Replay played back as recorded"), std::string::npos) << play.out;
  std::vector<std::string> recorded = Played(dir + "recorded.jsonl");
  std::vector<std::string> played = Played(dir + "played.jsonl");
  EXPECT_EQ(recorded.size(), played.size());
  for (size_t i = 0; i < std::min(recorded.size(), played.size()); ++i) {
    if (recorded[i] != played[i]) {
      ADD_FAILURE() << "first difference at event " << i << ":\n  recorded " << recorded[i] << "\n  played   " << played[i];
      break;
    }
  }
  return recorded;
}
}  // namespace

TEST(ReplayProgram, EveryDifficultyPlayedByTheBotPlaysBackTheSame) {
  int seed = 1;
  for (const char* mode : {"Easy", "Medium", "Hard"}) {
    SCOPED_TRACE(mode);
    std::string dir = Dir();
    std::string script = WriteScript(dir, std::string("wait-scene MainMenu\nclick btn") + mode +
                                              "\nwait-state Play\nautoplay on\nwait 25\nautoplay off\nwait 1\nquit\n");
    auto events = RecordAndReplay(dir, "--headless --seed " + std::to_string(seed++) + " --script " + script);
    EXPECT_GT(Count(events, "\"ev\":\"sound\""), 5u) << "a game with sounds";
    EXPECT_GT(Count(events, "\"key\":\"prefs_weeners\""), 0u) << "the bot caught weeners";
  }
}

TEST(ReplayProgram, PauseRestartScoreX2AndShopPlayBackTheSame) {
  std::string dir = Dir();
  std::string script = WriteScript(dir, R"(wait-scene MainMenu
click btnShop
wait-scene Buyables
wait 0.5
click btnGetWeener
wait 1
click btnBack
wait-scene MainMenu
click btnHard
wait-state Play
click btnAdx2
wait 1
click btnPause
wait 0.5
click btnResume
autoplay on
wait 2
autoplay off
wait-state GameOver 120
wait 3
click btnRestart
wait-state PrepareGame 60
slider sldNothing 1
wait 1
quit
)");
  // The last line fails (there is no such slider): what the script did up to it still plays.
  ProgramResult rec = RunProgram("--headless --seed 5 --ads \"latency=100 length=300\" --script " + script +
                                 " --record " + dir + "game.rp --trace " + dir + "recorded.jsonl");
  EXPECT_EQ(rec.code, 1);
  ProgramResult play = RunProgram("--replay " + dir + "game.rp --trace " + dir + "played.jsonl", true);
  EXPECT_EQ(play.code, 0) << play.out;
  auto recorded = Played(dir + "recorded.jsonl");
  EXPECT_EQ(recorded, Played(dir + "played.jsonl"));
  EXPECT_EQ(Count(recorded, "\"name\":\"Buyables\""), 1u);
  EXPECT_EQ(Adverts(recorded, "rewarded", "closed"), 2u) << "250 weeners and the score x2";
  EXPECT_EQ(Count(recorded, "\"state\":\"Pause\""), 1u);
  EXPECT_EQ(Adverts(recorded, "interstitial", "closed"), 1u) << "the restart's advert";
  EXPECT_EQ(Count(recorded, "\"paused\":true"), 3u) << "the game stood still under each of them";
  EXPECT_EQ(Count(recorded, "\"state\":\"PrepareGame\""), 2u);
}

TEST(ReplayProgram, AWindowGamePlaysBackHeadlessWithTheSameScoreAndCatches) {
  std::string dir = Dir();
  std::string script = WriteScript(dir, R"(wait-scene MainMenu
click btnHard
wait-state Play
autoplay on
wait 4
autoplay off
wait-state GameOver 60
wait 3
click btnRestart
wait 2
click btnCloseAd
wait-state PrepareGame 30
wait 1
quit
)");
  // A window on SDL's offscreen driver: real time, real frame times. SDL and the display driver
  // keep allocations to the end that no leak check can tell from ours (the headless runs check).
  // The restart's interstitial is drawn and waits, the game paused under it, for its close button.
  ProgramResult rec = RunProgram("--data-dir " + dir + "data --ads length=1000 --script " + script + " --record " +
                                     dir + "game.rp --trace " + dir + "recorded.jsonl",
                                 true, "ASAN_OPTIONS=detect_leaks=0");
  if (rec.code == 2 && rec.out.find("SDL could not") != std::string::npos) GTEST_SKIP() << rec.out;
  ASSERT_EQ(rec.code, 0) << rec.out;
  ProgramResult play = RunProgram("--replay " + dir + "game.rp --trace " + dir + "played.jsonl", true);
  EXPECT_EQ(play.code, 0) << play.out;
  auto recorded = Played(dir + "recorded.jsonl");
  auto played = Played(dir + "played.jsonl");
  auto last = [](const std::vector<std::string>& events, const std::string& part) {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->find(part) != std::string::npos) return *it;
    }
    return std::string();
  };
  std::string score = last(recorded, "\"object\":\"tmpGameOverScreenScore\"");
  EXPECT_NE(score.find("Score"), std::string::npos);
  EXPECT_EQ(last(played, "\"object\":\"tmpGameOverScreenScore\""), score);
  EXPECT_EQ(Count(played, "\"key\":\"prefs_weeners\""), Count(recorded, "\"key\":\"prefs_weeners\"")) << "catches";
  EXPECT_EQ(Adverts(recorded, "interstitial", "closed"), 1u);
  EXPECT_EQ(Count(recorded, "\"ev\":\"app\""), 2u) << "paused and resumed";
  EXPECT_EQ(played, recorded);
}

TEST(ReplayProgram, AdvertLoadRetriesAndThePausesUnderAdvertsLandOnTheSameFrames) {
  std::string dir = Dir();
  // Every load fails until the script lets them fill: the retries wait 2, 4, 8 s of real time;
  // then the score x2 and the restart's interstitial pause the game.
  std::string script = WriteScript(dir, R"(wait-scene MainMenu
wait 9
ads fill=1
wait 10
click btnHard
wait-state Play
click btnAdx2
wait 1
autoplay on
wait 2
autoplay off
wait-state GameOver 120
wait 3
click btnRestart
wait-state PrepareGame 60
wait 1
quit
)");
  auto events = RecordAndReplay(dir, "--headless --seed 7 --ads \"fill=0 latency=100 length=300\" --script " + script);
  EXPECT_EQ(Adverts(events, "rewarded", "failed_to_load"), 3u);
  EXPECT_EQ(Adverts(events, "rewarded", "closed"), 1u);
  EXPECT_EQ(Adverts(events, "interstitial", "closed"), 1u);
  EXPECT_EQ(Count(events, "\"paused\":true"), 2u);
  // The retries' own lines too, frame for frame.
  auto retries = [](const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["ev"] == "log" && j["line"].get<std::string>().find(" again in ") != std::string::npos) {
        out.push_back(std::to_string(j["f"].get<int>()) + " " + j["line"].get<std::string>());
      }
    }
    return out;
  };
  auto recorded = retries(dir + "recorded.jsonl");
  EXPECT_EQ(recorded.size(), 6u) << "banner and rewarded, three times each";
  EXPECT_EQ(retries(dir + "played.jsonl"), recorded);
}

TEST(ReplayProgram, TheGameOverScreenKeepsTheLastTenGamesAndTheBest) {
  std::string dir = Dir();
  std::string data = dir + "data";
  std::string games;
  for (int i = 0; i < 7; ++i) {
    games += "wait-state GameOver 120\nwait 3\nclick btnRestart\nwait-state PrepareGame 60\n";
    if (i % 2) games += "wait-state Play\nautoplay on\nwait 2\nautoplay off\n";
  }
  std::string script = WriteScript(dir, "wait-scene MainMenu\nclick btnHard\n" + games + "quit\n");
  // Two launches: the second one's replays start from the store the first one left.
  for (int launch = 0; launch < 2; ++launch) {
    ProgramResult r = RunProgram("--headless --seed " + std::to_string(launch + 3) + " --ads \"latency=0 length=0\" --data-dir " +
                                 data + " --script " + script + " --trace " + dir + "launch" + std::to_string(launch) + ".jsonl");
    ASSERT_EQ(r.code, 0);
  }
  int bestScore = 0;
  for (int launch = 0; launch < 2; ++launch) {
    for (const auto& e : Played(dir + "launch" + std::to_string(launch) + ".jsonl")) {
      auto j = nlohmann::json::parse(e);
      if (j["ev"] == "text" && j["object"] == "tmpGameOverScreenScore") {
        bestScore = std::max(bestScore, std::stoi(j["text"].get<std::string>().substr(6)));
      }
    }
  }
  ASSERT_GT(bestScore, 0);

  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(data + "/replays")) kept.push_back(entry.path().filename().string());
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 11u);  // 14 games: the last ten and the best
  EXPECT_EQ(kept.front(), "best.ufocat-replay");
  EXPECT_EQ(kept[1], "game-000005.ufocat-replay");
  EXPECT_EQ(kept.back(), "game-000014.ufocat-replay");
  ReplayHeader best;
  std::string error;
  ASSERT_TRUE(ReplayReader::ReadHeader(ReadFileText(data + "/replays/best.ufocat-replay"), best, error)) << error;
  ASSERT_TRUE(best.kept);
  EXPECT_EQ(best.kept->score, bestScore);

  // The store is never touched by a replay; the kept games play back as they went.
  std::string store = ReadFileText(data + "/prefs.sqlite3");
  ProgramResult play = RunProgram("--replay best --data-dir " + data + " --trace " + dir + "best.jsonl", true);
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_GT(Count(Played(dir + "best.jsonl"), "\"text\":\"Score " + std::to_string(bestScore) + "\""), 0u);
  ProgramResult first = RunProgram("--replay " + data + "/replays/game-000005.ufocat-replay", true);
  EXPECT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(ReadFileText(data + "/prefs.sqlite3"), store);
}

TEST(ReplayProgram, FilesThatCannotPlayGiveTheirErrorLine) {
  std::string dir = Dir();
  ASSERT_EQ(RunProgram("--headless --max-seconds 1 --record " + dir + "good.rp").code, 0);
  std::string good = ReadFileText(dir + "good.rp");
  ASSERT_GT(good.size(), 40u);
  std::string version = good;
  version[8] = 9;
  struct Case {
    const char* name;
    std::string bytes;
    std::string line;
  };
  const Case cases[] = {
      {"truncated.rp", good.substr(0, good.size() / 2), ": it is truncated: "},
      {"version.rp", version, ": it is of format version 9; this build plays version 1"},
      {"random.rp", std::string("\x13\x37 not a replay at all \xff\xfe", 25), ": it is not a ufocat replay"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir + c.name, std::ios::binary) << c.bytes;
    ProgramResult r = RunProgram("--replay " + dir + c.name, true);
    EXPECT_EQ(r.code, 2) << c.name;
    EXPECT_NE(r.out.find("[error] replay " + dir + c.name + c.line), std::string::npos) << r.out;
  }
  ProgramResult missing = RunProgram("--replay " + dir + "none.rp", true);
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.out.find("[error] replay " + dir + "none.rp could not be read"), std::string::npos) << missing.out;

  // A replay that plays but comes out otherwise than recorded says so.
  ReplayReader reader;
  std::string error;
  ASSERT_TRUE(reader.Open(good, ReplayChecks{}, error)) << error;
  ReplayWriter writer;
  ReplayFrame frame;
  while (reader.Next(frame)) writer.Add(frame);
  ReplayHeader header = reader.header();
  header.outcome.weeners += 3;
  std::ofstream(dir + "apart.rp", std::ios::binary) << writer.File(header);
  ProgramResult apart = RunProgram("--replay " + dir + "apart.rp", true);
  EXPECT_EQ(apart.code, 1);
  EXPECT_NE(apart.out.find("[error] Replay came out apart from its recording after 60 frames: state MainMenu, "
                           "weeners 0, best score 0; recorded state MainMenu, weeners 3, best score 0"),
            std::string::npos)
      << apart.out;
}
