/*
 * Gives each object a table slot and a generation, so that Lookup can tell a live target from a
 * gone one. Freed slots are reused, the last freed first.
 */
#include "engine/runtime/Object.h"

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  // Starts at 1 because Ref keeps 0 for a handle never set.
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  size_t live = 0;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

Object::Object() {
  Table& t = table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
  ++t.live;
}

Object::~Object() {
  Table& t = table();
  t.slots[slot_].object = nullptr;
  // If slot 3 had generation 1, it now has 2, so Lookup(3, 1) stays null even after a new object
  // moves in.
  ++t.slots[slot_].generation;
  t.free.push_back(slot_);
  --t.live;
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
  Table& t = table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return table().live; }

}  // namespace engine
