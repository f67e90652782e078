/*
 * Implements the parts of a component that need its scene object or world, and keeps process-wide
 * counts of attached components that override the stay hooks. Attaching adds to the counts and the
 * destructor subtracts, so AnyComponentListens can tell whether stay contacts have a listener.
 */
#include "platform/core/Component.h"

#include <atomic>

#include "platform/core/SceneObject.h"
#include "platform/core/StayListeners.h"
#include "platform/core/World.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {

namespace {
// Attached components that override OnTriggerStay, and OnCollisionStay.
std::atomic<std::size_t> triggerStayListeners{0};
std::atomic<std::size_t> collisionStayListeners{0};
}  // namespace

// Only the sign of change matters: each call moves a count by one. A class overriding both hooks
// is counted in both.
void CountStayListener(std::uint32_t phases, int change) {
  const auto apply = [change](std::atomic<std::size_t>& count) {
    if (change > 0)
      count.fetch_add(1, std::memory_order_relaxed);
    else
      count.fetch_sub(1, std::memory_order_relaxed);
  };
  if (phases & kPhaseTriggerStay) apply(triggerStayListeners);
  if (phases & kPhaseCollisionStay) apply(collisionStayListeners);
}

bool AnyComponentListens(ComponentPhase stayPhase) {
  if (stayPhase == kPhaseTriggerStay)
    return triggerStayListeners.load(std::memory_order_relaxed) > 0;
  if (stayPhase == kPhaseCollisionStay)
    return collisionStayListeners.load(std::memory_order_relaxed) > 0;
  // No count is kept for other phases, so the answer is the cautious yes.
  return true;
}

Component::Component() = default;
// Attached components were counted by SceneObject::AttachComponent.
Component::~Component() {
  // A component that was never attached was never counted, and subtracting for it would wrap an
  // unsigned count at zero.
  if (object_) CountStayListener(phases_, -1);
}

// Both accessors need an attached component, as object_ is null before that.
Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool enabled) {
  // Without an object there is no world to tell, so just the flag is stored.
  if (!object_) {
    enabled_ = enabled;
    return;
  }
  object_->world().SetEnabled(*this, enabled);
}

const char* Component::TypeName() const { return NameOf(*this); }

bool Component::IsActiveAndEnabled() const {
  return enableCalled_ && IsAlive() && object_ && object_->activeInHierarchy();
}

}  // namespace ghast
