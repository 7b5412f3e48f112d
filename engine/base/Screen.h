#pragma once
// The window (or the headless screen) in pixels, and the display settings the game reads.
namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  // Vertical-sync count: 1 with vsync on, 0 off (headless).
  static int vSyncCount() { return vSyncCount_; }
  static void SetVSyncCount(int n) { vSyncCount_ = n; }
  static bool focused() { return focused_; }
  static void SetFocused(bool f) { focused_ = f; }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline int vSyncCount_ = 0;
  static inline bool focused_ = true;
};

}  // namespace engine
