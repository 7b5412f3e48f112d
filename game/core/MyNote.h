#pragma once
// A note for whoever builds the scenes; it does nothing else.
#include <string>

#include "engine/runtime/Behaviour.h"

namespace MyNote {

class MyNote : public engine::Behaviour {
 public:
  std::string Notes = "This component shouldn't be removed, it does important stuff.";
};

}  // namespace MyNote
