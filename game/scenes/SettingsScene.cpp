/*
 * Builds the settings screen in code: a title, two captioned volume sliders with value texts, four
 * link buttons, a back button and a load bar, all inside the safe area that MakeMenuScreen
 * returns. Build makes the widgets first, then a UIManagerSettings object that is handed the
 * sliders, value texts and bar, and last a SettingsManager whose methods the buttons call. No
 * volume is read or stored here: the sliders start at their minimum and the value texts start
 * empty.
 */
#include "game/scenes/SettingsScene.h"

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/UIManagerSettings.h"
#include "game/scenes/UiKit.h"

using namespace engine;
using namespace UiKit;

namespace SettingsScene {
namespace {
const Color kTrack{0.25f, 0.25f, 0.40f, 1.0f};
const Color kFill{0.30f, 0.85f, 0.40f, 1.0f};

// The slider's own rect is where a finger takes it, a button's height; the track runs along its
// middle, and the handle travels a track inset by half its width, so it never overhangs the ends.
Slider* AddVolumeSlider(GameObject* parent, const std::string& name, Vector2 position) {
  // The handle is taller than the track, so it stands out by (104 - 80) / 2 = 12 units above and
  // below it.
  constexpr float kWidth = 760.0f, kTrackHeight = 80.0f, kHandleWidth = 48.0f, kHandleHeight = 104.0f;
  GameObject* go = Element(parent, name, Vector2(0.5f, 0.5f), Vector2(kWidth, kButtonHeight), position);
  Slider* slider = go->AddComponent<Slider>();
  slider->minValue = -80.0f;
  slider->maxValue = 0.0f;
  // The anchors span the parent's full width at half its height, so a negative width delta narrows
  // the part: an inset of 24 leaves 760 - 48 = 712 units.
  auto band = [&](const std::string& partName, float height, float inset) {
    GameObject* part = Child(go, partName);
    RectTransform& rt = RectTransform::Of(*part);
    rt.SetAnchors(Vector2(0.0f, 0.5f), Vector2(1.0f, 0.5f));
    rt.sizeDelta = Vector2(-2.0f * inset, height);
    return part;
  };
  Face(band("Track", kTrackHeight, 0.0f), "", kTrack);
  slider->fill = Face(band("Fill", kTrackHeight, 0.0f), "", kFill);
  GameObject* handle = Child(band("HandleSlideArea", kHandleHeight, kHandleWidth * 0.5f), "Handle");
  RectTransform& handleRect = RectTransform::Of(*handle);
  // Both anchors lie on the area's left edge and run from bottom to top, so a height delta of zero
  // takes the area's whole 104 units.
  handleRect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
  handleRect.sizeDelta = Vector2(kHandleWidth, 0.0f);
  Face(handle, "", Color::White());
  slider->handle = &handleRect;
  // Reads minValue, so it has to follow the range above; no change handler is told of this
  // starting value.
  slider->SetValueWithoutNotify(slider->minValue);
  return slider;
}
}  // namespace

void Build() {
  GameObject* area = MakeMenuScreen().area;
  const Vector2 top(0.5f, 1.0f);
  const Vector2 centre(0.5f, 0.5f);
  Label(area, "tmpTitle", top, Vector2(1000.0f, 160.0f), Vector2(0.0f, -120.0f), "Settings", 100.0f);

  // Each caption sits 110 units above its slider. The second group is the first one moved down by
  // 235: captions at 470 and 235, sliders at 360 and 125.
  Label(area, "tmpSfxCaption", centre, Vector2(760.0f, 70.0f), Vector2(-100.0f, 470.0f), "Effects", 52.0f);
  Text* sfxValue = Label(area, "tmpSfxValue", centre, Vector2(200.0f, 70.0f), Vector2(330.0f, 470.0f), "", 52.0f);
  Slider* sfx = AddVolumeSlider(area, "sliSfxVolume", Vector2(0.0f, 360.0f));
  Label(area, "tmpSoundCaption", centre, Vector2(760.0f, 70.0f), Vector2(-100.0f, 235.0f), "Ambience", 52.0f);
  Text* soundValue = Label(area, "tmpSoundValue", centre, Vector2(200.0f, 70.0f), Vector2(330.0f, 235.0f), "", 52.0f);
  Slider* sound = AddVolumeSlider(area, "sliSoundVolume", Vector2(0.0f, 125.0f));

  // The links' labels are a little smaller than the menus', with room to spare at both ends.
  const float linkFont = 52.0f;
  const Vector2 wide(620.0f, kButtonHeight);
  // Two of these at -160 and 160 reach 310 units to either side, in line with the wide buttons'
  // 620, with a gap of 20 between them.
  const Vector2 half(300.0f, kButtonHeight);
  Button* web = AddButton(area, "btnWeb", centre, wide, Vector2(0.0f, -70.0f), "Our web site", kMenuButton, linkFont);
  Button* terms =
      AddButton(area, "btnTerms", centre, wide, Vector2(0.0f, -240.0f), "Terms of use", kMenuButton, linkFont);
  Button* tikTok = AddButton(area, "btnTikTok", centre, half, Vector2(-160.0f, -410.0f), "TikTok", kMenuButton, linkFont);
  Button* facebook =
      AddButton(area, "btnFacebook", centre, half, Vector2(160.0f, -410.0f), "Facebook", kMenuButton, linkFont);
  Button* back = BackButton(area);
  Image* loadbar = Loadbar(area, "loadbar");

  GameObject* uiObject = GameObject::Create("UIManagerSettings");
  UIManagerSettings* ui = uiObject->AddComponent<UIManagerSettings>();
  ui->loadbar = loadbar;
  ui->sliSfxVolume = sfx;
  ui->sliSoundVolume = sound;
  ui->tmpSfxValue = sfxValue;
  ui->tmpSoundValue = soundValue;

  GameObject* managerObject = GameObject::Create("SettingsManager");
  Ref<SettingsManager> settings = managerObject->AddComponent<SettingsManager>();
  // The handlers hold a Ref and test it, so a click that comes after the manager is gone does
  // nothing.
  back->AddListener([settings] {
    if (settings) settings->GoToMainmenu();
  });
  terms->AddListener([settings] {
    if (settings) settings->OnTermsOfUseClicked();
  });
  web->AddListener([settings] {
    if (settings) settings->OnWebClicked();
  });
  tikTok->AddListener([settings] {
    if (settings) settings->OnTikTokClicked();
  });
  facebook->AddListener([settings] {
    if (settings) settings->OnFacebookClicked();
  });
}

}  // namespace SettingsScene
