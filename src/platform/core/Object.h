#pragma once

#include <cstdint>

namespace ghast {

// A slot index plus the generation that slot had when the object took it. A retired object's
// slot gets a new generation, so an old id never resolves to whatever lives there next.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a `Ref<T>` can point at: scene objects, components and data assets.
// Each live object holds one slot of the process-wide registry; `Resolve` answers null once
// the object has been retired (destroyed), even while its memory is still being released.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  bool IsAlive() const { return !retired_; }

  // The live object behind an id, or null.
  static Object* Resolve(ObjectId id);
  // Number of objects alive in the process (for leak checks in tests).
  static std::uint32_t LiveCount();

 protected:
  // Gives the slot back at once; the memory may be released later. Called by the engine when it
  // destroys the object so that every handle reads as null from this moment.
  void Retire();
  friend class World;

 private:
  ObjectId id_;
  bool retired_ = false;
};

}  // namespace ghast
