#pragma once
// One running game: the world of objects, the routines, the scenes and the frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/World.h"

namespace engine {

class Clock;

class Engine {
 public:
  using Hook = std::function<void()>;
  using StepHook = std::function<void(float dt)>;

  explicit Engine(const Clock& clock);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Running();

  // One frame, in the twelve steps of the runtime contract. While the application is paused
  // (Application.h) a frame runs only the platform's part: its events, the platform's jobs of
  // the main-thread queue, the paused-frame hooks, the render and the end-of-frame hooks.
  void Frame();

  World& world() { return *world_; }
  Scheduler& scheduler() { return *scheduler_; }
  SceneManager& scenes() { return *scenes_; }

  // Seams for the platform and the subsystems, each called at its frame step.
  void AddPlatformEventsHook(Hook hook) { platformEvents_.push_back(std::move(hook)); }  // 1
  void AddPhysicsStepHook(StepHook hook) { physicsStep_.push_back(std::move(hook)); }     // 4
  void AddUiEventsHook(Hook hook) { uiEvents_.push_back(std::move(hook)); }               // 5
  void AddLateAdvanceHook(StepHook hook) { lateAdvance_.push_back(std::move(hook)); }     // 9
  void AddRenderHook(Hook hook) { render_.push_back(std::move(hook)); }                   // 11
  void AddEndOfFrameHook(Hook hook) { endOfFrame_.push_back(std::move(hook)); }           // after 12
  // Platform screens that stay alive over a paused game (an advert's own screen): only in
  // paused frames, after the queue.
  void AddPausedFrameHook(Hook hook) { pausedFrame_.push_back(std::move(hook)); }

  static constexpr double kFixedStep = 0.02;

 private:
  void FixedSteps();
  void PausedFrame();

  std::unique_ptr<World> world_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  double accumulator_ = 0.0;
  std::vector<Hook> platformEvents_;
  std::vector<StepHook> physicsStep_;
  std::vector<Hook> uiEvents_;
  std::vector<StepHook> lateAdvance_;
  std::vector<Hook> render_;
  std::vector<Hook> endOfFrame_;
  std::vector<Hook> pausedFrame_;
};

}  // namespace engine
