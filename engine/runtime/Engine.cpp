#include "engine/runtime/Engine.h"

#include <cassert>

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Guarded.h"
#include "engine/platform/Trace.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {
Engine* current = nullptr;
}  // namespace

Engine::Engine(const Clock& clock) {
  assert(!current && "one engine at a time");
  current = this;
  Time::Reset(&clock);
  Application::Reset();
  MainThreadQueue::Clear();
  world_ = std::make_unique<World>();
  scheduler_ = std::make_unique<Scheduler>();
  scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
  // Routines first: their frames may hold handles into the world.
  scheduler_.reset();
  MainThreadQueue::Clear();
  scenes_.reset();
  world_.reset();
  Time::Reset(nullptr);
  Application::Reset();
  if (current == this) current = nullptr;
}

Engine& Engine::Current() {
  assert(current && "no engine is running");
  return *current;
}

bool Engine::Running() { return current != nullptr; }

void Engine::Frame() {
  // A pause or resume reported during a frame takes effect from the next one.
  if (Application::isPaused()) {
    PausedFrame();
    return;
  }
  Time::BeginFrame();
  // 1. Platform events.
  Input::BeginFrame();
  for (auto& h : platformEvents_) Guarded(h);
  // 2. The main-thread queue.
  MainThreadQueue::RunDue(Time::realtimeAsDouble());
  // 3. Start.
  world_->RunStarts();
  // 4. Fixed steps.
  FixedSteps();
  // 5. UI events.
  for (auto& h : uiEvents_) Guarded(h);
  // 6. Update.
  world_->UpdateAll();
  // 7. Routines.
  scheduler_->ResumeFrameWaits();
  // 8. Scene loading.
  scenes_->Advance();
  // 9. LateUpdate, then animators, tweens and particles.
  world_->LateUpdateAll();
  for (auto& h : lateAdvance_) Guarded([&h] { h(Time::deltaTime()); });
  // 10. Destruction.
  world_->DestructionPass();
  // 11. Render.
  for (auto& h : render_) Guarded(h);
  // 12. End of frame.
  scheduler_->ResumeEndOfFrame();
  world_->DestructionPass();
  for (auto& h : endOfFrame_) Guarded(h);
  Trace::Flush();
}

void Engine::PausedFrame() {
  Time::BeginPausedFrame();
  Input::BeginFrame();
  for (auto& h : platformEvents_) Guarded(h);
  MainThreadQueue::RunDue(Time::realtimeAsDouble(), Application::isPaused());
  for (auto& h : pausedFrame_) Guarded(h);
  for (auto& h : render_) Guarded(h);
  for (auto& h : endOfFrame_) Guarded(h);
  Trace::Flush();
}

void Engine::FixedSteps() {
  if (Time::timeScale() <= 0.0f) return;
  accumulator_ += Time::deltaTime();
  // Never more steps than the capped frame time can hold.
  int guard = 0;
  while (accumulator_ + 1e-9 >= kFixedStep && guard++ < 64) {
    accumulator_ -= kFixedStep;
    Time::SetInFixedStep(true);
    Time::AdvanceFixedTime();
    world_->FixedUpdateAll();
    for (auto& h : physicsStep_) Guarded([&h] { h(static_cast<float>(kFixedStep)); });
    scheduler_->OnFixedStep();
    scheduler_->ResumeFixedStep();
    Time::SetInFixedStep(false);
  }
}

}  // namespace engine
