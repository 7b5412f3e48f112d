#include <string>
#include <vector>

#include "engine/runtime/Behaviour.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {
std::vector<std::string> clicks;

class EventSystemTest : public UiFixture {
 protected:
  Button* MakeButton(const std::string& name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
    Button* b = Element(name, position, size, parent)->AddComponent<Button>();
    b->AddListener([name] { clicks.push_back(name); });
    return b;
  }
};

// Records the drag events it hears, as the page swiper would take them.
class DragProbe : public Behaviour, public IDragHandler {
 public:
  struct Heard {
    std::string what;
    PointerEventData data;
  };
  std::vector<Heard> heard;
  void OnBeginDrag(const PointerEventData& e) override { heard.push_back({"begin", e}); }
  void OnDrag(const PointerEventData& e) override { heard.push_back({"drag", e}); }
  void OnEndDrag(const PointerEventData& e) override { heard.push_back({"end", e}); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& h : heard) out.push_back(h.what);
    return out;
  }
};
}  // namespace

TEST_F(EventSystemTest, ClickGoesToTheTopmostButtonOnly) {
  MakeButton("under", {0, 0}, {400, 400});
  MakeButton("over", {100, 0}, {200, 200});  // later sibling: drawn above
  Button* panel = MakeButton("panel", {0, 500}, {400, 200});
  MakeButton("child", {0, 0}, {100, 100}, &panel->gameObject());  // child: drawn above its parent

  ClickAt({640, 960});  // on both: the later one
  ClickAt({400, 960});  // only under
  ClickAt({540, 1460});
  ClickAt({400, 1460});
  ClickAt({10, 10});  // nothing there
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "child", "panel"}));
  // The driver's point of a covered button lands on what covers it.
  clicks.clear();
  ASSERT_TRUE(ClickObject("over"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"over"}));
}

TEST_F(EventSystemTest, HiddenOrNotInteractableTakeNoClick) {
  MakeButton("base", {0, 0}, {400, 400});
  Button* off = MakeButton("off", {0, 0}, {100, 100});
  Button* hidden = MakeButton("hidden", {0, 0}, {100, 100});
  hidden->gameObject().SetActive(false);

  off->SetInteractable(false);
  ClickAt({540, 960});  // a button that cannot be clicked still covers what is under it
  EXPECT_TRUE(clicks.empty());
  off->Click();  // nor from code
  EXPECT_TRUE(clicks.empty());

  off->gameObject().SetActive(false);
  ClickAt({540, 960});  // hidden ones are not there at all
  EXPECT_EQ(clicks, (std::vector<std::string>{"base"}));
  EXPECT_FALSE(EventSystem::ScreenPointOf("hidden"));

  // A panel's group switches its buttons off, or lets the pointer through.
  clicks.clear();
  GameObject* panel = Element("panel", {0, 0}, {1080, 1920});
  auto* group = panel->AddComponent<CanvasGroup>();
  MakeButton("inPanel", {0, 0}, {100, 100}, panel);
  group->interactable = false;
  ClickAt({540, 960});
  group->interactable = true;
  group->blocksRaycasts = false;
  ClickAt({540, 960});
  group->blocksRaycasts = true;
  ClickAt({540, 960});
  EXPECT_EQ(clicks, (std::vector<std::string>{"base", "inPanel"}));
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  MakeButton("a", {-300, 0}, {200, 200});
  Button* b = MakeButton("b", {300, 0}, {200, 200});
  Press({240, 960});
  Release({840, 960});  // pressed on a, released on b
  Press({10, 10});
  Release({840, 960});  // pressed on nothing
  Press({840, 960});
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(b->CurrentColor(), b->colors.pressedColor);
  MoveTo({860, 970});
  Release({860, 970});  // a small wobble inside is still a click
  EXPECT_FALSE(b->pressed());
  PointerFrame({240, 960}, true);  // press and release within one frame
  pending = [] { Input::SetMouseButton(0, false); };
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"b", "a"}));
}

TEST_F(EventSystemTest, ListenersChangedDuringAClickTakeEffectFromTheNextOne) {
  Button* b = Element("btn", {0, 0}, {200, 200})->AddComponent<Button>();
  b->AddListener([b] {
    clicks.push_back("first");
    b->RemoveAllListeners();
    b->AddListener([] { clicks.push_back("replacement"); });
  });
  b->AddListener([] { clicks.push_back("second"); });
  ASSERT_TRUE(ClickObject("btn"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));
  ASSERT_TRUE(ClickObject("btn"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second", "replacement"}));
  EXPECT_EQ(b->listenerCount(), 1u);

  // A listener that hides its own panel: the click ends cleanly and the next finds nothing.
  clicks.clear();
  b->RemoveAllListeners();
  b->AddListener([b] {
    clicks.push_back("close");
    b->gameObject().SetActive(false);
  });
  ClickAt({540, 960});
  ClickAt({540, 960});
  EXPECT_EQ(clicks, (std::vector<std::string>{"close"}));
}

TEST_F(EventSystemTest, DragBeginDragEndCarryThePressPosition) {
  GameObject* strip = Element("strip", {0, 0}, {1080, 1920});
  auto* probe = strip->AddComponent<DragProbe>();
  Press({100, 500});
  MoveTo({105, 500});  // under the threshold: no drag yet
  EXPECT_TRUE(probe->heard.empty());
  MoveTo({300, 510});
  MoveTo({300, 510});  // no movement, no event
  MoveTo({250, 520});
  Release({400, 520});
  EXPECT_EQ(probe->Names(), (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
  for (auto& h : probe->heard) EXPECT_EQ(h.data.pressPosition, Vector2(100, 500)) << h.what;
  EXPECT_EQ(probe->heard[0].data.position, Vector2(300, 510));
  EXPECT_EQ(probe->heard[2].data.position, Vector2(250, 520));
  EXPECT_EQ(probe->heard[2].data.delta, Vector2(-50, 10));
  EXPECT_EQ(probe->heard[4].data.position, Vector2(400, 520));

  // Back to the press position before the release: the end still comes, at the press x.
  probe->heard.clear();
  Press({500, 500});
  MoveTo({700, 500});
  Release({500, 500});
  ASSERT_EQ(probe->Names(), (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_EQ(probe->heard.back().data.position, probe->heard.back().data.pressPosition);
  // A press without movement is no drag.
  probe->heard.clear();
  ClickAt({500, 500});
  EXPECT_TRUE(probe->heard.empty());
}

// A button on a dragged strip: a tap clicks it, a swipe over it drags the strip and clicks nothing.
TEST_F(EventSystemTest, DragOverAButtonGoesToTheStripAndCancelsTheClick) {
  GameObject* strip = Element("strip", {0, 0}, {1080, 1920});
  auto* probe = strip->AddComponent<DragProbe>();
  Button* item = MakeButton("item", {0, 0}, {400, 400}, strip);
  Press({540, 960});
  MoveTo({640, 960});
  EXPECT_FALSE(item->pressed());
  Release({540, 960});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(probe->Names(), (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  Press({540, 960});
  MoveTo({545, 962});
  Release({545, 962});
  EXPECT_EQ(clicks, (std::vector<std::string>{"item"}));
}

TEST_F(EventSystemTest, DraggedElementHiddenMidwayHearsNoMore) {
  GameObject* strip = Element("strip", {0, 0}, {1080, 1920});
  auto* probe = strip->AddComponent<DragProbe>();
  Press({100, 100});
  MoveTo({300, 100});
  strip->SetActive(false);
  MoveTo({400, 100});
  Release({400, 100});
  EXPECT_EQ(probe->Names(), (std::vector<std::string>{"begin", "drag"}));
}

TEST_F(EventSystemTest, TouchesClickAndDragLikeTheMouse) {
  MakeButton("btn", {0, 0}, {200, 200});
  GameObject* strip = Element("strip", {0, 600}, {1080, 400});
  auto* probe = strip->AddComponent<DragProbe>();
  auto touch = [this](int finger, Vector2 at, TouchPhase phase) {
    pending = [=] { Input::SetTouches({Touch{finger, at, phase}}); };
    Frame();
  };
  touch(3, {540, 960}, TouchPhase::Began);
  touch(3, {540, 960}, TouchPhase::Ended);
  EXPECT_EQ(clicks, (std::vector<std::string>{"btn"}));

  touch(4, {100, 1560}, TouchPhase::Began);
  touch(4, {400, 1560}, TouchPhase::Moved);
  // The platform's mouse echo of a touch is ignored while the touch is down.
  pending = [] {
    Input::SetTouches({Touch{4, {400, 1560}, TouchPhase::Stationary}});
    Input::SetMousePosition(540, 960);
    Input::SetMouseButton(0, true);
  };
  Frame();
  touch(4, {400, 1560}, TouchPhase::Ended);
  ASSERT_EQ(probe->Names(), (std::vector<std::string>{"begin", "drag", "end"}));
  EXPECT_EQ(probe->heard[0].data.pointerId, 4);
  EXPECT_EQ(probe->heard[2].data.pressPosition, Vector2(100, 1560));
  EXPECT_EQ(clicks, (std::vector<std::string>{"btn"}));
}

TEST_F(EventSystemTest, ScreenPointOfIsTheCentreOfAnElementOnScreen) {
  Screen::SetSize(540, 960);
  MakeButton("btn", {100, -200}, {200, 100});
  MakeButton("away", {2000, 0}, {100, 100});
  GameObject* loose = GameObject::Create("loose");
  loose->AddComponent<Button>();  // under no canvas
  auto point = EventSystem::ScreenPointOf("btn");
  ASSERT_TRUE(point);
  EXPECT_NEAR(point->x, 320, 1e-3f);
  EXPECT_NEAR(point->y, 380, 1e-3f);
  EXPECT_FALSE(EventSystem::ScreenPointOf("away"));
  EXPECT_FALSE(EventSystem::ScreenPointOf("loose"));
  EXPECT_FALSE(EventSystem::ScreenPointOf("nothing"));
  canvasObject->SetActive(false);
  EXPECT_FALSE(EventSystem::ScreenPointOf("btn"));
}

TEST_F(EventSystemTest, ModalImageBlocksWhatIsUnderIt) {
  MakeButton("btn", {0, 0}, {200, 200});
  Image* veil = Element("veil", {0, 0}, {1080, 1920})->AddComponent<Image>();
  ClickAt({540, 960});  // a plain image lets the pointer through
  veil->raycastTarget = true;
  ClickAt({540, 960});
  EXPECT_EQ(clicks, (std::vector<std::string>{"btn"}));
}

TEST_F(EventSystemTest, InstalledTwiceStillClicksAndAnimatesOnce) {
  MakeButton("btn", {0, 0}, {200, 200});
  Animator* anm = Element("anm", {0, 0}, {1, 1})->AddComponent<Animator>();
  anm->AddState("S", 10.0f);
  EventSystem& second = UiSystem::Install(eng());
  EXPECT_EQ(EventSystem::Current(), &second);
  anm->Play("S");
  ClickAt({540, 960});
  EXPECT_EQ(clicks, (std::vector<std::string>{"btn"}));
  EXPECT_NEAR(anm->stateTime(), 2.0f / 60.0f, 1e-5f);
}
