#pragma once
// Keeps the started routines and resumes them at their frame steps.
#include <vector>

#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Component;

struct RoutineEntry {
  uint32_t generation = 0;  // 0: free slot
  Routine::Handle root;
  co::coroutine_handle<> leaf;  // the innermost routine, waiting
  WaitKind wait = WaitKind::None;
  double due = 0.0;
  long long sinceFrame = 0;
  long long sinceFixedStep = 0;
  std::function<bool()> predicate;
  Ref<Component> owner;
  Component* ownerRaw = nullptr;  // to find an owner's routines while it is being torn down
  bool running = false;
  bool stopped = false;
};

class Scheduler {
 public:
  static Scheduler& Current();

  Scheduler();
  ~Scheduler();

  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle handle);
  void StopOwnedBy(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const { return live_; }

  // Frame steps.
  void ResumeFrameWaits();   // step 7: next frame, game and real seconds, conditions
  void ResumeEndOfFrame();   // step 12
  void ResumeFixedStep();    // after each physics step
  void OnFixedStep() { ++fixedSteps_; }
  long long fixedSteps() const { return fixedSteps_; }

  void StopAll();

 private:
  friend struct WaitAwaiter;
  void Resume(uint32_t slot);
  void Release(uint32_t slot);
  bool Due(const RoutineEntry& e) const;
  RoutineEntry* Lookup(RoutineHandle h);

  std::vector<RoutineEntry> entries_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint32_t nextGeneration_ = 1;
  long long fixedSteps_ = 0;
  std::vector<uint32_t> scratch_;
};

}  // namespace engine
