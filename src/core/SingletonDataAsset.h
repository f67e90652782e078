#pragma once

#include "platform/content/AssetCache.h"
#include "platform/core/World.h"
#include "platform/reflection/DataAsset.h"

namespace ghast {

// The first loaded data asset of type T, for assets of which the game keeps one.
template <class T>
class SingletonDataAsset : public DataAsset {
 public:
  static T* Instance() {
    World* world = World::Current();
    if (!world) return nullptr;
    Ref<T>& instance = world->Statics<State>()._instance;
    if (!instance) instance = FirstLoaded(*world);
    return instance.get();
  }

 private:
  struct State {
    Ref<T> _instance;
  };
  static T* FirstLoaded(World& world);
};

}  // namespace ghast
