#pragma once
// How the advertising sandbox behaves. Each operation reads the settings when it is called, so
// a change applies at once to every later start-up, load and show.
#include <string>
#include <string_view>

#include "services/ads/AdFormat.h"

namespace services {

enum class SandboxInit { Ok, Never, Delay };
// What the player does in a shown full-screen advert when nobody is there to click.
enum class SandboxPlayer { Watch, CloseEarly };

struct SandboxSettings {
  SandboxInit init = SandboxInit::Ok;
  double initDelaySeconds = 0.0;
  double fillBanner = 1.0;
  double fillInterstitial = 1.0;
  double fillRewarded = 1.0;
  double latencySeconds = 0.5;
  double failShow = 0.0;
  SandboxPlayer player = SandboxPlayer::Watch;
  double lengthSeconds = 5.0;

  double Fill(AdFormat format) const;

  // Takes one NAME=VALUE. Returns an empty text when taken; otherwise why not, and nothing
  // changes.
  std::string Apply(std::string_view name, std::string_view value);
};

}  // namespace services
