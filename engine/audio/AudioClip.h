#pragma once
// A sound held in memory: mono 16-bit samples at any rate, with a name for the logs. A lazy clip
// knows its length from the start and makes its samples the first time they are asked for, so a
// sound never heard (no sound card, headless runs) is never made.
#include <cstdint>
#include <functional>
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
  // `make` gives the samples when first asked (it should give `samples` of them; what it gives
  // is cut or padded with silence to that many).
  static std::shared_ptr<AudioClip> CreateLazy(std::string name, int frequency, int samples,
                                               std::function<std::vector<int16_t>()> make);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  // Number of samples.
  int samples() const { return count_; }
  // Seconds.
  float length() const { return static_cast<float>(count_) / static_cast<float>(frequency_); }
  // The samples, made now if they were not yet.
  const std::vector<int16_t>& data() const;
  bool made() const { return !make_; }
  // Unique for the launch; backends key their buffers by it.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  int frequency_;
  mutable std::vector<int16_t> data_;
  mutable std::function<std::vector<int16_t>()> make_;
  int count_;
  uint64_t id_;
};

}  // namespace engine
