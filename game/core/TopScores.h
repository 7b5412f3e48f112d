#pragma once
// The best results. A new record is all zeros, which is also what a first launch stores.
#include <optional>
#include <string>
#include <string_view>

struct TopScores {
  int Score = 0;
  int Meteors = 0;
  int Level = 0;

  // Nothing for empty or unparseable text. A missing member reads as 0, its first value.
  static std::optional<TopScores> FromJson(std::string_view text);
};

std::string ToJson(const TopScores& topScores);
