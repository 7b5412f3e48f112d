/*
 * Draws the icon by running the engine for a few frames in a window of its own and saving the last
 * one. Render checks the size, opens a window a whole number of times larger than the icon, and
 * has BuildScene set up camera, stars, ship and cat. A virtual clock moves the wave on. The
 * picture then goes through a temporary PNG, is shrunk, cut and written to the target.
 */
#include "app/AppIcon.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/IconTile.h"
#include "engine/runtime/Camera.h"
#include "engine/base/Clock.h"
#include "engine/platform/Window.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Animator.h"
#include "game/assets/ShipVisuals.h"
#include "game/assets/StarLayer.h"

using namespace engine;

namespace {
// Drawn this many times bigger and shrunk, so the edges come out smooth.
int Supersampling(int size) { return std::clamp(2048 / size, 1, 4); }

// The star layers stand far behind the ship, and each is scaled to two thirds of its depth (40 at
// 60, 30 at 45), so a change to one number needs the other changed too.
void BuildScene() {
  GameObject* cam = GameObject::Create("Main Camera");
  Camera* camera = cam->AddComponent<Camera>();
  // A narrow lens keeps the ship's rim from bulging towards the viewer.
  camera->fieldOfView = 30.0f;
  camera->backgroundColor = {0.02f, 0.02f, 0.08f, 1.0f};

  GameObject* back = GameObject::Create("StarsBack");
  back->transform().SetPosition({0.0f, 0.0f, 60.0f});
  back->transform().SetLocalScale({40.0f, 40.0f, 1.0f});
  StarLayer::Add(*back, false);
  GameObject* front = GameObject::Create("StarsFront");
  front->transform().SetPosition({0.0f, 0.0f, 45.0f});
  front->transform().SetLocalScale({30.0f, 30.0f, 1.0f});
  StarLayer::Add(*front, true);

  GameObject* ship = GameObject::Create("Ufo");
  ship->transform().SetPosition({0.0f, -0.3f, 9.6f});
  ship->transform().SetLocalRotation(Euler(-18.0f, -12.0f, 0.0f));
  GameObject* cat = GameObject::Create("cat");
  cat->transform().SetParent(&ship->transform());
  Animator* animator = cat->AddComponent<Animator>();
  ShipVisuals::Add(*ship, BuyableId::orange_ship);
  animator->Play("CatWave");
}
}  // namespace

int AppIcon::Render(int size, const std::string& file) {
  if (size < kMinSize || size > kMaxSize) {
    Log::Error("icon size " + std::to_string(size) + " is outside " + std::to_string(kMinSize) + " to " +
               std::to_string(kMaxSize));
    return 1;
  }
  // No window shows up on the desktop while the icon is drawn.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // 600 gives 2048 / 600 = 3 and a window of 1800; 1024 gives 2 and 2048; sizes of 512 or less
  // stop at 4.
  const int factor = Supersampling(size);
  const int big = size * factor;
  VirtualClock clock;
  Window window;
  std::string error;
  if (!window.Open("ufocat icon", big, big, error)) {
    Log::Error("icon: " + error);
    return 1;
  }
  // The platform may grant another size than asked, and the shrinking counts on exactly factor
  // pixels for each icon pixel.
  if (window.drawableWidth() != big || window.drawableHeight() != big) {
    Log::Error("icon: the window is " + std::to_string(window.drawableWidth()) + "x" +
               std::to_string(window.drawableHeight()) + ", not " + std::to_string(big) + " square");
    return 1;
  }
  // Stays 1 through every failure below; a successful write of the final PNG alone makes it 0.
  int code = 1;
  {
    Engine engine(clock);
    Animator::Install(engine);
    if (!Renderer::Install(engine)) return 1;
    BuildScene();
    // Into the wave, with the arm up: the gesture has faded in after a quarter second.
    for (int i = 0; i < 6; ++i) {
      // Six steps of 0.1 make 0.6 seconds of virtual time, however long the drawing takes.
      clock.Advance(0.1);
      engine.Frame();
    }
    const std::string drawn = file + ".full.png";
    if (Renderer::Screenshot(drawn)) {
      int w = 0, h = 0, n = 0;
      unsigned char* data = stbi_load(drawn.c_str(), &w, &h, &n, 4);
      std::remove(drawn.c_str());
      // The copy reads big * big * 4 bytes, so the size must match first; the 4 given to stbi_load
      // forces four channels.
      if (data && w == big && h == big) {
        std::vector<uint8_t> pixels(data, data + static_cast<size_t>(big) * big * 4);
        std::vector<uint8_t> icon = IconTile::Shrink(pixels, size, factor);
        IconTile::Cut(icon, size);
        if (PngWriter::Write(file, size, size, icon)) code = 0;
      } else {
        Log::Error("icon: the drawing could not be read back");
      }
      // Also reached on a size mismatch, where the pixels were loaded but not used.
      if (data) stbi_image_free(data);
    }
    Renderer::Shutdown();
  }
  return code;
}
