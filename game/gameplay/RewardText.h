#pragma once
// The cheer that floats up where a weener was caught. Its animation removes it when it has played.
#include <string>
#include <vector>

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"

class RewardText : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> text;
  std::vector<std::string> rewardTexts;

  void Start() override;
  // Called by the animation at its end.
  void DestroyThis();
};
