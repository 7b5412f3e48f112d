#include "game/core/Statistic.h"

#include <climits>

#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace Brumlock {

void Statistic::Initalize() {
  if (isInitalized) return;
  InitFields();
  isInitalized = true;
}

void Statistic::InitFields() {
  if (PlayerPrefs::HasKey(PREFKEY_APP_OPENED_ALL_TIME)) {
    AppOpenedAllTime = PlayerPrefs::GetInt(PREFKEY_APP_OPENED_ALL_TIME);
  }
}

void Statistic::AppOpened() {
  // A tampered count at the top of the range stays there rather than wrap.
  if (AppOpenedThisSession < INT_MAX) ++AppOpenedThisSession;
  if (AppOpenedAllTime < INT_MAX) ++AppOpenedAllTime;
  PlayerPrefs::SetInt(PREFKEY_APP_OPENED_ALL_TIME, AppOpenedAllTime);
  PlayerPrefs::Save();
}

}  // namespace Brumlock
