/*
 * Fills the settings screen from the stored preferences and turns slider moves into new volumes.
 * Start sets the sliders and labels, then attaches the listeners. Each listener leads to
 * ChangeVolume, which updates the label, the mixer, the preferences record and the save, in that
 * order. Leaving by the back key or the button goes through one routine that loads the main menu
 * scene.
 */
#include "game/menus/SettingsManager.h"

#include <exception>

#include "BuildConfig.h"
#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "game/audio/Sound.h"
#include "game/ads/AdvertOnScreen.h"
#include "game/core/C.h"
#include "game/manager/GameManager.h"
#include "game/core/SceneLoading.h"
#include "game/menus/PercentageText.h"
#include "game/menus/UIManagerSettings.h"
#include "services/links/UrlOpener.h"

using namespace engine;

void SettingsManager::Start() { SetupVolume(); }

void SettingsManager::Update() {
  // A test advert on the screen takes the back key itself.
  if (!leaving_ && Input::GetKeyDown(Key::Escape) && !AdvertOnScreen()) GoToMainmenu();
}

void SettingsManager::SetupVolume() {
  UIManagerSettings& ui = UIManagerSettings::Instance();
  const ::GamePreferences* prefs = GameManager::GamePreferences();
  if (!prefs) Log::Error("The settings screen opened before the preferences were read; showing full volume");
  // Without a record 0 dB stands in, which PercentageText works out as (0 + 80) / 80, or "100 %";
  // a stored -40 would give "50 %".
  float sfx = prefs ? prefs->SFXVolume : 0.0f;
  float sound = prefs ? prefs->SoundVolume : 0.0f;
  // Each value goes in before its listener, so opening the screen changes and saves nothing.
  Ref<SettingsManager> self(this);
  if (Slider* s = ui.SLISfxVolume()) s->SetValue(sfx);
  ui.SetSFXValueText(PercentageText(sfx));
  if (Slider* s = ui.SLISfxVolume()) {
    // The listener goes through a Ref and tests it on each call, so a manager that no longer
    // resolves is skipped.
    s->AddListener([self](float x) {
      if (SettingsManager* m = self.get()) m->OnSfxVolumeChanged(x);
    });
  }
  if (Slider* s = ui.SLISondVolume()) s->SetValue(sound);
  ui.SetSoundValueText(PercentageText(sound));
  if (Slider* s = ui.SLISondVolume()) {
    s->AddListener([self](float x) {
      if (SettingsManager* m = self.get()) m->OnSoundVolumeChanged(x);
    });
  }
}

namespace {
// One volume change: label, mixer, record, save. A step that fails ends the change there.
template <class Mixer, class Field>
void ChangeVolume(float x, void (UIManagerSettings::*setLabel)(const std::string&), Mixer toMixer, Field field) {
  // Label, mixer and record all take this one rounded value, so they agree: -32.5 goes to the even
  // -32, shown as 48 / 80, or "60 %".
  float v = RoundToWholeDecibels(x);
  try {
    (UIManagerSettings::Instance().*setLabel)(PercentageText(v));
    GameManager* gm = GameManager::Instance();
    if (::Sound* sound = gm ? gm->Sound() : nullptr) toMixer(*sound, v);
    ::GamePreferences* prefs = GameManager::GamePreferences();
    // The label has already changed by now, so without a record the new value shows but is not
    // kept.
    if (!prefs) {
      Log::Error("No preferences record to keep the volume in");
      return;
    }
    prefs->*field = v;
    // The record is set before the save, so a save that throws still leaves the new value in
    // memory.
    GameManager::SaveGamePreferences(std::nullopt);
  } catch (const std::exception& e) {
    Log::Error(std::string("The volume change stopped: ") + e.what());
  }
}
}  // namespace

void SettingsManager::OnSfxVolumeChanged(float x) {
  ChangeVolume(
      x, &UIManagerSettings::SetSFXValueText, [](::Sound& s, float v) { s.ChangeMainSfxVolume(v); },
      &::GamePreferences::SFXVolume);
}

void SettingsManager::OnSoundVolumeChanged(float x) {
  // What the preferences call the sound volume is the mixer's ambience volume.
  ChangeVolume(
      x, &UIManagerSettings::SetSoundValueText, [](::Sound& s, float v) { s.ChangeMainAmbienceVolume(v); },
      &::GamePreferences::SoundVolume);
}

void SettingsManager::GoToMainmenu() {
  // Set before the load starts, so Update ignores the back key from then on; nothing here clears
  // it.
  leaving_ = true;
  StartRoutine(LoadYourAsyncScene(C::SCENE_MAIN_MENU));
}

void SettingsManager::OnTermsOfUseClicked() { services::UrlOpener::OpenURL(buildconfig::kLinkTerms); }
void SettingsManager::OnWebClicked() { services::UrlOpener::OpenURL(buildconfig::kLinkWeb); }
void SettingsManager::OnTikTokClicked() { services::UrlOpener::OpenURL(buildconfig::kLinkTikTok); }
void SettingsManager::OnFacebookClicked() { services::UrlOpener::OpenURL(buildconfig::kLinkFacebook); }

Routine SettingsManager::LoadYourAsyncScene(std::string _scene) {
  return SceneLoading::LoadYourAsyncScene(std::move(_scene), UIManagerSettings::Instance().Loadbar());
}
