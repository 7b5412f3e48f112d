/*
 * Hands out the rewarded-advert wrapper only when adverts are initialised and, depending on the
 * check, one is loaded.
 */
#include "game/manager/RewardedAdGuard.h"

#include "engine/base/Log.h"
#include "game/ads/RewardedAd.h"
#include "game/core/ReleaseManager.h"
#include "game/manager/GameManager.h"

using engine::Log;

namespace RewardedAdGuard {

::RewardedAd* Ready(LoadCheck check) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->IsAdmobInitalized()) {
    Log::Error("ERORR, Admob Not initalized");
    return nullptr;
  }
  ::RewardedAd* rewarded = gm->RewardedAd();
  // Only NotInDebug in a debug build skips the loaded test; a missing wrapper is refused in either
  // case.
  const bool checkLoad = check == LoadCheck::Always || !ReleaseManager::Debug;
  if (!rewarded || (checkLoad && !rewarded->isLoaded)) {
    Log::Error("ERORR, no rewarded add loadet. Try again");
    return nullptr;
  }
  return rewarded;
}

}  // namespace RewardedAdGuard
