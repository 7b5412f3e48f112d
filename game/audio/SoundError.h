#pragma once
// Raised when a sound cannot be played: no record for the id, or no source to play it on.
#include <stdexcept>
#include <string>

class SoundError : public std::runtime_error {
 public:
  explicit SoundError(const std::string& message) : std::runtime_error(message) {}
};
