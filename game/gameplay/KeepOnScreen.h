#pragma once
// A label that stands in the world (a reward text) keeps its letters on the screen: drawn from
// its parent's place, moved in from an edge by as much as its letters would cross it. The parent
// stays where the game put it; only the label, its child, is laid out.
#include "engine/runtime/Behaviour.h"

class KeepOnScreen final : public engine::Behaviour {
 public:
  // Kept free at the screen's sides and bottom, as a fraction of the screen's width.
  float margin = 0.02f;
  // Kept free below the top edge, in canvas units of the 1080 x 1920 reference: the row of labels
  // along the top of the play screen.
  float topMargin = 0.0f;

  void LateUpdate() override;
};
