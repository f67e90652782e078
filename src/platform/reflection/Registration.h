#pragma once

// Registering a type with the content layer, once, in the type's own .cpp (docs/content.md):
//
//   GHAST_REGISTER_COMPONENT(CoinManager) {
//     type.Field("CoinsToGive", &CoinManager::CoinsToGive);
//     type.Field("speed", &CoinManager::speed).Alias("oldSpeed");
//     type.Method("AddCoins", &CoinManager::AddCoins);
//   }
//   GHAST_REGISTER_ASSET(ScriptableFloat) { type.Field("value", &ScriptableFloat::value); }
//   GHAST_REGISTER_RECORD(Sound) { type.Field("clip", &Sound::clip); }
//   GHAST_REGISTER_ENUM(ZombieState, {{"Idle", 0}, {"Patrolling", 1}});
//
// The registered name is the class name as written; the _AS forms take another one. Inside the
// block `type` is a TypeBuilder<T>& (TypeBuilder.h).

#include "platform/reflection/TypeBuilder.h"

#define GHAST_REFLECTION_CAT2(a, b) a##b
#define GHAST_REFLECTION_CAT(a, b) GHAST_REFLECTION_CAT2(a, b)

#define GHAST_REFLECTION_REGISTER(T, NAME, CHECK, N)                                     \
  static_assert(CHECK, "wrong registration macro for " #T);                              \
  static void GHAST_REFLECTION_CAT(ghastDescribe_, N)(::ghast::TypeBuilder<T> & type);   \
  [[maybe_unused]] static const bool GHAST_REFLECTION_CAT(ghastRegistered_, N) =         \
      ::ghast::TypeBuilder<T>::Register(NAME, &GHAST_REFLECTION_CAT(ghastDescribe_, N)); \
  static void GHAST_REFLECTION_CAT(ghastDescribe_,                                       \
                                   N)([[maybe_unused]] ::ghast::TypeBuilder<T> & type)

#define GHAST_REGISTER_COMPONENT_AS(T, NAME) \
  GHAST_REFLECTION_REGISTER(T, NAME, (std::is_base_of_v<::ghast::Component, T>), __COUNTER__)
#define GHAST_REGISTER_COMPONENT(T) GHAST_REGISTER_COMPONENT_AS(T, #T)

#define GHAST_REGISTER_ASSET_AS(T, NAME) \
  GHAST_REFLECTION_REGISTER(T, NAME, (std::is_base_of_v<::ghast::DataAsset, T>), __COUNTER__)
#define GHAST_REGISTER_ASSET(T) GHAST_REGISTER_ASSET_AS(T, #T)

#define GHAST_REGISTER_RECORD_AS(T, NAME) \
  GHAST_REFLECTION_REGISTER(T, NAME, (!std::is_base_of_v<::ghast::Object, T>), __COUNTER__)
#define GHAST_REGISTER_RECORD(T) GHAST_REGISTER_RECORD_AS(T, #T)

#define GHAST_REGISTER_ENUM_AS(E, NAME, ...)                                         \
  [[maybe_unused]] static const bool GHAST_REFLECTION_CAT(ghastEnum_, __COUNTER__) = \
      ::ghast::RegisterEnum<E>(NAME, __VA_ARGS__)
#define GHAST_REGISTER_ENUM(E, ...) GHAST_REGISTER_ENUM_AS(E, #E, __VA_ARGS__)
