#pragma once
// The settings screen: the effects and ambience volumes, each applied and saved as its slider
// moves, the maker's four pages, and the way back to the main menu.
#include <string>

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Routine.h"

class SettingsManager : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

  void SetupVolume();
  // Bound to the screen's buttons.
  void GoToMainmenu();
  void OnTermsOfUseClicked();
  void OnWebClicked();
  void OnTikTokClicked();
  void OnFacebookClicked();

  engine::Routine LoadYourAsyncScene(std::string _scene);

 private:
  void OnSfxVolumeChanged(float x);
  void OnSoundVolumeChanged(float x);
  bool leaving_ = false;  // the back key starts one load only
};
