/*
 * Runs the shop. Start pairs the catalogue with the shop items and sets each paired button to a
 * price, "Choose" or "Active". A purchase or a reward starts a routine that moves the balance
 * towards a target, one step a frame, and isTransactionActive holds off further purchases and
 * advert requests meanwhile. The advert callbacks only set flags, which Update turns into a count
 * or a button made usable again. countTarget_ holds the balance a running count must end on, so
 * that OnDestroy can complete it.
 */
#include "game/shop/BuyablesManager.h"

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/runtime/Guarded.h"
#include "engine/runtime/WhileAlive.h"
#include "game/ads/RewardedAd.h"
#include "game/ads/AdvertOnScreen.h"
#include "game/core/C.h"
#include "game/core/EncryptedPrefs.h"
#include "game/manager/GameManager.h"
#include "game/manager/RewardedAdGuard.h"
#include "game/core/GameRecords.h"
#include "game/core/SceneLoading.h"
#include "game/core/WeenersBalance.h"
#include "game/shop/UIManagerBuyables.h"

using namespace engine;

namespace {
void SetLabel(const BuyableShopItem& bsi, const std::string& text) {
  if (Text* label = bsi.Label()) label->SetText(text);
}
std::string PriceText(int price) { return std::to_string(price) + "w"; }

void ShowOwned(const BuyableShopItem& bsi) {
  // Either object may be missing; the other is still switched.
  if (GameObject* placeHolder = bsi.PlaceHolder.get()) placeHolder->SetActive(false);
  if (GameObject* model = bsi.Buyable.get()) model->SetActive(true);
}
}  // namespace

// Cuts the fraction off towards zero and clamps to the range of int, because converting a float
// outside that range is undefined. NaN would pass both range tests, so it is dealt with first.
// Examples: 99.9 gives 99, and 3e9 gives 2147483647. The comparison is made in double, which holds
// both limits exactly; a float would round the upper one to 2147483648.
int BuyablesManager::WholeWeeners(float price) {
  if (std::isnan(price)) return 0;
  double whole = std::trunc(static_cast<double>(price));
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

void BuyablesManager::Start() {
  // A step of zero or less would never bring a count to its target, and the routine would run on
  // frame after frame with the transaction flag set.
  if (weenerAdAmount <= 0) {
    Log::Error("The weener counter step must be a positive whole number, not " + std::to_string(weenerAdAmount) +
               "; counting by 10");
    weenerAdAmount = 10;
  }
  SetupBuyables();
  GameManager* gm = GameManager::Instance();
  ShowBalance(gm ? gm->Weeners() : 0);
  if (gm && gm->IsAdmobInitalized() && gm->RewardedAd()) gm->RewardedAd()->SetupARewardedAd();
}

void BuyablesManager::Update() {
  // A reward that comes while a purchase is counting waits for it: two counts at once would
  // undo each other's steps.
  if (giveReward && !isTransactionActive) {
    // Both flags change before the routine starts, so the next frame cannot start a second count
    // for the same reward.
    giveReward = false;
    isTransactionActive = true;
    StartRoutine(AddWeenerRoutine());
  }
  BringBackGetWeener();
  // A test advert on the screen takes the back key itself.
  if (!leaving_ && Input::GetKeyDown(Key::Escape) && !AdvertOnScreen()) BackToMainMenu();
}

// Needs both flags: the last advert ended without a reward, and a new one has loaded. While a
// reward is waiting or a count is running the flags are left as they are and looked at again next
// frame. After a rewarded advert it is AddWeenerRoutine that enables the button.
void BuyablesManager::BringBackGetWeener() {
  if (!advertLost_ || !advertReady_ || giveReward || isTransactionActive) return;
  advertLost_ = false;
  advertReady_ = false;
  Button* b = UIManagerBuyables::Instance().BTNGetWeener();
  if (b && !b->interactable()) b->SetInteractable(true);
}

void BuyablesManager::ShowBalance(int balance) {
  if (Text* t = UIManagerBuyables::Instance().TMPWeener()) t->SetText("Weener " + std::to_string(balance));
}

// Goes through the whole list instead of stopping at the first match, so that a doubled id is
// reported and refused. Callers treat two matches like none and leave that entry's button alone.
std::optional<BuyableShopItem> BuyablesManager::FindShopItem(BuyableId id) const {
  std::optional<BuyableShopItem> found;
  int matches = 0;
  for (const BuyableShopItem& item : buyableShopItem) {
    if (item.BuyableId != id) continue;
    if (++matches == 1) found = item;
  }
  if (matches == 0) {
    Log::Error("The shop has no item for " + ToString(id));
    return std::nullopt;
  }
  if (matches > 1) {
    Log::Error("The shop has " + std::to_string(matches) + " items for " + ToString(id) + "; it must have one");
    return std::nullopt;
  }
  return found;
}

void BuyablesManager::SetupBuyables() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Log::Error("The shop opened without a game manager");
    return;
  }
  std::vector<::Buyable>& catalogue = gm->Buyables();
  for (size_t i = 0; i < catalogue.size(); ++i) {
    // The catalogue is a reference to the game manager's own list, so the loaded state is written
    // back there for BuyBuyable and ChooseBuyable to read. Each entry has its own guard, so one
    // unreadable record does not stop the others from being set up.
    Guarded("Reading the catalogue entry", [&] { catalogue[i] = GameRecords::LoadBuyable(catalogue[i]); });
    const ::Buyable& entry = catalogue[i];
    std::optional<BuyableShopItem> item = FindShopItem(entry.buyableId);
    if (!item) continue;
    if (entry.holding == Holding::Own) {
      ShowOwned(*item);
      if (entry.buyableId == gm->GameSettings().ChoosenUfo) {
        ShowActive(*item);
      } else {
        SetupChooseButton(*item);
      }
    } else {
      SetupBuyButton(*item, WholeWeeners(entry.price));
    }
  }
}

void BuyablesManager::SetupChooseButton(BuyableShopItem bsi) {
  Button* b = bsi.button.get();
  if (!b) return;
  // Undoes the disabling by ShowActive when another model takes over as the chosen one.
  b->SetInteractable(true);
  // ChooseBuyable sets the same button up again after every choice; without this, one click would
  // run several handlers.
  b->RemoveAllListeners();
  SetLabel(bsi, "Choose");
  Ref<BuyablesManager> self(this);
  b->AddListener([self, bsi] {
    if (BuyablesManager* m = self.get()) m->OnChooseClicked(bsi);
  });
}

// The chosen model's button says so, and it is the same mark however the model came to be
// chosen: at opening, by a choose click or by its purchase. There is nothing more to do with it.
void BuyablesManager::ShowActive(const BuyableShopItem& bsi) {
  if (Button* b = bsi.button.get()) b->SetInteractable(false);
  SetLabel(bsi, "Active");
}

// The other buttons are reset first, then this one is marked, then the choice is put in the
// settings and saved.
void BuyablesManager::OnChooseClicked(const BuyableShopItem& bsi) {
  ChooseBuyable(bsi.BuyableId);
  ShowActive(bsi);
  if (GameManager* gm = GameManager::Instance()) {
    gm->GameSettings().ChoosenUfo = bsi.BuyableId;
    Guarded("Saving the chosen model", [gm] { gm->SaveGameSettings(std::nullopt); });
  }
}

void BuyablesManager::SetupBuyButton(BuyableShopItem bsi, int _price) {
  SetLabel(bsi, PriceText(_price));
  Button* b = bsi.button.get();
  if (!b) return;
  b->RemoveAllListeners();
  Ref<BuyablesManager> self(this);
  // The handler keeps its own copy of the item and the price, so a click pays the amount that was
  // put on the label.
  b->AddListener([self, bsi, _price] {
    if (BuyablesManager* m = self.get()) m->OnPurchaseClicked(bsi, _price);
  });
}

void BuyablesManager::OnPurchaseClicked(const BuyableShopItem& bsi, int price) {
  // During a count the balance is only part of the way to its target, so comparing a price with it
  // would mean nothing.
  if (isTransactionActive) return;
  GameManager* gm = GameManager::Instance();
  int balance = gm ? gm->Weeners() : 0;
  // A balance equal to the price is enough: 100 weeners buy a model that costs 100.
  if (price > balance) {
    Log::Info("Not enogh money ");
    StartRoutine(NotEnoghMoneyRoutine(bsi, price));
    return;
  }
  // This only starts the count. The model is handed over below without waiting, while the shown
  // balance runs down over the following frames.
  RemoveWeener(price);
  // A failing store write ends the click that met it, not the game.
  Guarded("The purchase", [&] { BuyBuyable(ToString(bsi.BuyableId)); });
  if (Button* b = bsi.button.get()) {
    b->RemoveAllListeners();
    // After the purchase the button chooses, exactly as an owned model's does.
    Ref<BuyablesManager> self(this);
    b->AddListener([self, bsi] {
      if (BuyablesManager* m = self.get()) m->OnChooseClicked(bsi);
    });
  }
  // The purchase stored the model as the chosen one: the buttons say what is stored.
  GameManager* chosen = GameManager::Instance();
  if (chosen && chosen->GameSettings().ChoosenUfo == bsi.BuyableId) {
    ChooseBuyable(bsi.BuyableId);
    ShowActive(bsi);
  } else {
    SetLabel(bsi, "Choose");
  }
}

// Takes the item by value because the routine goes on after the click that started it; a reference
// might not last through the one-second wait.
Routine BuyablesManager::NotEnoghMoneyRoutine(BuyableShopItem bsi, int price) {
  SetLabel(bsi, "not enough weener");
  co_await Seconds(1.0);
  SetLabel(bsi, PriceText(price));
}

void BuyablesManager::BuyBuyable(std::string _id) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  std::vector<::Buyable>& catalogue = gm->Buyables();
  ::Buyable* entry = nullptr;
  for (::Buyable& b : catalogue) {
    if (ToString(b.buyableId) == _id) {
      entry = &b;
      break;
    }
  }
  if (!entry) {
    Log::Error("The catalogue has no entry " + _id);
    return;
  }
  // From here memory changes before the store: the holding, the display, the item's record, and
  // last the choice in the settings. That choice is made only for a model with exactly one shop
  // item.
  entry->holding = Holding::Own;
  std::optional<BuyableShopItem> item = FindShopItem(entry->buyableId);
  if (item) ShowOwned(*item);
  if (entry->buyableId != BuyableId::none) GameRecords::SaveBuyable(*entry);
  if (item) {
    gm->GameSettings().ChoosenUfo = item->BuyableId;
    gm->SaveGameSettings(std::nullopt);
  }
}

// Rebuilds the buttons of all models but the given one: owned ones offer "Choose", the rest show
// their price. It neither stores the choice nor touches the chosen model's own button; the callers
// do both, with ShowActive for the button.
void BuyablesManager::ChooseBuyable(BuyableId _id) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Copies: a rebuild never changes the catalogue, but a handler may run into a new one.
  std::vector<::Buyable> catalogue = gm->Buyables();
  for (const ::Buyable& entry : catalogue) {
    if (entry.buyableId == _id) continue;
    std::optional<BuyableShopItem> item = FindShopItem(entry.buyableId);
    if (!item) continue;
    if (entry.holding == Holding::Own) {
      SetupChooseButton(*item);
    } else {
      SetupBuyButton(*item, WholeWeeners(entry.price));
    }
  }
}

void BuyablesManager::RemoveWeener(int _amount) {
  // Set here and not left to the routine, so that no second purchase can begin before the count
  // has taken its first step.
  isTransactionActive = true;
  StartRoutine(RemoveWeenerRoutine(_amount));
}

void BuyablesManager::AddWeener() {
  giveReward = false;
  isTransactionActive = true;
  StartRoutine(AddWeenerRoutine());
}

// Both counts cut their last step at the target, so the balance lands on it exactly whatever
// the step, and a purchase never takes it below zero.
Routine BuyablesManager::RemoveWeenerRoutine(int amount) {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    isTransactionActive = false;
    co_return;
  }
  // Widened before the sign is turned, because negating the lowest int would overflow. With a
  // balance of 250 and a price of 95 the target is 155; steps of 10 give 240, 230 and so on to
  // 160, and the last one stops at 155 instead of 150.
  const int target = AddWeeners(gm->Weeners(), -static_cast<long long>(amount));
  BeginCount(target);
  while (true) {
    // Fetched again after every wait, since the manager may be gone by the next frame.
    gm = GameManager::Instance();
    if (!gm) break;
    int balance = gm->Weeners();
    // The balance is stored once, on arrival, and not at every step. A price of zero arrives here
    // at once, without any step.
    if (balance <= target) {
      EncryptedPrefs::SetInt(C::PREFKEY_WEENERS, balance);
      countTarget_.reset();
      break;
    }
    balance = std::max(target, AddWeeners(balance, -static_cast<long long>(weenerAdAmount)));
    gm->SetWeeners(balance);
    ShowBalance(balance);
    co_await EndOfFrame();
  }
  isTransactionActive = false;
}

// The same count upwards: from 100 the target is 350, reached in 25 steps of 10.
Routine BuyablesManager::AddWeenerRoutine() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    isTransactionActive = false;
    co_return;
  }
  const int target = AddWeeners(gm->Weeners(), kRewardWeeners);
  BeginCount(target);
  while (true) {
    gm = GameManager::Instance();
    if (!gm) break;
    int balance = gm->Weeners();
    if (balance >= target) {
      EncryptedPrefs::SetInt(C::PREFKEY_WEENERS, balance);
      countTarget_.reset();
      // GetWeeners disabled this button when the advert was requested; it becomes usable again
      // only after the reward has been counted and stored.
      if (Button* b = UIManagerBuyables::Instance().BTNGetWeener()) b->SetInteractable(true);
      break;
    }
    balance = std::min(target, AddWeeners(balance, weenerAdAmount));
    gm->SetWeeners(balance);
    ShowBalance(balance);
    co_await EndOfFrame();
  }
  isTransactionActive = false;
}

void BuyablesManager::BeginCount(int target) { countTarget_ = target; }

// A shop left half-way through a count finishes it at once: the whole price paid and the whole
// reward given, stored, instead of a balance stuck at some step that the next catch would store.
void BuyablesManager::OnDestroy() {
  // Only a running count has a target, so a shop closed at rest writes nothing.
  if (!countTarget_) return;
  int target = *countTarget_;
  countTarget_.reset();
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  Log::Info("The shop closed during a count: the balance is set to " + std::to_string(target) + " and stored");
  gm->SetWeeners(target);
  EncryptedPrefs::SetInt(C::PREFKEY_WEENERS, target);
}

void BuyablesManager::GetWeeners() {
  if (isTransactionActive) return;
  ::RewardedAd* rewarded = RewardedAdGuard::Ready(RewardedAdGuard::LoadCheck::NotInDebug);
  // Without a ready advert the button stays usable and no flag changes, so the player can simply
  // press again.
  if (!rewarded) return;
  if (Button* b = UIManagerBuyables::Instance().BTNGetWeener()) b->SetInteractable(false);
  // Cleared before the new callbacks are set: a flag left from the previous advert could bring the
  // button back while this one is still on the screen.
  advertLost_ = false;
  advertReady_ = false;
  // The wrapper outlives the shop: every callback dies with it.
  Ref<BuyablesManager> self(this);
  // Takes any arguments, because the closed and the failed-to-show callbacks share it. A reward
  // that is still waiting to be counted keeps the closing from marking the advert as lost.
  auto lost = WhileAlive(self, [self](auto&&...) {
    if (!self->giveReward) self->advertLost_ = true;
  });
  rewarded->OnAdOpenedDelegate([] {})
      .OnAdClosedDelegate(lost)
      .OnFaildToLoadDelegate([](services::RewardedAd&, const services::AdFailedToLoadEventArgs&) {})
      .OnFaildToShowDelegate(lost)
      .OnRewardedDelegate(WhileAlive(self, [self](services::RewardedAd&, const services::Reward&) {
        Log::Info("You Earn now weeners");
        self->giveReward = true;
      }))
      .OnNewAdLoadedDelegate(WhileAlive(self, [self] { self->advertReady_ = true; }));
  rewarded->ShowAd(WhileAlive(self, [self](bool shown) {
    if (!shown) self->advertLost_ = true;
  }));
}

void BuyablesManager::BackToMainMenu() {
  leaving_ = true;
  StartRoutine(LoadYourAsyncScene(C::SCENE_MAIN_MENU));
}

// Not a coroutine itself: it hands on the shared loading routine, giving it this screen's load
// bar.
Routine BuyablesManager::LoadYourAsyncScene(std::string _scene) {
  return SceneLoading::LoadYourAsyncScene(std::move(_scene), UIManagerBuyables::Instance().Loadbar());
}
