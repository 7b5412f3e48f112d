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
  bool made() const { return made_; }
  // A lazy clip lets its samples go (a backend that keeps its own copy calls it); they are made
  // again if asked for. A clip made from samples keeps them.
  void Unload() const;
  // Unique for the launch; backends key their buffers by it.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  int frequency_;
  mutable std::vector<int16_t> data_;
  std::function<std::vector<int16_t>()> make_;
  mutable bool made_ = true;
  int count_;
  uint64_t id_;
};

}  // namespace engine
