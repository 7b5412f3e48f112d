/*
 * Builds a ReplayFrame for each engine frame by comparing the input the frame found with the input
 * left after the platform's events and the driver. BeginFrame must come first, since it drops the
 * previous frame; FrameStart then takes the snapshot that CaptureInput compares with, and EndFrame
 * hands the result to the ReplayWriter. File only reads this state, so recording can go on after
 * it.
 */
#include "app/ReplayRecorder.h"

#include "app/ReplayButtons.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"

using namespace engine;

namespace {
bool SameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].fingerId != b[i].fingerId || a[i].position != b[i].position || a[i].phase != b[i].phase) return false;
  }
  return true;
}
}  // namespace

ReplayRecorder::ReplayRecorder(ReplayHeader start)
    : header_(std::move(start)), width_(header_.screenWidth), height_(header_.screenHeight) {
  focused_ = Screen::focused();
}

void ReplayRecorder::BeginFrame(double step) {
  frame_ = ReplayFrame{};
  frame_.step = step;
}

void ReplayRecorder::FrameStart() {
  Vector3 p = Input::mousePosition();
  startPointer_ = Vector2(p.x, p.y);
  startHeld_ = CurrentReplayButtons() & 7;
  startTouches_ = Input::touches();
}

void ReplayRecorder::Note(ReplayEvent event) { frame_.events.push_back(std::move(event)); }

void ReplayRecorder::CaptureInput() {
  Vector3 p = Input::mousePosition();
  Vector2 pointer(p.x, p.y);
  if (pointer != startPointer_) frame_.pointer = pointer;
  uint16_t buttons = CurrentReplayButtons();
  if (ReplayButtonsChanged(startHeld_, buttons)) frame_.buttons = buttons;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    // Key k sets bit k: keys 0 and 2 going down together give 1 + 4 = 5.
    if (Input::GetKeyDown(static_cast<Key>(k))) frame_.keys |= static_cast<uint8_t>(1u << k);
  }
  if (!SameTouches(Input::touches(), startTouches_)) frame_.touches = Input::touches();
  // Size and focus are compared with the last recorded values, not with the frame's start, so a
  // change made between two frames is caught too.
  if (Screen::width() != width_ || Screen::height() != height_) {
    width_ = Screen::width();
    height_ = Screen::height();
    frame_.screen = std::make_pair(width_, height_);
  }
  if (Screen::focused() != focused_) {
    focused_ = Screen::focused();
    frame_.focused = focused_;
  }
}

void ReplayRecorder::EndFrame(const ReplayOutcome& outcome) {
  if (full_) return;
  if (writer_.size() >= kMaxBytes) {
    full_ = true;
    Log::Error("The replay of this launch has reached " + std::to_string(kMaxBytes >> 20) +
               " MB; its later frames are not recorded");
    return;
  }
  writer_.Add(frame_);
  // Taken only with a frame that was added, so once the recording is full the outcome still
  // belongs to its last frame.
  header_.outcome = outcome;
}

std::string ReplayRecorder::File(const std::optional<ReplayKeptGame>& kept) const {
  ReplayHeader h = header_;
  h.kept = kept;
  return writer_.File(h);
}
