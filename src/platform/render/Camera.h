#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/core/Rect.h"

namespace ghast {

class BlurEffect;
class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the world. Camera space is the game's own (+X right, +Y up, +Z forward, the
// camera's transform without scale); the projection maps it to OpenGL's clip space. Screen
// points are pixels of the `Screen`, (0, 0) at the lower-left corner, with z the distance in
// front of the camera; viewport points run 0 to 1 over the camera's `rect`.
class Camera final : public Behaviour {
 public:
  // Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Cameras draw in rising depth order; a higher one draws over a lower one.
  float depth = 0.0f;
  // One bit per layer (all set: -1); only objects on a set layer are drawn.
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  bool orthographic = false;
  // Half the view's height in world units, for orthographic cameras.
  float orthographicSize = 5.0f;
  // The part of the screen drawn to, in viewport units.
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

  // The first enabled camera on an active object tagged "MainCamera", in the order they were
  // enabled; null when there is none. The second form uses the current world.
  static Camera* main(World& world);
  static Camera* main();

  float aspect() const;
  float pixelWidth() const;
  float pixelHeight() const;
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // z is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point, unit direction.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // The enabled blur on this camera's object, or null.
  BlurEffect* blur() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // A viewport point at camera-space depth z, in camera space.
  Vector3 ViewportToCamera(const Vector3& viewport) const;
};

}  // namespace ghast
