#pragma once

#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace ghast {

class Template;
class Transform;
class World;

// Copies of templates and of live objects. The copy is written by the serialiser and read back
// (references inside the copy point into the copy; references out of it stay as they were),
// then created and enabled by the one creation rule: on an active object (under an active
// parent) OnCreate and OnEnable run before Instantiate returns; an inactive copy waits for its
// first activation. Created mid-frame, its Start and updates begin next frame. A copy goes to
// the parent's scene, else the active scene. Null, with engine errors naming the file and the
// JSON path, when a template is bad.
//
// Without `position`: a template's root keeps its file values, as world values when there is
// no parent or `worldPositionStays`, else as local values under the parent. A live object's copy
// has the original's world pose, or its local values under the parent when !worldPositionStays.
SceneObject* Instantiate(World& world, const Template& source, Transform* parent = nullptr,
                         bool worldPositionStays = false);
SceneObject* Instantiate(World& world, const Template& source, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);
SceneObject* Instantiate(SceneObject& original, Transform* parent = nullptr,
                         bool worldPositionStays = false);
SceneObject* Instantiate(SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

// The component of `copy` that stands where `original` stands on its object.
Component* CounterpartIn(SceneObject& copy, const Component& original);

// A copy of a component's object; answers the copy's component in the same place.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T& original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
  SceneObject* copy = Instantiate(original.sceneObject(), parent, worldPositionStays);
  return copy ? dynamic_cast<T*>(CounterpartIn(*copy, original)) : nullptr;
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  SceneObject* copy = Instantiate(original.sceneObject(), position, rotation, parent);
  return copy ? dynamic_cast<T*>(CounterpartIn(*copy, original)) : nullptr;
}

}  // namespace ghast
