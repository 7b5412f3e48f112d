#include <cmath>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {
class SliderTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    slider = Element("sliSfxVolume", {0, 0}, {600, 60})->AddComponent<Slider>();  // x 240 to 840
    slider->minValue = -80.0f;
    slider->maxValue = 0.0f;
    slider->AddListener([this](float v) { heard.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> heard;
};
}  // namespace

TEST_F(SliderTest, PressAndDragSetTheValueAlongItsRect) {
  Press({240, 960});  // left end
  EXPECT_FLOAT_EQ(slider->value(), -80.0f);
  MoveTo({540, 1200});  // the drag follows x only, also off the slider
  MoveTo({990, 960});   // past the right end
  Release({990, 960});
  EXPECT_EQ(heard, (std::vector<float>{-80.0f, -40.0f, 0.0f}));
  // Half the size on screen: the same fractions.
  Screen::SetSize(540, 960);
  heard.clear();
  Press({195, 480});
  Release({195, 480});
  EXPECT_FLOAT_EQ(slider->value(), -60.0f);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SliderTest, SetValueClampsRoundsAndTellsListenersOfChanges) {
  slider->SetValue(-20.0f);
  slider->SetValue(-20.0f);  // no change, no call
  slider->SetValue(15.0f);
  slider->SetValue(-500.0f);
  slider->SetValue(NAN);  // a broken number lands on the minimum, already there
  EXPECT_EQ(heard, (std::vector<float>{-20.0f, 0.0f, -80.0f}));
  slider->wholeNumbers = true;
  slider->SetValue(-12.6f);
  EXPECT_FLOAT_EQ(slider->value(), -13.0f);
  slider->SetValueWithoutNotify(-5.0f);
  EXPECT_FLOAT_EQ(slider->value(), -5.0f);
  EXPECT_EQ(heard.size(), 4u);
  // A range set the wrong way round still clamps.
  slider->minValue = 0.0f;
  slider->maxValue = -80.0f;
  slider->SetValue(-100.0f);
  EXPECT_FLOAT_EQ(slider->value(), -80.0f);
}

TEST_F(SliderTest, DriverSetsTheValueThroughTheSlidersOwnPath) {
  EXPECT_TRUE(EventSystem::SetSliderValue("sliSfxVolume", -30.0f));
  EXPECT_EQ(heard, (std::vector<float>{-30.0f}));
  slider->SetInteractable(false);
  EXPECT_TRUE(EventSystem::SetSliderValue("sliSfxVolume", -10.0f));
  EXPECT_FLOAT_EQ(slider->value(), -30.0f);
  EXPECT_EQ(errors.size(), 1u);
  ClickAt({840, 960});  // nor by the pointer
  EXPECT_FLOAT_EQ(slider->value(), -30.0f);
  EXPECT_FALSE(EventSystem::SetSliderValue("sliSoundVolume", -10.0f));
  slider->gameObject().SetActive(false);
  EXPECT_FALSE(EventSystem::SetSliderValue("sliSfxVolume", -10.0f));
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  Image* fill = Element("fill", {0, 0}, {0, 0}, &slider->gameObject())->AddComponent<Image>();
  auto& handle = *Element("handle", {0, 0}, {40, 40}, &slider->gameObject())->GetComponent<RectTransform>();
  slider->fill = fill;
  slider->handle = &handle;
  slider->SetValue(-20.0f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.75f);
  EXPECT_NEAR(handle.screenRect().center().x, slider->ScreenPointForValue(-20.0f).x, 1e-3f);
  // The point a press at gives a value gives back that value.
  for (float v : {-80.0f, -55.5f, 0.0f}) EXPECT_NEAR(slider->ValueAtScreenX(slider->ScreenPointForValue(v).x), v, 1e-3f);
}
