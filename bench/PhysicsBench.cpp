// The physics step with a screen full of spawned objects: 1,000 meteors and weeners falling
// (spheres and boxes, each under its own pull like the game's CustomGravity), a kinematic ship
// that follows the pointer, a static passing trigger below it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"

using namespace engine;

namespace {

// Pulls its body down every physics step and puts it back on top once it has fallen out of view,
// as a spawner would (the object count stays at 1,000).
class Faller : public Behaviour {
 public:
  float gravityScale = 1.0f;
  void OnEnable() override {
    rb = GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
  }
  void FixedUpdate() override { rb->AddForce(Vector3(0, -9.81f * gravityScale, 0), ForceMode::Acceleration); }
  void Update() override {
    Vector3 p = transform().position();
    if (p.y < -20.0f) {
      transform().SetPosition(Vector3(p.x, 20.0f, p.z));
      rb->SetVelocity(Vector3(0.0f));
    }
  }
  Rigidbody* rb = nullptr;
};

class ShipMover : public Behaviour {
 public:
  void Update() override {
    t += 0.05f;
    transform().SetPosition(Vector3(4.0f * std::sin(t), -4.0f + std::cos(t), 25.0f));
  }
  float t = 0.0f;
};

struct Scene {
  explicit Scene(int objects) {
    Log::SetStderr(false);
    engine = std::make_unique<Engine>(clock);
    physics = &PhysicsWorld::Install(*engine);
    Random::InitState(7);
    auto* ship = GameObject::Create("ship");
    ship->transform().SetPosition(Vector3(0, -4, 25));
    ship->AddComponent<Rigidbody>()->SetKinematic(true);
    ship->AddComponent<MeshCollider>()->points = {{-1.5f, -0.3f, -1}, {1.5f, -0.3f, -1}, {1.5f, -0.3f, 1},
                                                 {-1.5f, -0.3f, 1}, {0, 0.8f, 0}, {0, -0.6f, 0}};
    auto* net = ship->AddComponent<SphereCollider>();
    net->radius = 1.2f;
    net->SetTrigger(true);
    ship->AddComponent<ShipMover>();
    auto* passed = GameObject::Create("MeteorPassedTrigger");
    passed->transform().SetPosition(Vector3(0, -12, 25));
    auto* box = passed->AddComponent<BoxCollider>();
    box->size = Vector3(40, 2, 4);
    box->SetTrigger(true);
    for (int i = 0; i < objects; ++i) {
      bool meteor = i % 3 != 0;
      auto* go = GameObject::Create(meteor ? "Meteor(Clone)" : "Weener(Clone)");
      go->transform().SetPosition(
          Vector3(Random::Range(-7.0f, 7.0f), Random::Range(-20.0f, 20.0f), meteor ? 25.0f : 24.6f));
      go->AddComponent<Rigidbody>();
      if (meteor) {
        go->AddComponent<SphereCollider>()->radius = 0.35f;
      } else {
        go->AddComponent<BoxCollider>()->size = Vector3(0.5f, 0.2f, 0.2f);
      }
      go->AddComponent<Faller>()->gravityScale = meteor ? 3.0f : 1.0f;
    }
    // Let the world build and the falls get going.
    for (int f = 0; f < 50; ++f) Frame();
  }
  ~Scene() {
    physics = nullptr;
    engine.reset();
  }
  void Frame() {
    clock.Advance(0.02);  // one fixed step in every frame
    engine->Frame();
  }

  VirtualClock clock;
  std::unique_ptr<Engine> engine;
  PhysicsWorld* physics = nullptr;
};

// The physics step alone: poses in, one Bullet step, poses out, contact events.
void BM_PhysicsStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  World& world = scene.engine->world();
  for (auto _ : state) {
    // The pulls, the respawns and the ship's move, untimed, keep the scene as a frame leaves it.
    state.PauseTiming();
    world.FixedUpdateAll();
    world.UpdateAll();
    state.ResumeTiming();
    scene.physics->Step(0.02f);
  }
  state.counters["bodies"] = static_cast<double>(scene.physics->BodyCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole engine frame that holds one fixed step: FixedUpdate and Update of every object too.
void BM_FrameWithSpawnedObjects(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.Frame();
  }
}
BENCHMARK(BM_FrameWithSpawnedObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
