#pragma once
// The player's ship: flies in along the fly-in path when it is made, follows the player's drag
// within a clamped region while the game is in Play, hands its collisions and trigger entries
// to the play manager, and flies off along the game-over path.
#include <functional>

#include "engine/math/Math.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"

namespace engine {
class AudioSource;
}

class Ufo : public engine::Behaviour {
 public:
  using CollisionOnUfo = void (*)(const engine::Collision&);
  using TriggerOnUfo = void (*)(engine::Collider&);

  engine::Ref<engine::MeshCollider> mc;
  float AdjustColliderXMinus = 0.0f;
  float AdjustColliderXPlus = 0.0f;
  engine::Ref<engine::PathCreator> moveInPath;
  engine::Ref<engine::PathCreator> goPath;
  engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Stop;
  float MoveInSpeed = 5.0f;
  bool isDummy = false;
  // The cat riding in the ship.
  engine::Ref<engine::GameObject> cat;
  // The ship's own voice.
  engine::Ref<engine::AudioSource> audioSource;

  engine::Vector3 screenBounds{0.0f};
  engine::Vector3 delta{0.0f};
  bool isFirstFrame = true;
  float ufoColHalfWidth = 0.0f;
  engine::Vector3 touchPos{0.0f};
  // The finger that steers: it keeps steering while others come and go. When it lifts while
  // another is down, that one takes over from where the ship stands.
  static constexpr int kNoFinger = -1;
  int steeringFinger = kNoFinger;

  // How the ship tells its cat to wave; the cat's component may replace it.
  static inline std::function<void(engine::GameObject& cat)> CatWaveHook;

  Ufo();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Routine MoveInShip();
  void PlayGameOverAnim();

  // The steering limits of the ship's centre.
  float LeftLimit() const;
  float RightLimit() const;
  float BottomLimit() const;
  float TopLimit() const;

 private:
  // The screen point of the finger that steers (or the held mouse); false when none is down.
  bool SteeringPointer(engine::Vector2& at);
  engine::Routine GameOverFlight();
  void CatWave();
  void StopBody();

  CollisionOnUfo collisionOnUfo = nullptr;
  TriggerOnUfo triggerOnUfo = nullptr;
};
