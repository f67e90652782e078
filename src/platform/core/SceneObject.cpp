/*
 * Handles the changes to a scene object that its world must hear of: layer, activity and new
 * components. Components can arrive while the object is still being built; their callbacks then
 * wait until World::FinishConstruction.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/core/StayListeners.h"
#include "platform/core/World.h"

namespace ghast {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  world_->NoteLayerChange();
}

void SceneObject::SetActive(bool active) { world_->SetActive(*this, active); }

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (!IsAlive() || tearingDown_) {
    Log::EngineWarning("cannot add a component to '" + name_ + "': the object is being destroyed");
    return nullptr;
  }
  // The owner is set before CreateAndEnable, which reads object_ and may run OnCreate.
  component->object_ = this;
  CountStayListener(component->phases(), +1);
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (!constructing_ && activeInHierarchy_) world_->CreateAndEnable(*raw);
  return raw;
}

}  // namespace ghast
