/*
 * Keeps the tree of transforms and turns local position, rotation and scale into world values.
 * Setters store local values and call MarkDirty; the next world read calls Refresh, which brings
 * the ancestors up to date first and then caches the result. World setters convert through the
 * parent and end in the local ones. A link has two sides, parent_ and the list from SiblingList;
 * SetParent changes both, then lets the World run activity callbacks.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace ghast {

// World::SetEnabled leaves a component without this switch alone, so a transform cannot be
// disabled.
Transform::Transform() { hasEnabledSwitch_ = false; }

// The early return relies on a clean transform not sitting below a dirty one: Refresh cleans the
// parents on its way.
void Transform::MarkDirty() {
  if (dirty_) return;  // descendants of a dirty transform are dirty already
  dirty_ = true;
  ++version_;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  if (s != localScale_) sceneObject().world().NoteScaleChange();
  localScale_ = s;
  MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  // Scale applies first, then rotation, then translation: with scale 2 and position (1, 0, 0), the
  // local point (1, 0, 0) lands at (3, 0, 0).
  const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) *
                        glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1.0f), localScale_);
  if (parent_) {
    localToWorld_ = parent_->localToWorldMatrix() * local;
    // Rotation is carried apart from the matrix, where scale would be mixed into it.
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Matrix4& Transform::localToWorldMatrix() const {
  Refresh();
  return localToWorld_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion q = QuaternionFromEuler(eulerDegrees);
  // Self appends the turn in local axes; World puts it in front of the world rotation, so it turns
  // about the world axes.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 d = target - position();
  // A target within about a millionth of a unit gives no usable direction, so the rotation stays.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(LookRotation(d, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// For a root this is the scene's own list, so reordering and re-parenting treat roots and children
// alike.
std::vector<Transform*>& Transform::SiblingList() const {
  if (parent_) return parent_->children_;
  return sceneObject().scene()->rootTransforms();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    Log::EngineError("SetParent: '" + sceneObject().name() +
                     "' cannot become a child of itself or of its own descendant");
    return;
  }
  // Read while the old parent is still linked. The read also leaves this transform clean, so
  // MarkDirty at the end reaches the descendants.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  sceneObject().world().NoteScaleChange();  // the chain of scales above it is another
  const Vector3 worldScale = lossyScale();
  const bool wasActive = sceneObject().activeInHierarchy();

  auto& oldList = SiblingList();
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // MoveToScene finds parent_ already set and so only rewrites scene_ down the tree, leaving the
    // root lists alone.
    if (parent_->sceneObject().scene() != sceneObject().scene())
      sceneObject().world().MoveToScene(sceneObject(), *parent_->sceneObject().scene());
  } else {
    sceneObject().scene()->rootTransforms().push_back(this);
  }

  if (worldPositionStays) {
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot)
                             : worldRot;
    // World scale 6 under a parent scale of 2 gives a local 3. On an axis where the parent scale
    // is 0 the world value is kept, avoiding a division by zero.
    localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  MarkDirty();
  // Comes last because it may run component callbacks, which must find links and pose finished.
  sceneObject().world().OnHierarchyActivityMayChange(sceneObject(), wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const auto& list = SiblingList();
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The index counts positions after removal: in A, B, C, moving A to 2 gives B, C, A, and 3 is
  // clamped to the same place.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Each name is matched among direct children only. The first match in sibling order is followed,
// without going back to try a namesake. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : at->children_)
      if (c->sceneObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace ghast
