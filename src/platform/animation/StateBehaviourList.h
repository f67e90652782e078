#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationStateBehaviour.h"
#include "platform/reflection/FieldTraits.h"

namespace ghast {

struct StateBehaviourType;

// The behaviours the author attached to one state, with their fields as the controller file
// set them. These instances are prototypes: animators play copies (Clone).
// In files: [{"type": "ZombieAttack", "fields": {"attackStartTime": 0.3}}, ...].
class StateBehaviourList {
 public:
  struct Item {
    const StateBehaviourType* type = nullptr;
    std::unique_ptr<AnimationStateBehaviour> behaviour;
  };

  StateBehaviourList() = default;
  StateBehaviourList(const StateBehaviourList& other);
  StateBehaviourList& operator=(const StateBehaviourList& other);
  StateBehaviourList(StateBehaviourList&&) noexcept = default;
  StateBehaviourList& operator=(StateBehaviourList&&) noexcept = default;

  // Adds a registered behaviour made in code (tests, tools); null when the class is not
  // registered. The list owns it.
  template <class T>
  T* Add(std::unique_ptr<T> behaviour) {
    T* raw = behaviour.get();
    return AddItem(typeid(T), std::move(behaviour)) ? raw : nullptr;
  }

  const std::vector<Item>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Fresh copies of every behaviour, in order, for one animator.
  void CloneInto(std::vector<std::unique_ptr<AnimationStateBehaviour>>& out) const;

  void Read(const Json& value, ReadContext& context);
  Json Write(WriteContext& context) const;

 private:
  bool AddItem(std::type_index type, std::unique_ptr<AnimationStateBehaviour> behaviour);
  std::vector<Item> items_;
};

namespace reflection_detail {
template <>
struct HasOwnTraits<StateBehaviourList> : std::true_type {};
}  // namespace reflection_detail

template <>
struct FieldTraits<StateBehaviourList> {
  static std::string KindName() { return "list of state behaviours"; }
  static Json Write(const StateBehaviourList& list, WriteContext& context) {
    return list.Write(context);
  }
  static void Read(StateBehaviourList& list, const Json& value, ReadContext& context) {
    list.Read(value, context);
  }
};

}  // namespace ghast
