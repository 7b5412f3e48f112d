#pragma once
// The app-services SDK's app object. The game only keeps the default one.
#include <string>

namespace services {

struct App {
  std::string name;
};

}  // namespace services
