#pragma once
// What a frame of screen elements alone shows, as one number: two frames with the same number
// look the same, so the second need not be drawn. 0 when the list cannot tell (a model in a
// rect may turn on its own). Given `models`, a model counts by its rect alone and the rects are
// put there: two frames with the same number then differ only inside those rects.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ScreenDrawList.h"

namespace engine {

uint64_t ScreenLook(const ScreenDrawList& list, int width, int height, const Color& background,
                    std::vector<ScreenRect>* models = nullptr);

}  // namespace engine
