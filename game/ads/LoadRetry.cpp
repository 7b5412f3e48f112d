/*
 * Each failure, success or new load moves a shared counter on, and a delayed reload runs only if
 * the counter still holds the number it was started with, so at most the latest retry can fire.
 */
#include "game/ads/LoadRetry.h"

#include <algorithm>

#include "engine/runtime/Task.h"

namespace {
engine::Task ReloadAfter(int seconds, std::weak_ptr<uint64_t> generation, uint64_t expected,
                         std::weak_ptr<bool> waiting, std::function<void()> reload) {
  co_await engine::Delay(seconds * 1000);
  auto now = generation.lock();
  if (!now || *now != expected) co_return;
  if (auto w = waiting.lock()) *w = false;
  reload();
}
}  // namespace

int LoadRetry::Failed(std::function<void()> reload) {
  int seconds = kFirstSeconds;
  // After three earlier failures 2 doubles to 16; after five it reaches 64 and is cut to 60.
  for (int i = 0; i < failures_ && seconds < kLongestSeconds; ++i) seconds *= 2;
  seconds = std::min(seconds, kLongestSeconds);
  ++failures_;
  uint64_t expected = ++*generation_;
  *waiting_ = true;
  ReloadAfter(seconds, generation_, expected, waiting_, std::move(reload));
  return seconds;
}

void LoadRetry::Succeeded() {
  failures_ = 0;
  LoadBegan();
}

void LoadRetry::LoadBegan() {
  ++*generation_;
  *waiting_ = false;
}
