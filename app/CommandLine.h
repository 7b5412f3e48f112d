#pragma once
// The program's command line.
#include <optional>
#include <string>

struct Options {
  bool headless = false;
  std::string dataDir;      // empty: the platform's folder (desktop) or memory only (headless)
  unsigned long long seed = 0;
  bool seedGiven = false;
  int screenWidth = 0;      // 0: the platform's default
  int screenHeight = 0;
  int frameRate = 60;
  bool vsync = true;        // the window's swap waits for the display
  int maxFps = -1;          // window frames a second at most; -1 the display's rate, 0 no cap
  std::string scriptFile;
  std::string traceTarget;  // "-" is stdout
  std::string adsConfig;    // settings text or a file of settings
  double maxSeconds = 0.0;  // 0: no limit
  std::string recordFile;   // write a replay of the launch there
  std::string replayFile;   // play this replay ("best": the best game kept in the data folder)
  bool window = false;      // play the replay in a window
  int iconSize = 0;         // --render-icon: draw the icon this many pixels square and end
  std::string iconFile;
  bool help = false;
};

// Returns nothing and fills `error` when the arguments are bad.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string& error);
const char* UsageLine();
const char* HelpText();
