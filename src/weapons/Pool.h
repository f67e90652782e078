#pragma once

#include <string>

#include "platform/content/Template.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

// One pool of the projectile pooler: PoolSize copies of a template, handed out by name.
struct Pool {
  std::string ProjectileName;
  AssetRef<Template> ProjectileTemplate;
  int PoolSize = 0;
};

}  // namespace ghast
