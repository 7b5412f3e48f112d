#pragma once
// The main menu: best results, the three difficulties, the shop and the settings, and play
// without adverts after two rewarded adverts watched in one launch.
#include <string>

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Routine.h"

class MainMenuManager : public engine::Behaviour {
 public:
  bool giveReward = false;

  void OnEnable() override;
  void Update() override;

  // Bound to the menu's buttons.
  void LoadGameScene(int _hardness);
  void LoadBuyablesScene();
  void LoadSettingsScene();
  void RemoveAds();

  void GiveReward();
  engine::Routine SetupTopScore();
  engine::Routine LoadYourAsyncScene(std::string _scene);

 private:
  void ShowRemoveAdsOffer();
};
