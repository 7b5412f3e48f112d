#pragma once
// What stands where on the screen, for the driver's `layout FILE`: every active screen element,
// every drawn world object and the advert on show, each with its screen rectangle in pixels
// (origin bottom left, like the other script commands).
//
// Screen elements ("ui") have their layout rectangle, with the effective alpha of their panels,
// whether they put anything on the screen ("draws"), whether they take the player's presses
// ("control": an interactable button or slider that a press on its middle reaches) and, for a
// label, the box its letters take ("text"). World objects ("world") are the top-level objects,
// each with the rectangle of everything it and its children draw through the main camera; each
// drawn child also has an entry of its own, naming its top-level object ("root"). The advertising
// service's banner and full-screen advert come as "advert".
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Rect.h"

namespace services {
struct AdOverlayState;
}

struct LayoutEntry {
  std::string name;
  std::string kind;  // "ui", "world" or "advert"
  engine::Rect rect;
  // ui
  float alpha = 1.0f;
  bool draws = false;
  bool control = false;
  std::optional<engine::Rect> text;
  // world: the top-level object of a drawn child
  std::string root;
};

class LayoutReport {
 public:
  // The scene as it stands, with the advert overlay's state when there is one.
  static std::vector<LayoutEntry> Collect(const services::AdOverlayState* adverts = nullptr);
  // One JSON list, as `layout` writes it.
  static std::string ToJson(const std::vector<LayoutEntry>& entries);
  // False (with a log line) when the file cannot be written.
  static bool Write(const std::string& file, const services::AdOverlayState* adverts = nullptr);
};
