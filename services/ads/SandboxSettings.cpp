/*
 * Looks up fill chances and changes settings from text, one name and value at a time. Values are
 * checked before they are stored, and the result is an error text that is empty on success.
 */
#include "services/ads/SandboxSettings.h"

#include "services/settings/SettingsText.h"

namespace services {

double SandboxSettings::Fill(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner: return fillBanner;
    case AdFormat::Interstitial: return fillInterstitial;
    case AdFormat::Rewarded: return fillRewarded;
  }
  // Reached only by a value outside the enum, which then counts as certain to fill.
  return 1.0;
}

std::string SandboxSettings::Apply(std::string_view name, std::string_view value) {
  if (name == "init") {
    if (value == "ok") {
      init = SandboxInit::Ok;
    } else if (value == "never") {
      // The prefix test comes first, so substr(6) is only taken from a text of at least six
      // characters. "delay:250" stores 0.25 seconds, while "delay:" leaves an empty number, fails
      // to parse and changes nothing.
      init = SandboxInit::Never;
    } else if (value.substr(0, 6) == "delay:" && ParseMilliseconds(value.substr(6), &initDelaySeconds)) {
      init = SandboxInit::Delay;
    } else {
      return "init takes ok, never or delay:MS";
    }
    return {};
  }
  // Plain "fill" sets all three formats and a dotted name just one. As words apply in order,
  // "fill=0" followed by "fill.banner=1" leaves only banners filling.
  if (name == "fill" || name == "fill.banner" || name == "fill.interstitial" || name == "fill.rewarded") {
    double share = 0.0;
    if (!ParseShare(value, &share)) return std::string(name) + " takes a number from 0 to 1";
    if (name == "fill" || name == "fill.banner") fillBanner = share;
    if (name == "fill" || name == "fill.interstitial") fillInterstitial = share;
    if (name == "fill" || name == "fill.rewarded") fillRewarded = share;
    return {};
  }
  if (name == "latency") {
    // The parser writes its target only on success, so a rejected text keeps the old latency.
    if (!ParseMilliseconds(value, &latencySeconds)) return "latency takes a whole number of milliseconds";
    return {};
  }
  if (name == "fail_show") {
    if (!ParseShare(value, &failShow)) return "fail_show takes a number from 0 to 1";
    return {};
  }
  if (name == "player") {
    if (value == "watch") {
      player = SandboxPlayer::Watch;
    } else if (value == "close_early") {
      player = SandboxPlayer::CloseEarly;
    } else {
      return "player takes watch or close_early";
    }
    return {};
  }
  if (name == "length") {
    if (!ParseMilliseconds(value, &lengthSeconds)) return "length takes a whole number of milliseconds";
    return {};
  }
  return "unknown setting";
}

}  // namespace services
