#pragma once
// The play scene's manager: sets the scene up, drives every game through the global state
// (countdown, play, pause, game over, a new countdown), keeps the clock, the score and the
// level, spawns meteors and weeners, and leaves for the main menu.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Template.h"
#include "game/core/SingletonComponent.h"
#include "game/gameplay/Spawnable.h"
#include "game/gameplay/SpawnableId.h"

class FollowUV;
class UIManagerPlay;

class PlayManager : public SingletonComponent<PlayManager> {
 public:
  // Bindings (scene).
  engine::Ref<engine::GameObject> ufo;
  engine::Ref<engine::GameObject> starsBack;
  engine::Ref<engine::GameObject> starsFront;
  engine::Ref<Spawnable> meteorDummy;
  const engine::Template* rewardText = nullptr;
  std::vector<engine::Ref<Spawnable>> ObjectsToSpawn;

  // Tuning (scene).
  float ufoRotationSpeed = 1.0f;
  float secondsToWaitUnitlShipRotates = 1.0f;
  int weenerSpawnTimeRange = 6;
  float weenerGravityMin = 0.4f;
  float weenerGravityMax = 4.0f;
  float scoreScale = 1.0f;
  float startSpeedScale = 0.01f;

  // Run-time state.
  engine::RoutineHandle rotateUfoRoutine;
  engine::RoutineHandle meteorspawnerRoutin;
  engine::RoutineHandle weenerSpawnRoutin;
  engine::RoutineHandle gameWatch;
  engine::Vector3 screenBounds{0.0f};
  int gameRunningInSeconds = 0;
  int level = 1;
  int meteorPassed = 0;
  float score = 0.0f;
  float meteorSpawnTime = 2.0f;
  bool resetGameFlag = false;
  bool mainMenuFlag = false;
  bool isScoreX2 = false;
  bool isRewarded = false;
  // Counts the games of this scene; a routine of an earlier game ends when it sees a later one.
  int gameNumber = 0;

  // A fresh pause between weeners, 1 to weenerSpawnTimeRange - 1 whole seconds.
  int WeenerSpawnTimeRange() const;
  void SetWeenerSpawnTimeRange(int range) { weenerSpawnTimeRange = range; }

  void Start() override;
  void Update() override;

  // Relays bound by the ship and the passing trigger; they reach the scene's play manager.
  static void CollisionOnUfo(const engine::Collision& collision);
  static void TriggerOnUfo(engine::Collider& collider);
  static void MeteorPassedTrigger(engine::Collider& collider);

  // Buttons.
  void RestartGame();
  void OpenMenu();
  void ResumeGame();
  void RestartGameFromMenu();
  void MainMenu();
  void ScoreX2();
  void Scorex2Ad();

 protected:
  void OnCollisionOnUfo(const engine::Collision& collision);
  void OnTriggerOnUfo(engine::Collider& collider);
  void OnMeteorPassedTrigger(engine::Collider& collider);

 private:
  friend struct PlayManagerProbe;  // tests reach the inner steps through it

  // Scene start and a game's end.
  void SetupWeeners();
  void SetupUfo();
  void SetupParalaxEffect();
  void GameOver(const engine::Collision* collision, Spawnable* meteorDummy);
  void Restart();
  void ResetGame();
  void ResetToGameReadyState();
  void ResetUfo();
  engine::Routine RotateUfo();
  void GotoMainMenu();
  engine::Routine LoadYourAsyncScene();

  // Clock, score and levels.
  void StartCountdown();
  engine::Routine CountDown();
  void StartGameStopWatch();
  engine::Routine Watch();
  void OnOneSecPassed();
  float getGamemodeScoreBooster() const;
  engine::Routine sc();
  void RewardUserWithScorex2();

  // Spawning.
  void StartMeteorspawner();
  void StartWeenerSpawner();
  engine::Routine MeteorSpawner();
  engine::Routine WeenerSpawner();
  engine::GameObject* InstantiateSpawnable(SpawnableId _id, float _gravityScale, float _ZdirPlus);
  void DestroySpawnables(const std::vector<SpawnableId>& _ids);
  void ChaseWeener(engine::Collider& _col);

  FollowUV* FrontStars() const;
  FollowUV* BackStars() const;
  static PlayManager* SceneInstance();
};

// "Score 42": the score rounded up and written in full, however many digits it has.
std::string WholeNumberText(double value);
