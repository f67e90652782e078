#pragma once

#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {

// Gives a component type one live instance: the one found in the loaded scenes, or a new
// persistent object "(Singleton) <type>" made on first need. Once any instance of T has been
// destroyed (the game shutting down, or the scene of a placed instance unloading) no instance
// is handed out again for the rest of the launch.
template <class T>
class Singleton : public Behaviour {
 public:
  static T* Instance() {
    World* world = World::Current();
    if (!world) return nullptr;
    State& state = world->Statics<State>();
    if (state.applicationIsQuitting) {
      Log::Warning("[Singleton] Instance '" + SingletonTypeName() +
                   "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> guard(state._lock);
    if (!state._instance) {
      state._instance = world->FindObjectOfType<T>();
      if (world->FindObjectsOfType<T>().size() > 1) {
        Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopenning the scene might fix it.");
        return state._instance.get();
      }
      if (!state._instance) {
        SceneObject& holder = world->CreateObject("(Singleton) " + SingletonTypeName());
        state._instance = holder.AddComponent<T>();
        world->MakePersistent(holder);
      }
    }
    return state._instance.get();
  }

  void OnDestroy() override {
    if (World* world = World::Current()) world->Statics<State>().applicationIsQuitting = true;
  }

 private:
  struct State {
    Ref<T> _instance;
    std::mutex _lock;
    bool applicationIsQuitting = false;
  };

  static std::string SingletonTypeName() {
    if (const TypeInfo* info = TypeRegistry::Instance().Find<T>()) return info->name;
    return typeid(T).name();
  }
};

}  // namespace ghast
