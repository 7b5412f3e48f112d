#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)), frequency_(std::max(1, frequency)), data_(std::move(samples)), id_(nextClipId++) {}

AudioClip::~AudioClip() { AudioSystem::ReleaseClip(id_); }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, std::vector<int16_t> samples) {
  return std::make_shared<AudioClip>(std::move(name), frequency, std::move(samples));
}

}  // namespace engine
