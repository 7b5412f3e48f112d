#pragma once
// What a frame of screen elements alone shows, as one number: two frames with the same number
// look the same, so the second need not be drawn. A model (which may turn on its own) counts by
// its rect alone and the rects are put in `models`: two frames with the same number then differ
// only inside those rects.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ScreenDrawList.h"

namespace engine {

uint64_t ScreenLook(const ScreenDrawList& list, int width, int height, const Color& background,
                    std::vector<ScreenRect>& models);

}  // namespace engine
