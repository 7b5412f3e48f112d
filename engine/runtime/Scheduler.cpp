/*
 * Keeps coroutine routines in reusable slots and resumes each one when its wait is over. Start
 * takes over the frame, runs it at once up to its first wait, and returns a handle made of slot
 * and generation. A wait goes through WaitAwaiter, which writes the innermost frame and the terms
 * of the wait into the slot's entry; the three frame-step passes then pick the entries whose kind
 * of wait is theirs. Resume gives the slot back once the root routine is done, or was stopped
 * while it ran.
 */
#include "engine/runtime/Scheduler.h"

#include <cassert>

#include "engine/base/Log.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {
Scheduler* current = nullptr;
// Float time sums must not make a wait of exactly one second miss its frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

co::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // Returning the parent's handle makes it continue directly in place of the finished routine. A
  // root has no parent, so the no-op handle returns control to whoever called resume.
  if (h.promise().parent) return h.promise().parent;
  return co::noop_coroutine();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  Scheduler& s = Scheduler::Current();
  int slot = h.promise().slot;
  if (slot < 0 || static_cast<size_t>(slot) >= s.entries_.size()) {
    Log::Error("A routine waited without being started by StartRoutine; it will never resume");
    return;
  }
  RoutineEntry& e = s.entries_[slot];
  // A nested routine waits on behalf of its root: the next Resume enters this inner frame, and the
  // callers above it continue as each one finishes.
  e.leaf = h;
  e.wait = kind;
  e.predicate = std::move(predicate);
  // Due asks for a later frame than this one, so even a wait of 0 seconds continues in the next
  // frame at the earliest.
  e.sinceFrame = Time::frameCount();
  e.sinceFixedStep = s.fixedSteps_;
  switch (kind) {
    // A wait of 1.5 begun at game time 4.0 is due at 5.5. Game time follows the time scale, so at
    // scale 0 this wait stands still while a real-time one goes on.
    case WaitKind::GameSeconds: e.due = Time::timeAsDouble() + seconds; break;
    case WaitKind::RealSeconds: e.due = Time::unscaledTimeAsDouble() + seconds; break;
    default: e.due = 0.0; break;
  }
}

Scheduler& Scheduler::Current() {
  assert(current && "no engine is running");
  return *current;
}

Scheduler::Scheduler() {
  current = this;
  entries_.reserve(256);
}

Scheduler::~Scheduler() {
  StopAll();
  if (current == this) current = nullptr;
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  RoutineEntry& e = entries_[slot];
  e = RoutineEntry{};
  e.generation = nextGeneration_++;
  // Generation 0 marks a free slot, so the counter skips it when it wraps round.
  if (nextGeneration_ == 0) nextGeneration_ = 1;
  e.root = h;
  e.leaf = h;
  e.owner = owner;
  e.ownerRaw = owner;
  h.promise().slot = static_cast<int>(slot);
  ++live_;
  // The handle must be complete before Resume: the routine may finish in that call and free its
  // slot. The caller then holds a handle whose generation no longer matches, which reads as not
  // running.
  RoutineHandle handle{slot, e.generation};
  Resume(slot);
  return handle;
}

void Scheduler::Resume(uint32_t slot) {
  {
    RoutineEntry& e = entries_[slot];
    e.running = true;
    e.wait = WaitKind::None;
    e.predicate = nullptr;
    // The leaf is copied out first, because a routine started from inside this one can grow the
    // vector and move the entry.
    co::coroutine_handle<> leaf = e.leaf;
    leaf.resume();
  }
  // The vector may have grown while the routine ran.
  RoutineEntry& e = entries_[slot];
  e.running = false;
  if (e.root.done()) {
    if (e.root.promise().exception) {
      try {
        std::rethrow_exception(e.root.promise().exception);
      } catch (const std::exception& ex) {
        Log::Error(ex.what());
      } catch (...) {
        Log::Error("A routine ended with an unknown error");
      }
    }
    Release(slot);
  } else if (e.stopped) {
    Release(slot);
  }
}

void Scheduler::Release(uint32_t slot) {
  RoutineEntry& e = entries_[slot];
  // The slot is emptied and handed back before the frame is destroyed. Destructors of the frame's
  // locals run in that last step, and whatever they ask of the scheduler finds this routine
  // already gone.
  Routine::Handle root = e.root;
  e.generation = 0;
  e.root = {};
  e.leaf = {};
  e.predicate = nullptr;
  e.owner.reset();
  e.ownerRaw = nullptr;
  e.stopped = false;
  free_.push_back(slot);
  --live_;
  // Destroying the root frame destroys every routine it awaits.
  if (root) root.destroy();
}

RoutineEntry* Scheduler::Lookup(RoutineHandle h) {
  if (!h || h.slot >= entries_.size()) return nullptr;
  RoutineEntry& e = entries_[h.slot];
  return e.generation == h.generation ? &e : nullptr;
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  if (!handle || handle.slot >= entries_.size()) return false;
  const RoutineEntry& e = entries_[handle.slot];
  return e.generation == handle.generation && !e.stopped;
}

void Scheduler::Stop(RoutineHandle handle) {
  RoutineEntry* e = Lookup(handle);
  if (!e || e->stopped) return;
  // A running frame is still on the call stack and must not be destroyed under itself, so it is
  // only marked here and Resume releases it.
  if (e->running) {
    e->stopped = true;  // ends when it next waits
    return;
  }
  Release(handle.slot);
}

void Scheduler::StopOwnedBy(const Component* owner) {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry& e = entries_[i];
    if (e.generation == 0 || e.ownerRaw != owner || e.stopped) continue;
    if (e.running) {
      e.stopped = true;
    } else {
      Release(i);
    }
  }
}

void Scheduler::StopAll() {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].generation != 0 && !entries_[i].running) Release(i);
  }
}

bool Scheduler::Due(const RoutineEntry& e) const {
  if (e.generation == 0 || e.running || e.stopped) return false;
  long long frame = Time::frameCount();
  switch (e.wait) {
    case WaitKind::NextFrame: return frame > e.sinceFrame;
    case WaitKind::GameSeconds:
      return frame > e.sinceFrame && Time::timeAsDouble() + kTimeEpsilon >= e.due;
    case WaitKind::RealSeconds:
      return frame > e.sinceFrame && Time::unscaledTimeAsDouble() + kTimeEpsilon >= e.due;
    case WaitKind::Until: return frame > e.sinceFrame && e.predicate && e.predicate();
    default: return false;
  }
}

void Scheduler::ResumeFrameWaits() {
  // Only routines that were waiting when the step began; new ones wait for a later frame.
  scratch_.clear();
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const RoutineEntry& e = entries_[i];
    if (e.generation == 0) continue;
    if (e.wait == WaitKind::NextFrame || e.wait == WaitKind::GameSeconds ||
        e.wait == WaitKind::RealSeconds || e.wait == WaitKind::Until) {
      scratch_.push_back(i);
    }
  }
  std::vector<uint32_t> slots;
  slots.swap(scratch_);
  std::vector<uint32_t> gens;
  gens.reserve(slots.size());
  // Generations are noted along with the slots. If the first routine stops the one in slot 5 and a
  // new one takes that slot, the numbers differ and the newcomer is not resumed in its place.
  for (uint32_t s : slots) gens.push_back(entries_[s].generation);
  for (size_t k = 0; k < slots.size(); ++k) {
    uint32_t s = slots[k];
    RoutineEntry& e = entries_[s];
    if (e.generation != gens[k]) continue;
    bool due;
    try {
      due = Due(e);
    } catch (const std::exception& ex) {
      Log::Error(ex.what());
      // Due can throw from an Until condition. Ending that routine keeps the error from coming
      // back every frame and lets the others go on.
      Release(s);
      continue;
    }
    if (due) Resume(s);
  }
  // The buffer goes back to the member to keep its capacity for the next frame.
  slots.clear();
  scratch_.swap(slots);
}

void Scheduler::ResumeEndOfFrame() {
  std::vector<std::pair<uint32_t, uint32_t>> due;
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const RoutineEntry& e = entries_[i];
    if (e.generation != 0 && e.wait == WaitKind::EndOfFrame && !e.stopped) due.emplace_back(i, e.generation);
  }
  // The list is fixed before anything runs, so a routine that waits for the end of frame again is
  // not resumed twice in this pass.
  for (auto [s, g] : due) {
    if (entries_[s].generation == g && entries_[s].wait == WaitKind::EndOfFrame) Resume(s);
  }
}

void Scheduler::ResumeFixedStep() {
  std::vector<std::pair<uint32_t, uint32_t>> due;
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const RoutineEntry& e = entries_[i];
    // The step count must have moved on since the wait began: a wait made at count 7 needs
    // OnFixedStep to bring it to 8 before this pass takes it.
    if (e.generation != 0 && e.wait == WaitKind::FixedStep && !e.stopped && e.sinceFixedStep < fixedSteps_)
      due.emplace_back(i, e.generation);
  }
  for (auto [s, g] : due) {
    if (entries_[s].generation == g && entries_[s].wait == WaitKind::FixedStep) Resume(s);
  }
}

}  // namespace engine
