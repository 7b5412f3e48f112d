#pragma once
// The base of everything a Ref can point at: game objects and components. Each object holds a
// slot in a table with a generation, so a handle can tell when its target is gone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  // The live object in the slot if it still has that generation.
  static Object* Lookup(uint32_t slot, uint32_t generation);
  static size_t LiveCount();

 protected:
  Object();

 private:
  uint32_t slot_;
  uint32_t generation_;
};

}  // namespace engine
