/*
 * Runs the play scene from countdown to game over and back. GameManager::gameState and gameNumber
 * steer it: the countdown sets Play and starts the clock, score and spawner routines, which wait
 * through a pause and end when the state or the game number no longer fits. Ship and trigger
 * events come in through static relays. Restarting, leaving and the score reward are only
 * requested by flags, often from advert callbacks, and carried out in Update. A restart resets the
 * values before it starts the next countdown.
 */
#include "game/gameplay/PlayManager.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/physics/Rigidbody.h"
#include "engine/base/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/ads/BannerAd.h"
#include "game/ads/InterstitalAd.h"
#include "game/ads/RewardedAd.h"
#include "game/core/C.h"
#include "game/core/EncryptedPrefs.h"
#include "game/manager/GameManager.h"
#include "game/manager/RewardedAdGuard.h"
#include "game/core/ReleaseManager.h"
#include "game/core/SceneLoading.h"
#include "game/core/WeenersBalance.h"
#include "game/gameplay/CustomGravity.h"
#include "game/gameplay/EffectDuration.h"
#include "game/gameplay/FollowUV.h"
#include "game/gameplay/GameSound.h"
#include "game/gameplay/ScreenBounds.h"
#include "game/gameplay/UIManagerPlay.h"
#include "game/gameplay/Ufo.h"

using namespace engine;

namespace {
GameManager* GM() { return GameManager::Instance(); }
bool AdmobReady() {
  GameManager* gm = GM();
  return gm && gm->IsAdmobInitalized();
}
// Preferences that are not there count as no adverts.
bool PlayerWantsAds() { return GameManager::gamePreferences && GameManager::gamePreferences->withAds; }
::BannerAd* Banner() { return GM() ? GM()->BannerAd() : nullptr; }
::InterstitalAd* Interstitial() { return GM() ? GM()->InterstitalAd() : nullptr; }
void HideBanner() {
  if (::BannerAd* b = Banner()) b->HideBannerAd();
}
bool Is(GameState s) { return GameManager::gameState == s; }
UIManagerPlay& UI() { return UIManagerPlay::Instance(); }
void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->SetText(text);
}
}  // namespace

// Rounds up, so 12.1 reads "13". A float score has at most 39 digits and fits the buffer; snprintf
// would cut a longer number short.
std::string WholeNumberText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", std::ceil(value));
  return buf;
}

int PlayManager::WeenerSpawnTimeRange() const { return Random::Range(1, weenerSpawnTimeRange); }

// Instance() is called only after a search has found a play manager in the scene. With none there
// the result is null and the relays below do nothing.
PlayManager* PlayManager::SceneInstance() {
  if (PlayManager* pm = _instance.get()) return pm;
  if (FindObjectOfType<PlayManager>()) return &Instance();
  return nullptr;
}

FollowUV* PlayManager::FrontStars() const {
  GameObject* go = starsFront.get();
  return go ? go->GetComponent<FollowUV>() : nullptr;
}

FollowUV* PlayManager::BackStars() const {
  GameObject* go = starsBack.get();
  return go ? go->GetComponent<FollowUV>() : nullptr;
}

// ---- Scene start and the per-frame requests ----

void PlayManager::Start() {
  GameManager::gameState = GameState::LoadGameScene;
  // The spawners place objects by these bounds, so they are measured before the countdown can
  // start them.
  screenBounds = MeasureScreenBounds(C::Z_POS);
  SetupWeeners();
  if (!ReleaseManager::Debug) SetupUfo();
  // Must follow SetupUfo, which may replace the ship: the star layers are handed whatever ufo
  // holds at this moment.
  if (!ReleaseManager::Debug) SetupParalaxEffect();
  GameManager::gameState = GameState::GameReady;
  StartCountdown();
  if (AdmobReady() && PlayerWantsAds()) {
    // Requested now so that an advert can be ready by the time Restart or MainMenu wants to show
    // it.
    if (::InterstitalAd* ad = Interstitial()) ad->LoadAd();
    HideBanner();
  }
}

// Each handler clears its own flag first, so one request is carried out once, however many
// callbacks raised the flag before this frame.
void PlayManager::Update() {
  if (resetGameFlag) ResetGame();
  if (mainMenuFlag) GotoMainMenu();
  if (isRewarded) RewardUserWithScorex2();
}

void PlayManager::SetupWeeners() {
  GameManager* gm = GM();
  SetLabel(UI().tmpWeeners, "Weeners " + std::to_string(gm ? gm->Weeners() : 0));
}

void PlayManager::SetupUfo() {
  GameManager* gm = GM();
  if (!gm) {
    Log::Error("No game manager: the scene's own ship flies");
    return;
  }
  BuyableId chosen = gm->GameSettings().ChoosenUfo;
  for (const Buyable& entry : gm->Buyables()) {
    if (entry.buyableId != chosen) continue;
    // A chosen model without a ship ends the search and drops to the error below; ufo is left as
    // it was.
    if (!entry.ufo) break;
    GameObject* made = entry.ufo->Instantiate();
    if (GameObject* own = ufo.get(); own && own != made) {
      // The scene's own ship stands in only when the chosen one cannot be made.
      own->SetActive(false);
      Destroy(own);
    }
    ufo = made;
    return;
  }
  Log::Error("The catalogue has no ship for the chosen model " + ToString(chosen) + "; the scene's own ship flies");
}

void PlayManager::SetupParalaxEffect() {
  if (FollowUV* back = BackStars()) back->SetupUfo(ufo.get());
  if (FollowUV* front = FrontStars()) front->SetupUfo(ufo.get());
}

// ---- Relays and their handlers ----

void PlayManager::CollisionOnUfo(const Collision& collision) {
  if (PlayManager* pm = SceneInstance()) pm->OnCollisionOnUfo(collision);
}

void PlayManager::TriggerOnUfo(Collider& collider) {
  if (PlayManager* pm = SceneInstance()) pm->OnTriggerOnUfo(collider);
}

void PlayManager::MeteorPassedTrigger(Collider& collider) {
  if (PlayManager* pm = SceneInstance()) pm->OnMeteorPassedTrigger(collider);
}

void PlayManager::OnCollisionOnUfo(const Collision& collision) {
  GameObject* other = collision.collider ? &collision.collider->gameObject() : collision.gameObject;
  // Only a name that begins with "Meteor" ends the game: "Meteor(Clone)" does, "BigMeteor" does
  // not. There is no description to pass, as GameOver takes it from the collision.
  if (other && other->name().rfind("Meteor", 0) == 0) GameOver(&collision, nullptr);
}

void PlayManager::OnTriggerOnUfo(Collider& collider) {
  if (collider.CompareTag("weener_tag")) ChaseWeener(collider);
}

void PlayManager::OnMeteorPassedTrigger(Collider& collider) {
  // Counted by tag, so weeners and other objects that enter the volume leave the number alone.
  if (collider.CompareTag("meteor_tag")) meteorPassed = meteorPassed + 1;
}

// ---- Game over ----

void PlayManager::GameOver(const Collision* collision, Spawnable* dummy) {
  // Set first because the score and weener routines are not stopped by handle below; they end when
  // they next check the state.
  GameManager::gameState = GameState::GameOver;
  GameSound::PlayPlayable(PlayableId::AMBMainMenuSound, nullptr, 1.0f);
  GameSound::PlayPlayable(PlayableId::SFXExplosion, nullptr, 1.0f);

  // A collision takes precedence over dummy: the explosion then comes from the object that was
  // hit. The dummy serves a game ended from the menu, where nothing was hit.
  Spawnable* description = dummy;
  if (collision) {
    GameObject* hit = collision->gameObject ? collision->gameObject
                      : collision->collider ? &collision->collider->gameObject()
                                            : nullptr;
    description = hit ? hit->GetComponent<Spawnable>() : nullptr;
  }
  GameObject* ship = ufo.get();
  if (description && description->expolsion) {
    GameObject* explosion = description->expolsion->Instantiate();
    if (ship) explosion->transform().SetPosition(ship->transform().position());
  } else {
    Log::Error("No explosion to show at the game over");
  }
  if (ship) {
    if (Ufo* u = ship->GetComponent<Ufo>()) u->PlayGameOverAnim();
  }

  // The handles are tested because a game can end before a routine was ever started.
  if (meteorspawnerRoutin) StopRoutine(meteorspawnerRoutin);
  if (gameWatch) StopRoutine(gameWatch);
  if (rotateUfoRoutine) StopRoutine(rotateUfoRoutine);

  // Comes after the explosion is made, since the description read above may belong to a meteor
  // that is destroyed here.
  DestroySpawnables({SpawnableId::Meteor, SpawnableId::Weener});

  // Besides slowing the stars, this brings the back layer under the 0.21 limit in OnOneSecPassed,
  // so the next game can speed up again.
  if (FollowUV* front = FrontStars()) front->speedFrontStars = 0.01f;
  if (FollowUV* back = BackStars()) back->speedBackStars = 0.01f;

  UIManagerPlay& ui = UI();
  SetLabel(ui.tmpGameOverScreenScore, "Score " + WholeNumberText(score));
  SetLabel(ui.tmpLevel, "Level " + std::to_string(level));
  SetLabel(ui.tmpMeteorsPassed, "Meteors " + std::to_string(meteorPassed));

  // The saved best drops the fraction; a score past the int range is kept at its largest value.
  double whole = std::trunc(static_cast<double>(score));
  // Converting a double beyond the int range is undefined in C++, hence the test before the cast.
  // A score of 12.7 is saved as 12, though the label rounds it up to 13.
  int saved = whole >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(whole);
  if (GameManager* gm = GM()) gm->SaveNewTopScores(level, saved, meteorPassed);

  ui.OpenGameOverScreen(2500);
}

// ---- A new game ----

void PlayManager::RestartGame() { Restart(); }

// Ends in resetGameFlag whichever way it goes: at once when no advert is to be shown, otherwise
// when the advert closes or ShowAd reports that none was loaded.
void PlayManager::Restart() {
  if (!AdmobReady()) {
    resetGameFlag = true;
    Log::Error("ERORR, Admob Not initalized");
    return;
  }
  ::InterstitalAd* ad = Interstitial();
  if (PlayerWantsAds() && ReleaseManager::withAds && ad) {
    HideBanner();
    // The callbacks may run after this scene has gone, so they hold a Ref and test it instead of
    // capturing this.
    Ref<PlayManager> self(this);
    ad->OnAdClosedDelegate([self](auto&, const auto&) {
        if (PlayManager* pm = self.get()) pm->resetGameFlag = true;
      }).OnFaildToLoadDelegate([](auto&, const auto&) {});
    ad->ShowAd([self](bool isLoaded) {
      Log::Info(std::string("Is Ad Loadet ") + (isLoaded ? "True" : "False"));
      if (!isLoaded) {
        if (PlayManager* pm = self.get()) pm->resetGameFlag = true;
      }
    });
    return;
  }
  resetGameFlag = true;
}

void PlayManager::ResetGame() {
  resetGameFlag = false;
  // The reset leaves the state at GameReady and StartCountdown then moves it to PrepareGame. In
  // the reverse order OpenMenu would no longer be refused during the countdown.
  ResetToGameReadyState();
  StartCountdown();
  UI().CloseGameOverScreen(0);
}

void PlayManager::ResetToGameReadyState() {
  GameManager::gameState = GameState::GameReady;
  score = 0.0f;
  meteorSpawnTime = 2.0f;
  gameRunningInSeconds = 0;
  level = 1;
  meteorPassed = 0;
  // Ends the doubled score of the last game; a reward lasts for one game only.
  scoreScale = 1.0f;
  UIManagerPlay& ui = UI();
  if (Button* b = ui.btnAdx2.get()) b->SetInteractable(true);
  isScoreX2 = false;
  ResetUfo();
  SetLabel(ui.tmpScore, "Score " + WholeNumberText(score));
  SetLabel(ui.tmpLevelText, "Level " + std::to_string(level));
}

void PlayManager::ResetUfo() {
  GameObject* ship = ufo.get();
  if (!ship) {
    Log::Error("No ship to reset");
    return;
  }
  ship->transform().SetPosition(Vector3(0.0f, 0.0f, 25.0f));
  if (Rigidbody* rb = ship->GetComponent<Rigidbody>()) {
    // Moving the ship does not stop it: speed and spin left from the collision would carry it off
    // its starting place.
    rb->SetVelocity(Vector3(0.0f));
    rb->SetAngularVelocity(Vector3(0.0f));
  }
  ship->transform().SetRotation(IdentityRotation());
  ship->SetActive(true);
  // The handle is kept so that GameOver can stop a turn that is still running.
  rotateUfoRoutine = StartRoutine(RotateUfo());
}

Routine PlayManager::RotateUfo() {
  co_await Seconds(secondsToWaitUnitlShipRotates);
  const Quaternion target = Euler(0.0f, 180.0f, 0.0f);
  while (true) {
    GameObject* ship = ufo.get();
    if (!ship) co_return;
    Quaternion r = ship->transform().rotation();
    // This y is a quaternion component, not an angle: the sine of half the turn about the y axis.
    // A quarter turn gives about 0.71 and the half turn aimed at gives 1, which ends the routine.
    if (std::fabs(r.y) >= 1.0f) co_return;
    ship->transform().SetRotation(Lerp(r, target, ufoRotationSpeed * Time::deltaTime()));
    co_await EndOfFrame();
  }
}

// ---- The menu screen ----

void PlayManager::OpenMenu() {
  // Pausing here would break the flow: ResumeGame always sets Play, which would start a game
  // before its countdown ended or revive one that is over.
  if (Is(GameState::PrepareGame) || Is(GameState::GameOver)) return;
  if (AdmobReady()) {
    if (::BannerAd* b = Banner()) b->ShowBannerAd();
  }
  // A pause has two parts: the time scale halts scaled time, and the Pause state holds the game's
  // routines. ResumeGame has to undo both.
  Time::SetTimeScale(0.0f);
  GameSound::PauseAmbienceSound();
  UIManagerPlay& ui = UI();
  SetLabel(ui.tmpCurrentScore, "Score " + WholeNumberText(score));
  GameManager::gameState = GameState::Pause;
  ui.OpenMenuScreen(0);
}

void PlayManager::ResumeGame() {
  if (AdmobReady()) HideBanner();
  Time::SetTimeScale(1.0f);
  GameSound::UnpauseAmbienceSound();
  GameManager::gameState = GameState::Play;
  UI().CloseMenuScreen(0);
}

void PlayManager::RestartGameFromMenu() {
  // Resuming first restores the time scale and closes the menu, so the game over does not run in
  // frozen time. GameOver then sets its own state over the Play set here.
  ResumeGame();
  GameOver(nullptr, meteorDummy.get());
}

// ---- Leaving for the main menu ----

void PlayManager::MainMenu() {
  ::InterstitalAd* ad = Interstitial();
  if (AdmobReady() && PlayerWantsAds() && ReleaseManager::withAds && ad) {
    HideBanner();
    Ref<PlayManager> self(this);
    auto request = [self](auto&, const auto&) {
      if (PlayManager* pm = self.get()) pm->mainMenuFlag = true;
    };
    // Unlike in Restart, a failed load also counts as a request to leave, so the player is not
    // held in the scene by a missing advert.
    ad->OnAdClosedDelegate(request).OnFaildToLoadDelegate(request);
    ad->ShowAd([self](bool isLoaded) {
      Log::Info(std::string("Is Ad Loadet ") + (isLoaded ? "True" : "False"));
      if (!isLoaded) {
        if (PlayManager* pm = self.get()) pm->mainMenuFlag = true;
      }
    });
    return;
  }
  mainMenuFlag = true;
}

void PlayManager::GotoMainMenu() {
  mainMenuFlag = false;
  // The player may come from the pause menu, where the time scale is 0; it would otherwise stay 0
  // into the main menu.
  Time::SetTimeScale(1.0f);
  GameSound::PlayPlayable(PlayableId::AMBMainMenuSound, nullptr, 1.0f);
  StartRoutine(LoadYourAsyncScene());
}

Routine PlayManager::LoadYourAsyncScene() {
  co_await SceneLoading::LoadYourAsyncScene(C::SCENE_MAIN_MENU, UI().imgLoad);
}

// ---- Countdown, stopwatch, levels and score ----

void PlayManager::StartCountdown() {
  // Marks routines of the previous game as outdated. One started in game 1 that wakes during game
  // 2 finds 1 against 2 and ends, even though the state is Play again.
  ++gameNumber;
  GameManager::gameState = GameState::PrepareGame;
  if (Text* t = UI().tmpCountDown.get()) t->gameObject().SetActive(true);
  GameSound::StopAmbienceSound();
  StartRoutine(CountDown());
}

Routine PlayManager::CountDown() {
  for (int i = 3; i > 0; --i) {
    SetLabel(UI().tmpCountDown, std::to_string(i));
    GameSound::PlayPlayable(PlayableId::SFXCountDown, nullptr, 1.0f);
    co_await Seconds(1.0);
  }
  if (Text* t = UI().tmpCountDown.get()) t->gameObject().SetActive(false);
  // Must come before the routines are started: each checks for Play in its first round and would
  // end at once in PrepareGame.
  GameManager::gameState = GameState::Play;
  GameSound::PlayPlayable(PlayableId::AMBGameSound, nullptr, 1.0f);
  StartMeteorspawner();
  StartWeenerSpawner();
  StartGameStopWatch();
  StartRoutine(sc());
}

void PlayManager::StartGameStopWatch() { gameWatch = StartRoutine(Watch()); }

Routine PlayManager::Watch() {
  // A copy taken at the start; comparing it with the member later tells whether a newer game has
  // begun.
  const int game = gameNumber;
  while (true) {
    // A pause is waited through, so one that begins as a wait ends does not stop the clock.
    while (Is(GameState::Pause)) co_await NextFrame();
    if (!Is(GameState::Play) || game != gameNumber) co_return;
    co_await Seconds(1.0);
    // The state is not checked between the wait and this count, so it is GameOver's StopRoutine
    // that keeps a finished game from gaining another second.
    gameRunningInSeconds = gameRunningInSeconds + 1;
    OnOneSecPassed();
  }
}

void PlayManager::OnOneSecPassed() {
  // Seconds per level. In Medium, starting from level 1, the seconds 5, 10 and 15 lead to levels
  // 2, 3 and 4.
  int n = GameManager::gameMode == GameMode::Easy ? 10 : GameManager::gameMode == GameMode::Medium ? 5 : 2;
  if (gameRunningInSeconds % n != 0) return;
  level = level + 1;
  SetLabel(UI().tmpLevelText, "Level " + std::to_string(level));
  FollowUV* back = BackStars();
  // The back layer's speed decides for both layers. If startSpeedScale were 0.02, level 11 would
  // still raise them, from 0.20 to 0.22, and level 12 would not.
  if (back && back->speedBackStars < 0.21f) {
    if (FollowUV* front = FrontStars()) front->speedFrontStars = startSpeedScale * static_cast<float>(level);
    back->speedBackStars = startSpeedScale * static_cast<float>(level);
  }
  // Meteors come faster with each level: from 2.0 seconds, ten level-ups lead to about 1.0. The
  // test stops the shortening near 0.5, so the wait cannot reach zero.
  if (meteorSpawnTime > 0.5f) meteorSpawnTime = meteorSpawnTime - 0.1f;
}

float PlayManager::getGamemodeScoreBooster() const {
  switch (GameManager::gameMode) {
    case GameMode::Easy: return 1.0f;
    case GameMode::Medium: return 2.0f;
    default: return 5.0f;
  }
}

Routine PlayManager::sc() {
  const int game = gameNumber;
  while (true) {
    while (Is(GameState::Pause)) co_await NextFrame();
    if (!Is(GameState::Play) || game != gameNumber) co_return;
    // Added about ten times a second. Medium at level 3 with the doubled scale gives 2 x 2 x 3 =
    // 12 points a round, roughly 120 a second.
    score = score + (scoreScale * getGamemodeScoreBooster()) * static_cast<float>(level);
    SetLabel(UI().tmpScore, "Score " + WholeNumberText(score));
    co_await Seconds(0.1);
  }
}

void PlayManager::ScoreX2() {
  if (isScoreX2) return;
  if (Is(GameState::PrepareGame) || Is(GameState::GameOver)) return;
  // Set before the advert is asked for, so a second press meanwhile does nothing. Scorex2Ad takes
  // it back when no advert is ready, and the player can try again.
  isScoreX2 = true;
  Scorex2Ad();
}

void PlayManager::Scorex2Ad() {
  ::RewardedAd* ad = RewardedAdGuard::Ready(RewardedAdGuard::LoadCheck::NotInDebug);
  if (!ad) {
    isScoreX2 = false;
    return;
  }
  HideBanner();
  Ref<PlayManager> self(this);
  ad->OnAdOpenedDelegate([] {})
      .OnAdClosedDelegate([] {})
      .OnFaildToLoadDelegate([](auto&, const auto&) {})
      .OnFaildToShowDelegate([](auto&, const auto&) {})
      .OnRewardedDelegate([self](auto&, const auto&) {
        Log::Info("You Earn now");
        if (PlayManager* pm = self.get()) pm->isRewarded = true;
      });
  ad->ShowAd([](bool) {});
}

void PlayManager::RewardUserWithScorex2() {
  isRewarded = false;
  // Applies to points added from now on; the score already reached is not doubled.
  scoreScale = 2.0f;
  if (Button* b = UI().btnAdx2.get()) b->SetInteractable(false);
}

// ---- Spawning ----

void PlayManager::StartMeteorspawner() { meteorspawnerRoutin = StartRoutine(MeteorSpawner()); }

void PlayManager::StartWeenerSpawner() { weenerSpawnRoutin = StartRoutine(WeenerSpawner()); }

Routine PlayManager::MeteorSpawner() {
  const int game = gameNumber;
  while (true) {
    while (Is(GameState::Pause)) co_await NextFrame();
    if (!Is(GameState::Play) || game != gameNumber) co_return;
    // The level is the gravity factor, so meteors fall faster as the game goes on. The first one
    // is made before any wait.
    InstantiateSpawnable(SpawnableId::Meteor, static_cast<float>(level), 0.0f);
    // Read anew each round, so a level-up shortens the next wait without restarting the routine.
    co_await Seconds(meteorSpawnTime);
  }
}

Routine PlayManager::WeenerSpawner() {
  const int game = gameNumber;
  while (true) {
    while (Is(GameState::Pause)) co_await NextFrame();
    if (!Is(GameState::Play) || game != gameNumber) co_return;
    float g = Random::Range(weenerGravityMin, weenerGravityMax);
    // The result is null when no weener is described or its template is missing; the round then
    // only waits. The 0.4 sets weeners at a slightly smaller z than meteors.
    if (GameObject* w = InstantiateSpawnable(SpawnableId::Weener, g, 0.4f)) {
      float tx = static_cast<float>(Random::Range(100, 150));
      float ty = static_cast<float>(Random::Range(100, 150));
      float tz = static_cast<float>(Random::Range(100, 150));
      if (Rigidbody* rb = w->GetComponent<Rigidbody>()) rb->AddTorque(Vector3(tx, ty, tz), ForceMode::Force);
    }
    co_await Seconds(WeenerSpawnTimeRange());
  }
}

GameObject* PlayManager::InstantiateSpawnable(SpawnableId _id, float _gravityScale, float _ZdirPlus) {
  Spawnable* description = nullptr;
  for (const Ref<Spawnable>& s : ObjectsToSpawn) {
    // The first description with the id wins; later ones with the same id are not reached.
    if (s && s->id == _id) {
      description = s.get();
      break;
    }
  }
  if (!description) return nullptr;
  if (!description->spawnebalTemplate) {
    Log::Error("The description of spawnable " + std::to_string(static_cast<int>(_id)) + " has no template");
    return nullptr;
  }
  const Template& t = *description->spawnebalTemplate;
  // Keeps the centre 0.1 inside the side edges: a half width of 3 gives -2.9 to 2.9. The height is
  // twice the upper edge, so objects start out of view and fall in.
  float x = Random::Range(0.1f - screenBounds.x, screenBounds.x - 0.1f);
  // Made in place, so its body joins the physics world where it falls from.
  GameObject* go = t.Instantiate(Vector3(x, 2.0f * screenBounds.y, C::Z_POS - _ZdirPlus), t.prototype().transform().rotation());
  // A description's gravity of 0.5 at level 4 gives a scale of 2, which CustomGravity turns into
  // -19.62 with its default globalGravity.
  if (CustomGravity* g = go->GetComponent<CustomGravity>()) g->gravityScale = description->gravity * _gravityScale;
  return go;
}

void PlayManager::DestroySpawnables(const std::vector<SpawnableId>& _ids) {
  for (SpawnableId id : _ids) {
    for (Spawnable* s : FindObjectsOfType<Spawnable>()) {
      if (s->id == id) Destroy(&s->gameObject());
    }
  }
}

void PlayManager::ChaseWeener(Collider& _col) {
  GameObject& weener = _col.gameObject();
  // A weener already caught in this step (it may touch with more than one shape) counts once.
  if (!weener.activeInHierarchy()) return;
  GameManager* gm = GM();
  int balance = AddWeeners(gm ? gm->Weeners() : 0, 1);
  if (gm) gm->SetWeeners(balance);
  // Switching it off is what the check at the top relies on: a second contact in the same step
  // then finds it inactive and is not counted.
  weener.SetActive(false);
  // Saved with every catch, so the balance does not depend on the game reaching its end.
  EncryptedPrefs::SetInt(C::PREFKEY_WEENERS, balance);
  SetLabel(UI().tmpWeeners, "Weener " + std::to_string(balance));
  GameSound::PlayPlayable(PlayableId::SFXSuckWeener, nullptr, Random::Range(0.8f, 1.8f));

  Vector3 at = weener.transform().position();
  GameObject* effect = nullptr;
  Spawnable* own = weener.GetComponent<Spawnable>();
  if (own && own->expolsion) effect = own->expolsion->Instantiate(at, IdentityRotation());
  if (rewardText) {
    GameObject* text = rewardText->Instantiate(at + Vector3(0.0f, 1.0f, -4.0f), IdentityRotation());
    Vector3 p = text->transform().position();
    // Keeps the text's centre 2.2 from the sides. With a half width of 5 the limits are -2.8 and
    // 2.8, so a catch at 4.1 shows its text at 2.8.
    float left = 2.2f - screenBounds.x;
    float right = screenBounds.x - 2.2f;
    if (p.x < left && p.x < 0.0f) p.x = left;
    if (p.x > right && p.x > 0.0f) p.x = right;
    text->transform().SetPosition(p);
  }
  if (effect) {
    EffectDuration* d = effect->GetComponent<EffectDuration>();
    // An effect without an EffectDuration gets no delay and is removed straight away; the
    // component is what keeps a burst visible.
    Destroy(effect, d ? d->duration : 0.0f);
  }
  // Left to the end because the position and the burst's template are read from the weener above.
  Destroy(&weener);
}
