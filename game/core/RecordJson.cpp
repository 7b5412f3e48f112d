#include "game/core/RecordJson.h"

#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace RecordJson {

Json Float(float value) {
  // The JSON writer prints doubles; the double nearest the float's shortest text prints as that
  // text, so 0.1f comes out as 0.1 and not as its widened 0.10000000149011612.
  char text[64];
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

Json ColorObject(const engine::Color& color) {
  Json c = Json::object();
  c["r"] = Float(color.r);
  c["g"] = Float(color.g);
  c["b"] = Float(color.b);
  c["a"] = Float(color.a);
  return c;
}

std::string Dump(const Json& object) { return object.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> ParseObject(std::string_view text) {
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

namespace {
const Json* Member(const Json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace

void Read(const Json& object, const char* name, float& out) {
  const Json* m = Member(object, name);
  if (!m || !m->is_number()) return;
  double d = m->get<double>();
  // Up to half a step above the largest float still rounds to it (the writer's own text for
  // FLT_MAX reads back as a double just above it); anything further holds no float.
  const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
  if (!std::isfinite(d) || std::fabs(d) >= limit) return;
  out = std::fabs(d) > FLT_MAX ? std::copysign(FLT_MAX, static_cast<float>(d > 0 ? 1 : -1)) : static_cast<float>(d);
}

void Read(const Json& object, const char* name, int& out) {
  const Json* m = Member(object, name);
  if (!m) return;
  if (m->is_number_unsigned()) {
    auto u = m->get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(INT_MAX)) out = static_cast<int>(u);
  } else if (m->is_number_integer()) {
    auto i = m->get<std::int64_t>();
    if (i >= INT_MIN && i <= INT_MAX) out = static_cast<int>(i);
  } else if (m->is_number_float()) {
    double d = m->get<double>();
    if (d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) out = static_cast<int>(d);
  }
}

void Read(const Json& object, const char* name, bool& out) {
  const Json* m = Member(object, name);
  if (m && m->is_boolean()) out = m->get<bool>();
}

void Read(const Json& object, const char* name, std::string& out) {
  const Json* m = Member(object, name);
  if (m && m->is_string()) out = m->get<std::string>();
}

void Read(const Json& object, const char* name, engine::Color& out) {
  const Json* m = Member(object, name);
  if (!m || !m->is_object()) return;
  Read(*m, "r", out.r);
  Read(*m, "g", out.g);
  Read(*m, "b", out.b);
  Read(*m, "a", out.a);
}

}  // namespace RecordJson
