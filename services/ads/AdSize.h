#pragma once
// Banner sizes and places on the screen.
namespace services {

struct AdSize {
  // In density-independent points; 0 x 0 with `smart` set means the full screen width and a
  // height the service chooses for the device.
  int width = 0;
  int height = 0;
  bool smart = false;

  static AdSize SmartBanner() { return {0, 0, true}; }
  static AdSize Banner() { return {320, 50, false}; }
};

enum class AdPosition { Bottom, Top };

}  // namespace services
