#pragma once
// The stored form of the game's records: compact JSON, members in declaration order, enums as
// ints. Floats are written as their shortest text (0.0, -12.5, 0.1), which reads back exactly.
// Reading takes any JSON object, matches members by name and leaves a missing or mistyped member
// as it was in the record read into (the record's values for nothing stored).
//
// Each record names its stored members once, in their stored order, as a field list: a function
// `fields(record, field)` that calls `field(name, member)` for each. Write and ReadInto both walk
// that one list, so a name can never be written one way and read another.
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

// A member's stored form.
inline Json Value(int value) { return value; }
inline Json Value(bool value) { return value; }
inline Json Value(float value) { return Float(value); }
inline Json Value(const std::string& value) { return value; }
inline Json Value(const engine::Color& value) { return ColorObject(value); }
template <class E>
  requires std::is_enum_v<E>
Json Value(E value) {
  return Enum(value);
}

// The record's stored text: its members in the field list's order.
template <class Record, class Fields>
std::string Write(const Record& record, Fields fields) {
  Json object = Json::object();
  fields(record, [&object](const char* name, const auto& member) { object[name] = Value(member); });
  return Dump(object);
}

// Reads the members the text holds into `record`; false, with the record untouched, for text
// that holds no JSON object.
template <class Record, class Fields>
bool ReadInto(std::string_view text, Record& record, Fields fields) {
  auto object = ParseObject(text);
  if (!object) return false;
  fields(record, [&object](const char* name, auto& member) { Read(*object, name, member); });
  return true;
}

}  // namespace RecordJson
