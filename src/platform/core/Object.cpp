#include "platform/core/Object.h"

#include <vector>

namespace ghast {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Registry {
  // Slot 0 is never handed out, so index 0 with generation 0 is the null id.
  std::vector<Slot> slots{Slot{}};
  std::vector<std::uint32_t> freeSlots;
  std::uint32_t live = 0;
};

// Never destroyed: objects that outlive main (a world held in a static) still retire into it
// while statics are torn down, in whatever order that happens.
Registry& TheRegistry() {
  static Registry& registry = *new Registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = TheRegistry();
  std::uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (retired_) return;
  retired_ = true;
  Registry& r = TheRegistry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  r.freeSlots.push_back(id_.index);
  --r.live;
}

Object* Object::Resolve(ObjectId id) {
  if (id.IsNull()) return nullptr;
  Registry& r = TheRegistry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::uint32_t Object::LiveCount() { return TheRegistry().live; }

}  // namespace ghast
