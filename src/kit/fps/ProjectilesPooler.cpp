/*
 * Hands out and takes back ready-made projectiles, so that firing does not have to create them.
 * Start fills one queue per pool name; SpawnFromPool takes from the front and AddBackToQueue
 * appends at the end, so the copy that has waited longest goes out next. Copies in flight are not
 * tracked here: whoever holds one must return it under the name it came from.
 */
#include "kit/fps/ProjectilesPooler.h"

#include <algorithm>

#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void ProjectilesPooler::OnCreate() {
  Instance = this;
}

void ProjectilesPooler::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void ProjectilesPooler::Start() {
  for (const Pool& pool : Pools) {
    // The queue is created even when the template is missing, so such a pool reports "Pool Empty"
    // and not "Nothing found". Two pools with the same name share one queue.
    std::deque<Ref<SceneObject>>& queue = queues_[pool.ProjectileName];
    if (!pool.ProjectileTemplate) continue;
    for (int i = 0; i < pool.PoolSize; ++i) {
      SceneObject* copy = Instantiate(world(), *pool.ProjectileTemplate, &transform(), false);
      if (!copy) break;
      copy->transform().SetLocalPosition(Vector3(0.0f));
      copy->transform().SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
      copy->SetActive(false);
      queue.emplace_back(copy);
    }
  }
}

SceneObject* ProjectilesPooler::SpawnFromPool(const std::string& name, const Vector3& position,
                                              const Quaternion& rotation) {
  auto found = queues_.find(name);
  if (found == queues_.end()) {
    Log::Warning("Nothing found");
    return nullptr;
  }
  std::deque<Ref<SceneObject>>& queue = found->second;
  // Copies destroyed while parked are skipped.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  if (queue.empty()) {
    Log::Warning("Pool Empty");
    return nullptr;
  }
  SceneObject* object = queue.front().get();
  queue.pop_front();
  object->transform().SetParent(nullptr, true);
  object->transform().SetPositionAndRotation(position, rotation);
  // Activated last, so the copy is already in place when it becomes active.
  object->SetActive(true);
  return object;
}

void ProjectilesPooler::AddBackToQueue(SceneObject* object, const std::string& name) {
  if (!object) return;
  object->SetActive(false);
  object->transform().SetParent(&transform(), false);
  auto found = queues_.find(name);
  if (found == queues_.end()) {
    Log::Warning("Nothing found");
    return;
  }
  std::deque<Ref<SceneObject>>& queue = found->second;
  const Ref<SceneObject> handle = object;
  // A copy queued twice could be handed out for two shots at once, hence the search first.
  if (std::find(queue.begin(), queue.end(), handle) == queue.end()) queue.push_back(handle);
}

int ProjectilesPooler::WaitingCount(const std::string& name) const {
  const auto found = queues_.find(name);
  if (found == queues_.end()) return 0;
  // Destroyed copies can still sit in the queue, so only live references count: five entries with
  // one destroyed give 4.
  return static_cast<int>(
      std::count_if(found->second.begin(), found->second.end(),
                    [](const Ref<SceneObject>& o) { return o.get() != nullptr; }));
}

GHAST_REGISTER_COMPONENT(ProjectilesPooler) {
  type.Field("Pools", &ProjectilesPooler::Pools);
}

}  // namespace ghast
