#pragma once
// The short name of a type, as a person writes it: "PlayManager", not "class PlayManager".
#include <string>
#include <typeinfo>

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
  return ShortTypeName(typeid(T));
}
