#pragma once
// The stored form of the game's records: compact JSON, members in declaration order, enums as
// ints. Floats are written as their shortest text (0.0, -12.5, 0.1), which reads back exactly.
// Reading takes any JSON object, matches members by name and leaves a missing or mistyped member
// as it was in the record read into (the record's values for nothing stored).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Color.h"

namespace RecordJson {

using Json = nlohmann::ordered_json;

Json Float(float value);
Json ColorObject(const engine::Color& color);
std::string Dump(const Json& object);
// Nothing for empty text, text that does not parse, or JSON that is not an object.
std::optional<Json> ParseObject(std::string_view text);

void Read(const Json& object, const char* name, float& out);
void Read(const Json& object, const char* name, int& out);
void Read(const Json& object, const char* name, bool& out);
void Read(const Json& object, const char* name, std::string& out);
void Read(const Json& object, const char* name, engine::Color& out);

template <class E>
  requires std::is_enum_v<E>
Json Enum(E value) {
  return static_cast<int>(value);
}

template <class E>
  requires std::is_enum_v<E>
void Read(const Json& object, const char* name, E& out) {
  int value = static_cast<int>(out);
  Read(object, name, value);
  out = static_cast<E>(value);
}

}  // namespace RecordJson
