#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool enabled) {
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
