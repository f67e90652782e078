#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "weapons/Pool.h"

namespace ghast {

// The level's pools of projectiles. When it first runs it makes PoolSize inactive copies of each
// pool's template under itself; firearms take copies out by pool name and the copies come back
// when they land. A copy in flight is a root of the scene, so nothing it was parked under
// carries it along.
class ProjectilesPooler : public Behaviour {
 public:
  static inline Ref<ProjectilesPooler> Instance;

  std::vector<Pool> Pools;

  // The next waiting copy of the pool `name`, placed and activated; null, with "Nothing found"
  // for a name without a pool or "Pool Empty" when every copy is out.
  SceneObject* SpawnFromPool(const std::string& name, const Vector3& position,
                             const Quaternion& rotation);
  // Deactivates `object` and queues it in the pool `name` again (once, however often it is
  // handed back). A name without a pool logs "Nothing found"; the object stays parked.
  void AddBackToQueue(SceneObject* object, const std::string& name);
  // Copies of the pool `name` waiting to be handed out.
  int WaitingCount(const std::string& name) const;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;

 private:
  std::unordered_map<std::string, std::deque<Ref<SceneObject>>> queues_;
};

}  // namespace ghast
