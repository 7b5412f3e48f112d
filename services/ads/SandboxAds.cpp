/*
 * Plays the advertising service locally: settings arrive as text, and the adverts made here come
 * back to ask whether a load is filled, whether a show may go ahead and how it should run. Adverts
 * hold the sandbox weakly, so they do not keep it alive, and it must itself be owned by a
 * shared_ptr for those links to work. All full-screen adverts share its single overlay, which is
 * how one blocks another.
 */
#include "services/ads/SandboxAds.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/runtime/MainThreadQueue.h"
#include "services/ads/MobileAds.h"
#include "services/ads/SandboxBannerView.h"
#include "services/ads/SandboxInterstitialAd.h"
#include "services/ads/SandboxRewardedAd.h"
#include "services/ads/SettingsText.h"
#include "services/appservices/AppServices.h"

namespace services {

using engine::Log;
using engine::MainThreadQueue;

namespace {
// One stream per use, so that how often one format rolls leaves the others' outcomes alone.
uint64_t StreamSeed(uint64_t seed, uint64_t stream) { return seed ^ (0xA0761D6478BD642Full * (stream + 1)); }

// Matches the bare name or the name with a dot after it, so "appservicesx" stays an advert
// setting.
bool IsAppServicesSetting(const std::string& name) {
  return name == "appservices" || name.rfind("appservices.", 0) == 0;
}
}  // namespace

// Streams 0 to 2 follow the order of AdFormat, because RollFill uses the enum value as index;
// stream 3 decides failed shows.
SandboxAds::SandboxAds(uint64_t seed)
    : fillRandom_{SandboxRandom(StreamSeed(seed, 0)), SandboxRandom(StreamSeed(seed, 1)),
                  SandboxRandom(StreamSeed(seed, 2))},
      showRandom_(StreamSeed(seed, 3)) {}

// ServicePtr() creates a sandbox when nothing is installed, so null here means a service of
// another kind is in place.
std::shared_ptr<SandboxAds> SandboxAds::Installed() {
  return std::dynamic_pointer_cast<SandboxAds>(MobileAds::ServicePtr());
}

void SandboxAds::Configure(std::string_view text, std::string_view source) {
  for (const SettingWord& word : SplitSettings(text)) {
    std::string why;
    if (!word.wellFormed) {
      why = "expected NAME=VALUE";
    } else if (IsAppServicesSetting(word.name)) {
      why = AppServices::ApplySetting(word.name, word.value);
    } else {
      why = settings_.Apply(word.name, word.value);
    }
    // An empty reason means the word was applied; a refused word does not stop those after it.
    if (!why.empty()) {
      std::string line = "Sandbox setting \"" + word.text + "\"";
      if (!source.empty()) line += " from " + std::string(source);
      line += " ignored: " + why;
      Log::Error(line);
    }
  }
}

bool SandboxAds::ConfigureFromFile(const std::string& path) {
  // Settings files are a few lines; anything much larger is not one.
  constexpr off_t kLargest = 1 << 20;
  auto refuse = [&](const std::string& why) {
    Log::Error("Sandbox settings file \"" + path + "\" could not be read (" + why + "); its settings are not applied");
    return false;
  };
  // Checked before opening, because opening something like a named pipe could block.
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return refuse(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return refuse("it is a folder");
  if (!S_ISREG(st.st_mode)) return refuse("it is not a plain file");
  if (st.st_size > kLargest) return refuse("it is larger than 1 MB");
  std::ifstream in(path);
  if (!in) return refuse(std::strerror(errno));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Errors name the file and line, such as "ads.txt:3". Where a setting is repeated, the later
    // line is applied after the earlier.
    Configure(line, path + ":" + std::to_string(number));
  }
  if (in.bad()) return refuse("a read failed part-way");
  return true;
}

void SandboxAds::Initialize(InitCompletion onComplete) {
  AdapterStatus adapter;
  adapter.state = AdapterState::Ready;
  adapter.description = "The advertising sandbox: test adverts, no network.";
  InitializationStatus status({{"sandbox", adapter}});
  // Holds its own copies of the callback and status, since it runs after this call has returned.
  auto report = [onComplete = std::move(onComplete), status] {
    if (onComplete) onComplete(status);
  };
  switch (settings_.init) {
    case SandboxInit::Ok: MainThreadQueue::Post(std::move(report)); break;
    case SandboxInit::Delay: MainThreadQueue::PostAfterRealSeconds(settings_.initDelaySeconds, std::move(report)); break;
    // The callback is dropped, so a caller must not rely on start-up ever completing.
    case SandboxInit::Never: break;
  }
}

std::shared_ptr<BannerView> SandboxAds::MakeBannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
  auto view = std::make_shared<SandboxBannerView>(weak_from_this(), adUnitId, size, position);
  // The overlay keeps only a weak pointer, so the strip disappears when the caller lets go of the
  // view.
  overlay_.AddBanner(view);
  return view;
}

std::shared_ptr<InterstitialAd> SandboxAds::MakeInterstitialAd(const std::string& adUnitId) {
  return std::make_shared<SandboxInterstitialAd>(weak_from_this(), adUnitId);
}

std::shared_ptr<RewardedAd> SandboxAds::MakeRewardedAd(const std::string& adUnitId) {
  return std::make_shared<SandboxRewardedAd>(weak_from_this(), adUnitId);
}

bool SandboxAds::RollFill(AdFormat format) {
  return fillRandom_[static_cast<int>(format)].Chance(settings_.Fill(format));
}

// Tests run from certain refusals to the random one, so an attempt without a loaded advert or
// during another uses no roll. Only a failed roll spoils the loaded advert; after the other
// refusals it can be tried again. On success the error is left untouched.
bool SandboxAds::MayShow(bool loaded, AdError* error, bool* spoiled) {
  *spoiled = false;
  if (!loaded) {
    *error = {1, "ufocat.sandbox", "The ad is not ready."};
    return false;
  }
  if (overlay_.FullScreenShowing()) {
    *error = {2, "ufocat.sandbox", "Another full-screen ad is already showing."};
    return false;
  }
  if (showRandom_.Chance(settings_.failShow)) {
    *error = {0, "ufocat.sandbox", "The ad failed to show."};
    *spoiled = true;
    return false;
  }
  return true;
}

FullScreenPlan SandboxAds::PlanFor(AdFormat format) const {
  FullScreenPlan plan;
  plan.lengthSeconds = settings_.lengthSeconds;
  plan.rewarded = format == AdFormat::Rewarded;
  plan.interactive = interactive_;
  // Filled in even for interactive play, where BeginFullScreen ignores it.
  plan.closeEarly = settings_.player == SandboxPlayer::CloseEarly;
  return plan;
}

void SandboxAds::TraceAd(AdFormat format, const char* event) {
  engine::TraceEvent("ad").Str("format", AdFormatName(format)).Str("event", event).Send();
}

}  // namespace services
