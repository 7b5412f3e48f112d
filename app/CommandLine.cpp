/*
 * Turns the argument list into an Options value, or into nothing and an error text at the first
 * bad argument. ParseCommandLine walks the arguments once, checking each value as it is read with
 * ParseInt or ParseDouble, and then checks the options that depend on each other. The usage and
 * help texts are fixed strings kept beside the parser, so a new option or a changed limit has to
 * be entered in them by hand.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/AppIcon.h"

namespace {
// The whole string must be a number: "12x", " 12", "+12" and values too large for long long are
// refused, while "-12" passes, so callers check the range themselves.
bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it can't use, so the end is compared with the string's. It
  // also reads "inf" and "nan" and turns "1e999" into infinity, which isfinite refuses.
  return end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

const char* UsageLine() {
  // The same options as in the help text, on one line; both must follow the parser below.
  return "usage: ufocat [--headless] [--data-dir DIR] [--seed N] [--screen WxH] [--frame-rate N] "
         "[--vsync on|off] [--max-fps N] [--script FILE] [--trace FILE|-] [--ads CONFIG] [--max-seconds S] "
         "[--record FILE] [--replay FILE|best [--window]] [--render-icon SIZE FILE] [--help]";
}

const char* HelpText() {
  return "ufocat: a cat flies a UFO through the stars.\n"
         "  --headless        run without window, sound or GPU, on a virtual clock\n"
         "  --data-dir DIR    keep the saved game in DIR\n"
         "  --seed N          seed the game's random numbers\n"
         "  --screen WxH      screen size in pixels (desktop 540x960, headless 1080x1920)\n"
         "  --frame-rate N    headless frames per virtual second (60)\n"
         "  --vsync on|off    the window waits for the display at each frame (on)\n"
         "  --max-fps N       window frames a second at most (the display's rate; 0: no cap)\n"
         "  --script FILE     drive the game with a script\n"
         "  --trace FILE|-    write the trace as JSON lines (- for stdout)\n"
         "  --ads CONFIG      advert sandbox settings, or @FILE to read them from FILE\n"
         "  --max-seconds S   end the run after S seconds of the clock in use\n"
         "  --record FILE     write a replay of the launch to FILE when it ends\n"
         "  --replay FILE|best\n"
         "                    play a replay back, headless, from a store made from it; \"best\"\n"
         "                    plays the best game kept in the data folder\n"
         "  --window          with --replay: play it in a window, at the recorded frame times\n"
         "  --render-icon SIZE FILE\n"
         "                    draw the game's icon, SIZE pixels square (16 to 1024), as a PNG\n"
         "                    in FILE, and end (needs no display)\n"
         "\n"
         "Advert sandbox settings (--ads, the script's ads command), NAME=VALUE words:\n"
         "  init=ok|never|delay:MS      the service starts at once (ok), never, or after MS ms\n"
         "  fill=P                      share 0 to 1 of the loads of every format that are filled (1)\n"
         "  fill.banner=P, fill.interstitial=P, fill.rewarded=P   the same for one format\n"
         "  latency=MS                  milliseconds from a load to its report, 0 or more (500)\n"
         "  fail_show=P                 share 0 to 1 of the shows of full-screen adverts that fail (0)\n"
         "  player=watch|close_early    headless, the player watches a full-screen advert to its end\n"
         "                              or closes it at half its length, before the reward (watch)\n"
         "  length=MS                   milliseconds a full-screen advert runs, 0 or more (5000)\n"
         "  appservices=available|NAME  the app services' dependency check result, a status name\n"
         "                              such as UnavailableMissing (available)\n"
         "  appservices.delay=MS        milliseconds until that check reports (0)\n"
         "The game is paused under a full-screen advert, from its opened report to its closed one.\n";
}

// Starts from the defaults in Options and overwrites them as arguments come, so when an option is
// repeated the last one wins: "--seed 1 --seed 2" gives 2.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i past it, so the loop doesn't read it as an option. It is
    // taken whatever it looks like: "--script --headless" names a script file "--headless". An
    // empty argument counts as a value, so options that can't use one test for it themselves.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad argument after --help still makes the whole line fail.
      o.help = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      long long n;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 0) {
        error = "--seed needs a whole number, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned long long>(n);
      // Tells "--seed 0" from no seed at all, which the number alone can't; the replay check below
      // needs it.
      o.seedGiven = true;
    } else if (a == "--screen") {
      if (!value(v)) return std::nullopt;
      // Split at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for
      // the height, which ParseInt refuses.
      auto x = v.find('x');
      long long w = 0, h = 0;
      // The missing x is tested first, since the substr calls rely on its position. The limits
      // come before the casts to int, so nothing is cut off there.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384) {
        error = "--screen needs WxH, such as 540x960, not '" + v + "'";
        return std::nullopt;
      }
      o.screenWidth = static_cast<int>(w);
      o.screenHeight = static_cast<int>(h);
    } else if (a == "--frame-rate") {
      long long n;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < 1 || n > 1000) {
        error = "--frame-rate needs a whole number from 1 to 1000, not '" + v + "'";
        return std::nullopt;
      }
      o.frameRate = static_cast<int>(n);
    } else if (a == "--vsync") {
      if (!value(v)) return std::nullopt;
      if (v != "on" && v != "off") {
        error = "--vsync needs on or off, not '" + v + "'";
        return std::nullopt;
      }
      o.vsync = v == "on";
    } else if (a == "--max-fps") {
      long long n;
      if (!value(v)) return std::nullopt;
      // 0 is let in as "no cap", but -1 is not: it remains the mark of an option that was not
      // given.
      if (!ParseInt(v, n) || n < 0 || n > 1000) {
        error = "--max-fps needs a whole number from 0 (no cap) to 1000, not '" + v + "'";
        return std::nullopt;
      }
      o.maxFps = static_cast<int>(n);
    } else if (a == "--script") {
      if (!value(o.scriptFile)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.traceTarget)) return std::nullopt;
    } else if (a == "--ads") {
      if (!value(o.adsConfig)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
      if (o.recordFile.empty()) {
        error = "--record needs a file";
        return std::nullopt;
      }
    } else if (a == "--replay") {
      if (!value(o.replayFile)) return std::nullopt;
      if (o.replayFile.empty()) {
        error = "--replay needs a file";
        return std::nullopt;
      }
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--max-seconds") {
      if (!value(v)) return std::nullopt;
      // Fractions such as 0.5 are fine. 0 is refused although it is the default, where it means no
      // limit; to have none, the option is left out.
      if (!ParseDouble(v, o.maxSeconds) || o.maxSeconds <= 0) {
        error = "--max-seconds needs a positive number, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--render-icon") {
      long long n;
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, n) || n < AppIcon::kMinSize || n > AppIcon::kMaxSize) {
        error = "--render-icon needs a size from 16 to 1024 pixels, not '" + v + "'";
        return std::nullopt;
      }
      // The second value of the same option, so i moves on by two in all: SIZE, then FILE.
      if (!value(o.iconFile)) return std::nullopt;
      if (o.iconFile.empty()) {
        error = "--render-icon needs a file";
        return std::nullopt;
      }
      o.iconSize = static_cast<int>(n);
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  // Checked after the loop, so the order of the arguments doesn't matter: "--window --replay FILE"
  // is as good as the other way round.
  if (o.window && o.replayFile.empty()) {
    error = "--window goes with --replay";
    return std::nullopt;
  }
  if (!o.replayFile.empty()) {
    // The replay brings its own start; the driver's input is in it.
    const char* clash = o.window && o.headless  ? "--headless with --window"
                        : !o.scriptFile.empty() ? "--script"
                        : !o.recordFile.empty() ? "--record"
                        : o.seedGiven           ? "--seed"
                        : !o.adsConfig.empty()  ? "--ads"
                        : o.screenWidth > 0     ? "--screen"
                        : o.frameRate != 60     ? "--frame-rate"
                                                : nullptr;
    // Names the first clash in the order above, even when there are several. The screen counts as
    // given when its width is above 0, as the parser accepts none under 16.
    if (clash) {
      error = std::string("--replay takes its start and input from the file: leave out ") + clash;
      return std::nullopt;
    }
    // A replay runs headless unless --window was given, whether or not --headless was. The two
    // together were refused above, so this never overrides a wish of the user's.
    o.headless = !o.window;
  }
  return o;
}
