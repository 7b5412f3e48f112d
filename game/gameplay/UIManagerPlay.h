#pragma once
// The play scene's screen elements and its two animated panels, the game-over screen and the
// menu (pause) screen. It holds no game logic: the play manager writes every text.
#include "engine/runtime/Ref.h"
#include "engine/runtime/Task.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonComponent.h"

class UIManagerPlay : public SingletonComponent<UIManagerPlay> {
 public:
  // The scene binds these.
  // ------ Play Screen ------
  engine::Ref<engine::Text> tmpLevelText;
  engine::Ref<engine::Text> tmpScore;
  engine::Ref<engine::Text> tmpLevel;
  engine::Ref<engine::Text> tmpMeteorsPassed;
  engine::Ref<engine::Text> tmpWeeners;
  engine::Ref<engine::Text> tmpCountDown;
  engine::Ref<engine::Button> btnAdx2;
  // ------ Gameover Screen ------
  engine::Ref<engine::Text> tmpGameOverScreenScore;
  engine::Ref<engine::Image> imgLoad;
  // ------ Menu Screen ------
  engine::Ref<engine::Text> tmpCurrentScore;
  // ------ Others ------
  engine::Ref<engine::Animator> anmGameOverScreen;
  engine::Ref<engine::Animator> anmMenuScreen;

  engine::Text* TMPLevelText() const { return tmpLevelText.get(); }
  void SetTMPLevelText(engine::Text* t) { tmpLevelText = t; }
  engine::Text* TMPScore() const { return tmpScore.get(); }
  void SetTMPScore(engine::Text* t) { tmpScore = t; }
  engine::Text* TMPLevel() const { return tmpLevel.get(); }
  void SetTMPLevel(engine::Text* t) { tmpLevel = t; }
  engine::Text* TMPMeteorsPassed() const { return tmpMeteorsPassed.get(); }
  void SetTMPMeteorsPassed(engine::Text* t) { tmpMeteorsPassed = t; }
  engine::Text* TMPWeener() const { return tmpWeeners.get(); }
  void SetTMPWeener(engine::Text* t) { tmpWeeners = t; }
  engine::Text* TMPCountDown() const { return tmpCountDown.get(); }
  void SetTMPCountDown(engine::Text* t) { tmpCountDown = t; }
  engine::Button* BTNAdx2() const { return btnAdx2.get(); }
  engine::Text* TMPGameOverScreenScoore() const { return tmpGameOverScreenScore.get(); }
  void SetTMPGameOverScreenScoore(engine::Text* t) { tmpGameOverScreenScore = t; }
  engine::Image* IMGLoad() const { return imgLoad.get(); }
  engine::Text* TMPCurrentScore() const { return tmpCurrentScore.get(); }
  void SetTMPCurrentScore(engine::Text* t) { tmpCurrentScore = t; }
  engine::Animator* ANMGameOverScreen() const { return anmGameOverScreen.get(); }

  // Each waits the given milliseconds of real time (through a pause too), then plays the
  // panel's animation; 0 plays it within the call. Nobody waits on the returned task.
  engine::Task OpenGameOverScreen(int _delayInMs);
  engine::Task CloseGameOverScreen(int _delayInMs);
  engine::Task OpenMenuScreen(int _delayInMs);
  engine::Task CloseMenuScreen(int _delayInMs);
};
