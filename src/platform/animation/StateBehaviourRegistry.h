#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/animation/AnimationStateBehaviour.h"
#include "platform/reflection/Registration.h"

namespace ghast {

// How the controller makes and copies one kind of state behaviour.
struct StateBehaviourType {
  std::string name;
  std::type_index type = typeid(void);
  std::unique_ptr<AnimationStateBehaviour> (*create)() = nullptr;
  std::unique_ptr<AnimationStateBehaviour> (*clone)(const AnimationStateBehaviour&) = nullptr;
  // The behaviour as a pointer to its own class, for the field reader.
  void* (*self)(AnimationStateBehaviour*) = nullptr;
};

// Every state behaviour class of the process, by the name controller files use. Filled during
// static initialisation; read-only afterwards.
class StateBehaviourRegistry {
 public:
  static const StateBehaviourType* Find(std::string_view name);

  template <class T>
  static bool Register(const char* name) {
    static_assert(std::is_base_of_v<AnimationStateBehaviour, T>);
    StateBehaviourType t;
    t.name = name;
    t.type = typeid(T);
    t.create = [] { return std::unique_ptr<AnimationStateBehaviour>(std::make_unique<T>()); };
    t.clone = [](const AnimationStateBehaviour& b) {
      return std::unique_ptr<AnimationStateBehaviour>(
          std::make_unique<T>(static_cast<const T&>(b)));
    };
    t.self = [](AnimationStateBehaviour* b) -> void* { return static_cast<T*>(b); };
    return Add(std::move(t));
  }

 private:
  static bool Add(StateBehaviourType type);
};

}  // namespace ghast

// Registers a state behaviour and its fields, once, in its .cpp, inside its namespace:
//
//   GHAST_REGISTER_STATE_BEHAVIOUR(ZombieAttack) {
//     type.Field("attackStartTime", &ZombieAttack::attackStartTime);
//     type.Field("attackEndTime", &ZombieAttack::attackEndTime);
//   }
//
// The class must be copyable (each animator copies the controller's instance) and its fields
// are its own (a record: no fields of a base class).
#define GHAST_REGISTER_STATE_BEHAVIOUR_AS(T, NAME)                                             \
  [[maybe_unused]] static const bool GHAST_REFLECTION_CAT(ghastStateBehaviour_, __COUNTER__) = \
      ::ghast::StateBehaviourRegistry::Register<T>(NAME);                                      \
  GHAST_REGISTER_RECORD_AS(T, NAME)
#define GHAST_REGISTER_STATE_BEHAVIOUR(T) GHAST_REGISTER_STATE_BEHAVIOUR_AS(T, #T)
