#pragma once
// A headless engine with physics and a camera at the origin looking along +z, as in the play
// scene, for the gameplay components one at a time.
#include "engine/input/Input.h"
#include "engine/runtime/Camera.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/base/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/manager/GameManager.h"
#include "game/gameplay/ScreenBounds.h"
#include "tests/engine/EngineFixture.h"

class GameplayFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine::PhysicsWorld::Install(eng());
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->AddComponent<engine::Camera>();
    bounds = MeasureScreenBounds(25.0f);
    GameManager::gameState = GameState::Play;
  }

  // A path object with the given tag, straight through its anchors.
  engine::PathCreator* AddPath(const std::string& tag, std::vector<engine::Vector3> anchors) {
    engine::GameObject* go = engine::GameObject::Create(tag);
    go->SetTag(tag);
    auto* path = go->AddComponent<engine::PathCreator>();
    path->SetBezierPath(engine::BezierPath::ThroughAnchors(anchors));
    return path;
  }

  engine::Vector3 bounds{0.0f};
};
