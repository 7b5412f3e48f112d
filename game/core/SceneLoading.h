#pragma once
// The scene-loading routine every scene manager runs to switch scenes: it starts the load and
// fills a progress image with the load's progress each frame until the new scene replaces the
// old one (which ends the routine with its owner).
#include <string>

#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"

namespace SceneLoading {
engine::Routine LoadYourAsyncScene(std::string scene, engine::Ref<engine::Image> progress);
}
