#pragma once
// A sound held in memory: mono 16-bit samples at any rate, with a name for the logs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int frequency, std::vector<int16_t> samples);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  static std::shared_ptr<AudioClip> Create(std::string name, int frequency, std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  // Number of samples.
  int samples() const { return static_cast<int>(data_.size()); }
  // Seconds.
  float length() const { return static_cast<float>(data_.size()) / static_cast<float>(frequency_); }
  const std::vector<int16_t>& data() const { return data_; }
  // Unique for the launch; backends key their buffers by it.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  int frequency_;
  std::vector<int16_t> data_;
  uint64_t id_;
};

}  // namespace engine
