#pragma once
// The shop: pairs every catalogue entry with its shop item, sells models for weeners with a
// counting balance, lets the player choose an owned model, and grants 250 weeners for a watched
// rewarded advert.
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Routine.h"
#include "game/core/SingletonComponent.h"
#include "game/shop/BuyableShopItem.h"

class BuyablesManager : public SingletonComponent<BuyablesManager> {
 public:
  static constexpr int kRewardWeeners = 250;

  // Weeners per step of either counting routine; a positive whole number.
  int weenerAdAmount = 10;
  std::vector<BuyableShopItem> buyableShopItem;
  bool giveReward = false;
  bool isTransactionActive = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetupBuyables();
  void SetupChooseButton(BuyableShopItem bsi);
  void SetupBuyButton(BuyableShopItem bsi, int _price);
  void BuyBuyable(std::string _id);
  void ChooseBuyable(BuyableId _id);
  void RemoveWeener(int _amount);
  // Bound.
  void AddWeener();
  void GetWeeners();
  void BackToMainMenu();

  engine::Routine LoadYourAsyncScene(std::string _scene);

  // The one shop item with this id; nothing (and an error line) for none or several.
  std::optional<BuyableShopItem> FindShopItem(BuyableId id) const;
  // A catalogue price as the whole weeners that are shown and paid.
  static int WholeWeeners(float price);

 private:
  void OnPurchaseClicked(const BuyableShopItem& bsi, int price);
  void OnChooseClicked(const BuyableShopItem& bsi);
  void ShowActive(const BuyableShopItem& bsi);
  engine::Routine NotEnoghMoneyRoutine(BuyableShopItem bsi, int price);
  engine::Routine RemoveWeenerRoutine(int amount);
  engine::Routine AddWeenerRoutine();
  void ShowBalance(int balance);
  bool leaving_ = false;  // the back key starts one load only
  // The get-weeners button comes back once an advert that ended without a reward (not shown,
  // closed early, failed) is followed by a new loaded one.
  bool advertLost_ = false;
  bool advertReady_ = false;
  void BringBackGetWeener();
  std::optional<int> countTarget_;  // the balance the running count ends on
  void BeginCount(int target);
};
