/*
 * Turns a camera's transform and lens fields into matrices, and carries points between world,
 * viewport and screen pixels in both directions. Screen conversions go through viewport points,
 * and the way back to the world goes through ViewportToCamera, which undoes the perspective divide
 * of WorldToViewportPoint. Results are not cached: a call reads the fields, transform and screen
 * size as they are at that moment. Enabling adds the camera to the world's RenderSystem, and
 * main() searches that system's list.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/RenderSystem.h"

namespace ghast {

Camera* Camera::main(World& world) {
  const auto* system = world.GetSystem<RenderSystem>();
  if (!system) return nullptr;
  for (Camera* c : system->cameras())
    if (c->sceneObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::main() {
  World* world = World::Current();
  return world ? main(*world) : nullptr;
}

// The floor of one pixel keeps aspect() from dividing by zero when the screen or the rect has no
// size.
float Camera::pixelWidth() const {
  return std::max(1.0f, rect.width * static_cast<float>(Screen::Of(world()).width()));
}

float Camera::pixelHeight() const {
  return std::max(1.0f, rect.height * static_cast<float>(Screen::Of(world()).height()));
}

float Camera::aspect() const {
  return pixelWidth() / pixelHeight();
}

// Inverts the camera-to-world placement: an unrotated camera at (0, 0, -10) sees the world origin
// at z = 10.
Matrix4 Camera::worldToCameraMatrix() const {
  const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), transform().position()) *
                                glm::mat4_cast(transform().rotation());
  return glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
  if (orthographic) {
    // With a size of 5 and an aspect of 2 the view spans -10 to 10 across and -5 to 5 up.
    const float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  // LH keeps +Z pointing forward, and NO gives the -1 to 1 depth range OpenGL clips to.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  const Vector3 v = Vector3(worldToCameraMatrix() * Vector4(p, 1.0f));
  Vector2 ndc;
  if (orthographic) {
    ndc = Vector2(v.x / (orthographicSize * aspect()), v.y / orthographicSize);
  } else {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera would divide by zero, so a tiny depth is used for x and y
    // while the returned z stays the real one. Points behind the camera keep a negative z, which
    // mirrors x and y; check z before using them.
    const float z = std::abs(v.z) < 1e-6f ? 1e-6f : v.z;
    ndc = Vector2(v.x / (z * t * aspect()), v.y / (z * t));
  }
  return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z);
}

// With a rect starting at 0.5 and 0.5 wide on an 800 pixel screen, viewport x 0.5 lands at 400 +
// 200 = 600.
Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
  const Screen& screen = Screen::Of(world());
  return Vector3(rect.x * screen.width() + vp.x * pixelWidth(),
                 rect.y * screen.height() + vp.y * pixelHeight(), vp.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& sp) const {
  const Screen& screen = Screen::Of(world());
  return Vector3((sp.x - rect.x * screen.width()) / pixelWidth(),
                 (sp.y - rect.y * screen.height()) / pixelHeight(), sp.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
  return ViewportToScreenPoint(WorldToViewportPoint(p));
}

// Must stay the exact inverse of the divide in WorldToViewportPoint. At 90 degrees and aspect 1,
// camera point (5, 0, 10) has viewport x 0.75; here 0.75 becomes 0.5, and 0.5 * 10 gives 5 again.
Vector3 Camera::ViewportToCamera(const Vector3& vp) const {
  const Vector2 ndc(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f);
  if (orthographic)
    return Vector3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, vp.z);
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  return Vector3(ndc.x * t * aspect() * vp.z, ndc.y * t * vp.z, vp.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  return transform().position() + transform().rotation() * ViewportToCamera(vp);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& sp) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(sp));
}

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
  const Vector3 nearPoint = ViewportToCamera(Vector3(vp.x, vp.y, nearClipPlane));
  // The eye is the origin of camera space, so in perspective the near point is also the direction;
  // this needs a near plane above zero. Orthographic rays are parallel and differ in origin alone.
  const Vector3 direction = orthographic ? axes::kForward : glm::normalize(nearPoint);
  const Quaternion rotation = transform().rotation();
  return Ray{transform().position() + rotation * nearPoint, glm::normalize(rotation * direction)};
}

Ray Camera::ScreenPointToRay(const Vector3& sp) const {
  return ViewportPointToRay(ScreenToViewportPoint(sp));
}

BlurEffect* Camera::blur() const {
  BlurEffect* b = GetComponent<BlurEffect>();
  return b && b->IsActiveAndEnabled() ? b : nullptr;
}

void Camera::OnEnable() {
  world().GetOrAddSystem<RenderSystem>().Add(*this);
}

void Camera::OnDisable() {
  // The system is looked up, not created: without one there is no list to leave.
  if (auto* system = world().GetSystem<RenderSystem>()) system->Remove(*this);
}

GHAST_REGISTER_ENUM(CameraClearFlags, {{"Skybox", CameraClearFlags::Skybox},
                                       {"SolidColor", CameraClearFlags::SolidColor},
                                       {"Depth", CameraClearFlags::Depth},
                                       {"Nothing", CameraClearFlags::Nothing}});

GHAST_REGISTER_COMPONENT(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView);
  type.Field("nearClipPlane", &Camera::nearClipPlane);
  type.Field("farClipPlane", &Camera::farClipPlane);
  type.Field("depth", &Camera::depth);
  type.Field("cullingMask", &Camera::cullingMask);
  type.Field("clearFlags", &Camera::clearFlags);
  type.Field("backgroundColor", &Camera::backgroundColor);
  type.Field("orthographic", &Camera::orthographic);
  type.Field("orthographicSize", &Camera::orthographicSize);
}

}  // namespace ghast
