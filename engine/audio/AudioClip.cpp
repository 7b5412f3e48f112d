/*
 * Clips either hold their samples from the start or make them on demand and can drop them again.
 * Each takes a unique id, and its destructor passes that id to the audio system so nothing stays
 * cached for it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

// The rate is at least 1, so length() never divides by zero.
AudioClip::AudioClip(std::string name, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)),
      frequency_(std::max(1, frequency)),
      data_(std::move(samples)),
      count_(static_cast<int>(data_.size())),
      id_(nextClipId++) {}

AudioClip::~AudioClip() { AudioSystem::ReleaseClip(id_); }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, std::vector<int16_t> samples) {
  return std::make_shared<AudioClip>(std::move(name), frequency, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::CreateLazy(std::string name, int frequency, int samples,
                                                 std::function<std::vector<int16_t>()> make) {
  auto clip = std::make_shared<AudioClip>(std::move(name), frequency, std::vector<int16_t>{});
  clip->count_ = std::max(0, samples);
  clip->make_ = std::move(make);
  // Without a maker the clip counts as made, so data() never calls an empty function.
  clip->made_ = !clip->make_;
  return clip;
}

const std::vector<int16_t>& AudioClip::data() const {
  if (!made_) {
    data_ = make_();
    data_.resize(static_cast<size_t>(count_), 0);
    made_ = true;
  }
  return data_;
}

// Invalidates what data() returned earlier.
void AudioClip::Unload() const {
  if (!make_ || !made_) return;
  data_.clear();
  data_.shrink_to_fit();
  made_ = false;
}

}  // namespace engine
