#pragma once
// A headless engine with the UI installed, a canvas on a 1080x1920 screen, and a pointer driven
// through Input at the platform-events step, as the desktop and the headless driver do.
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/base/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/EngineFixture.h"

class UiFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Screen::SetSize(1080, 1920);
    engine::Input::Reset();
    events = &engine::UiSystem::Install(eng());
    eng().AddPlatformEventsHook([this] {
      if (pending) {
        auto action = std::move(pending);
        pending = nullptr;
        action();
      }
    });
    canvasObject = engine::GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
  }

  // A child of `parent` (the canvas when null) anchored at its centre.
  engine::GameObject* Element(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                              engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetParent(&(parent ? parent : canvasObject)->transform());
    auto& rt = engine::RectTransform::Of(*go);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
  }

  void PointerFrame(engine::Vector2 at, bool held) {
    pending = [at, held] {
      engine::Input::SetMousePosition(at.x, at.y);
      engine::Input::SetMouseButton(0, held);
    };
    Frame();
  }
  void Press(engine::Vector2 at) { PointerFrame(at, true); }
  void MoveTo(engine::Vector2 at) { PointerFrame(at, true); }
  void Release(engine::Vector2 at) { PointerFrame(at, false); }
  void ClickAt(engine::Vector2 at) {
    Press(at);
    Release(at);
  }
  // The driver's click: the element's centre, pressed on one frame and released on the next.
  bool ClickObject(const std::string& name) {
    auto point = engine::EventSystem::ScreenPointOf(name);
    if (!point) return false;
    ClickAt(*point);
    return true;
  }

  engine::EventSystem* events = nullptr;
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  std::function<void()> pending;
};
