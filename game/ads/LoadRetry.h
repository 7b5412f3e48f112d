#pragma once
// Tries a failed advert load again after a growing wait of real time, 2, 4, 8 ... up to 60
// seconds, as advertising services advise; a load that succeeds starts the waits over. The
// wait is the game's real-time delay, so it stands still while the application is paused.
#include <cstdint>
#include <functional>
#include <memory>

class LoadRetry {
 public:
  static constexpr int kFirstSeconds = 2;
  static constexpr int kLongestSeconds = 60;

  // A load failed: `reload` runs once the next wait is over, unless a load begins or succeeds
  // first. Returns the wait in seconds.
  int Failed(std::function<void()> reload);
  // A load succeeded: the next failure waits the first wait again.
  void Succeeded();
  // A load began: a retry still waiting is dropped. The waits keep their length.
  void LoadBegan();

  bool waiting() const { return waiting_ && *waiting_; }

 private:
  int failures_ = 0;
  // Shared with the waiting retry, which finds it gone with the wrapper or moved on.
  std::shared_ptr<uint64_t> generation_ = std::make_shared<uint64_t>(0);
  std::shared_ptr<bool> waiting_ = std::make_shared<bool>(false);
};
