#pragma once
// The three advert formats, with the names the trace uses.
namespace services {

enum class AdFormat { Banner, Interstitial, Rewarded };

inline const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "banner";
}

}  // namespace services
