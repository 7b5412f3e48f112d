/*
 * Rebuilds the quad when the rectangle's size differs from the last one built.
 */
#include "game/assets/PanelQuad.h"

#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void PanelQuad::Refresh() {
  RectTransform* rect = GetComponent<RectTransform>();
  MeshRenderer* mr = GetComponent<MeshRenderer>();
  if (!rect || !mr) return;
  Vector2 size = rect->sizeDelta;
  // Skipping empty sizes also protects the division by size.x below.
  if (size == built_ || size.x <= 0.0f || size.y <= 0.0f) return;
  built_ = size;
  mr->mesh = MeshBuilder::Quad(size.x, size.y);
  // A 4 by 2 panel at 1.5 repeats gets (1.5, 0.75).
  mr->material.mainTextureScale = Vector2(repeatsAcross, repeatsAcross * size.y / size.x);
}
