/*
 * Gives the settings code its sliders, labels and load bar through one shared component. The
 * slider getters return raw pointers that may be null, so callers test them before use.
 */
#pragma once
// The settings screen's elements. The scene sets every field.
#include <string>

#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonComponent.h"

class UIManagerSettings : public SingletonComponent<UIManagerSettings> {
 public:
  engine::Ref<engine::Image> loadbar;
  engine::Ref<engine::Slider> sliSfxVolume;
  engine::Ref<engine::Slider> sliSoundVolume;
  engine::Ref<engine::Text> tmpSoundValue;
  engine::Ref<engine::Text> tmpSfxValue;

  engine::Ref<engine::Image> Loadbar() const { return loadbar; }
  void SetLoadbar(engine::Image* image) { loadbar = image; }
  engine::Slider* SLISfxVolume() const { return sliSfxVolume.get(); }
  engine::Slider* SLISondVolume() const { return sliSoundVolume.get(); }

  // The label setters do nothing when their text is absent, so a volume change still carries on to
  // the mixer and the save.
  void SetSoundValueText(const std::string& text) {
    if (engine::Text* t = tmpSoundValue.get()) t->SetText(text);
  }
  void SetSFXValueText(const std::string& text) {
    if (engine::Text* t = tmpSfxValue.get()) t->SetText(text);
  }
};
