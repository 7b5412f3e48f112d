#pragma once
// The application's pause, as a phone's platform reports it: another screen (a full-screen
// advert, a call) covers the app, which is paused until it comes back. While it is paused no
// game time passes: the engine runs no game step, no fixed step, no routine and no real-time
// delay of the game, and the game takes no input. The platform's own work goes on: the main
// thread's queue still delivers the reports of the services, and the hooks the platform set
// for paused frames (an advert's own screen) still run. Real time since start-up keeps
// counting, as on the phone; the game's clocks (game time, unscaled time and the real time of
// delays) leave the paused span out, so the first frame after a resume goes on where the last
// one stopped.
#include <functional>
#include <vector>

namespace engine {

class Application {
 public:
  static bool isPaused() { return paused_; }
  // Pauses so far in this run: input code sees from it that a pause came between two frames.
  static unsigned pauseCount() { return pauseCount_; }
  // The one way in for a pause or a resume, whoever reports it. Traced as "app" with "paused";
  // a report of the state the app is already in changes nothing and is not traced.
  static void SetPaused(bool paused);

  // Platform parts that follow the pause (the sound output): told at every change, in the
  // order they were added. They stay for the run.
  static void AddPauseListener(std::function<void(bool paused)> listener);

  // Engine side: a new engine starts running.
  static void Reset();

 private:
  static inline bool paused_ = false;
  static inline unsigned pauseCount_ = 0;
  static inline std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
