#pragma once
// Turns the screen elements of every canvas, and the labels that stand in the world, into the
// renderer's plain draw list.
#include "engine/render/ScreenDrawList.h"

namespace engine {

namespace ScreenDrawCollector {
void Collect(int width, int height, ScreenDrawList& list);
}

}  // namespace engine
