#pragma once
// Reads the screen as the driver's `layout FILE` writes it (the same writer, into a temporary
// file, parsed back) and answers the questions the layout tests ask of it: what covers what,
// what lies under the banner, which labels overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/LayoutReport.h"
#include "engine/ui/Rect.h"
#include "services/ads/SandboxAds.h"

// An entry read back from the file: the writer's own record.
using LaidOut = LayoutEntry;

class LayoutProbe {
 public:
  // The layout of this frame, with the advertising sandbox's banner when one is up.
  static std::vector<LaidOut> Read() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name has one
    std::string path = ::testing::TempDir() + "ufocat_layout_" + name + ".json";
    std::optional<services::AdOverlayState> adverts;
    if (auto sandbox = services::SandboxAds::Installed()) adverts = sandbox->overlay().State();
    EXPECT_TRUE(LayoutReport::Write(path, adverts ? &*adverts : nullptr));
    return Parse(path);
  }

  static std::vector<LaidOut> Parse(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<LaidOut> out;
    for (const auto& j : nlohmann::json::parse(text.str())) {
      LaidOut e;
      e.name = j.at("name");
      e.kind = j.at("kind");
      e.rect = RectOf(j.at("rect"));
      e.alpha = j.value("alpha", 1.0f);
      e.draws = j.value("draws", false);
      e.control = j.value("control", false);
      if (j.contains("text")) e.text = RectOf(j.at("text"));
      e.root = j.value("root", "");
      out.push_back(e);
    }
    return out;
  }

  static const LaidOut* Find(const std::vector<LaidOut>& all, const std::string& name) {
    for (const LaidOut& e : all)
      if (e.name == name) return &e;
    return nullptr;
  }

  // What a player sees of the screen elements: the drawn ones that are not faded out.
  static std::vector<engine::Rect> Shown(const std::vector<LaidOut>& all) {
    std::vector<engine::Rect> out;
    for (const LaidOut& e : all)
      if (e.kind == "ui" && e.draws && e.alpha > 0.0f) out.push_back(e.rect);
    return out;
  }

  // The drawn parts of a world object's tree but those named in `leaveOut`, as one rectangle.
  static std::optional<engine::Rect> WorldParts(const std::vector<LaidOut>& all, const std::string& root,
                                                const std::set<std::string>& leaveOut = {}) {
    std::optional<engine::Rect> out;
    for (const LaidOut& e : all) {
      if (e.kind != "world" || e.root != root || leaveOut.count(e.name)) continue;
      out = out ? Union(*out, e.rect) : e.rect;
    }
    return out;
  }

  static engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    return engine::Rect::FromCorners(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  }
  static bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
  }

  // The share of `r` that the rectangles cover together (each point counted once).
  static float Covered(const engine::Rect& r, const std::vector<engine::Rect>& over) {
    if (r.width <= 0.0f || r.height <= 0.0f) return 0.0f;
    std::vector<float> xs{r.x, r.xMax()}, ys{r.y, r.yMax()};
    for (const engine::Rect& o : over) {
      xs.push_back(std::clamp(o.x, r.x, r.xMax()));
      xs.push_back(std::clamp(o.xMax(), r.x, r.xMax()));
      ys.push_back(std::clamp(o.y, r.y, r.yMax()));
      ys.push_back(std::clamp(o.yMax(), r.y, r.yMax()));
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    double area = 0.0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      for (size_t j = 0; j + 1 < ys.size(); ++j) {
        float cx = (xs[i] + xs[i + 1]) * 0.5f, cy = (ys[j] + ys[j + 1]) * 0.5f;
        for (const engine::Rect& o : over) {
          if (cx > o.x && cx < o.xMax() && cy > o.y && cy < o.yMax()) {
            area += static_cast<double>(xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
            break;
          }
        }
      }
    }
    return static_cast<float>(area / (static_cast<double>(r.width) * r.height));
  }

 private:
  static engine::Rect RectOf(const nlohmann::json& a) {
    return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>(), a.at(3).get<float>()};
  }
};
