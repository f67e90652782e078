#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ghast {

enum class Space { World, Self };

// Position, rotation and scale of a scene object relative to its parent, with the parent and
// the children in sibling order. World values are cached and recomputed after a change to this
// transform or any ancestor.
class Transform final : public Component {
 public:
  Transform();
  const char* TypeName() const override { return "Transform"; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  // The scale of the whole chain, ignoring any skew from rotated non-uniform parents.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * axes::kForward; }
  Vector3 right() const { return rotation() * axes::kRight; }
  Vector3 up() const { return rotation() * axes::kUp; }
  void SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

  const Matrix4& localToWorldMatrix() const;
  // Changes whenever the world pose or scale may have changed since it was last read. Systems
  // that mirror transforms (the physics) compare it with the value they saw instead of
  // re-reading the whole chain. It moves on the first change after a read of the world values;
  // further changes before the next read leave it, so whoever records it must read the pose too.
  std::uint32_t version() const { return version_; }
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = axes::kUp);

  Transform* parent() const { return parent_; }
  Transform* root();
  // Re-parents (null: a root of the object's scene). With worldPositionStays the world pose is
  // kept and the local values change; without it the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  // A descendant by name, or by path of names ("Arm/Hand"), or null.
  Transform* Find(std::string_view path) const;

 private:
  friend class World;
  void MarkDirty();
  void Refresh() const;
  std::vector<Transform*>& SiblingList() const;

  std::uint32_t version_ = 0;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4 localToWorld_{1.0f};
  mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool dirty_ = true;
};

}  // namespace ghast
