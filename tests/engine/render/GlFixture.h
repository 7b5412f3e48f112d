#pragma once
// An engine with a real window and the renderer on it (SDL's offscreen driver under test, so
// no display is needed). Skips the test where no GL window can be had. Leak checking is off in
// these tests.
#include <gtest/gtest.h>
#include <stb_image.h>

#if defined(__SANITIZE_ADDRESS__)
#define UFOCAT_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UFOCAT_LSAN 1
#endif
#endif
#ifdef UFOCAT_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Camera.h"
#include "engine/platform/Window.h"
#include "engine/base/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/ScreenDrawCollector.h"
#include "tests/engine/EngineFixture.h"

class GlFixture : public EngineFixture {
 protected:
  void SetUp() override {
#ifdef UFOCAT_LSAN
    // SDL, the display driver and Mesa keep allocations to the end of the process that no leak
    // check can tell from ours; the CPU-side parts have leak-checked tests of their own.
    __lsan_disable();
#endif
    EngineFixture::SetUp();
    window_ = std::make_unique<engine::Window>();
    std::string error;
    if (!window_->Open("render test", windowWidth, windowHeight, error)) {
      window_.reset();
      GTEST_SKIP() << "no GL window here: " << error;
    }
    engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    ASSERT_TRUE(engine::Renderer::Install(eng()));
    engine::Renderer::SetScreenSource(&engine::ScreenDrawCollector::Collect);
  }
  void TearDown() override {
    if (window_) engine::Renderer::Shutdown();
    EngineFixture::TearDown();
    window_.reset();
  }

  // A camera at the origin looking along +z.
  engine::Camera& AddCamera() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return *cam;
  }

 public:
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // x from the left, y from the bottom, like screen pixels.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4]; }
  };
 protected:
  Picture Shot(const std::string& name) {
    std::string path = std::string(UFOCAT_BINARY_DIR) + "/render_" + name + ".png";
    EXPECT_TRUE(engine::Renderer::Screenshot(path));
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 4);
    if (data) {
      p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
      stbi_image_free(data);
    }
    return p;
  }

  int windowWidth = 108;
  int windowHeight = 192;
  std::unique_ptr<engine::Window> window_;
};
