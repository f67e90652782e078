/*
 * Checks how the main camera is chosen and how points and rays convert between world, viewport and
 * screen. The fixtures build a fresh world per test; the projection tests add one camera at a
 * known place, so the expected pixels can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  // Puts each camera on its own object, so one can be switched off or destroyed without touching
  // the others.
  Camera& NewCamera(const char* name, const char* tag = "Untagged") {
    SceneObject& o = tw->CreateObject(name);
    o.SetTag(tag);
    return *o.AddComponent<Camera>();
  }
  TestWorld tw;
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(tw.world()), nullptr);
  Camera& weapon = NewCamera("WeaponCamera");
  EXPECT_EQ(Camera::main(tw.world()), nullptr) << "untagged cameras never count";
  Camera& first = NewCamera("First", "MainCamera");
  Camera& second = NewCamera("Second", "MainCamera");
  EXPECT_EQ(Camera::main(tw.world()), &first);
  EXPECT_EQ(Camera::main(), &first) << "the current world's";
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(tw.world()), &second);
  // Switching off the object hides its camera just as disabling the component does.
  second.sceneObject().SetActive(false);
  EXPECT_EQ(Camera::main(tw.world()), nullptr);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::main(tw.world()), &first);
  // What remains is an untagged camera and one on an inactive object, so there is no main camera
  // again.
  tw->DestroyNow(&first.sceneObject());
  EXPECT_EQ(Camera::main(tw.world()), nullptr);
  (void)weapon;
}

// A camera at (0, 1, -10) looking along +Z on the default 1280 x 720 screen.
class ProjectionTest : public CameraTest {
 protected:
  // The base class is built first, so the world already exists when the camera is created here.
  ProjectionTest() : camera(NewCamera("Eye", "MainCamera")) {
    camera.transform().SetPosition(Vector3(0, 1, -10));
  }
  Camera& camera;
};

TEST_F(ProjectionTest, ScreenPointsOfKnownPlaces) {
  EXPECT_FLOAT_EQ(camera.aspect(), 1280.0f / 720.0f);
  ExpectNear(camera.WorldToScreenPoint(Vector3(0, 1, 0)), Vector3(640, 360, 10));
  // At 10 m the top edge of a 60° view is tan(30°) × 10 above the centre.
  const float top = std::tan(glm::radians(30.0f)) * 10.0f;
  // tan(30°) × 10 is about 5.77. The upper edge lands on y = 720, so screen y grows upwards; z
  // carries the distance of 10 in front of the camera.
  ExpectNear(camera.WorldToScreenPoint(Vector3(0, 1 + top, 0)), Vector3(640, 720, 10));
  ExpectNear(camera.WorldToScreenPoint(Vector3(-top * camera.aspect(), 1, 0)), Vector3(0, 360, 10));
  EXPECT_LT(camera.WorldToScreenPoint(Vector3(0, 1, -20)).z, 0.0f) << "behind the camera";
}

TEST_F(ProjectionTest, ScreenAndWorldRoundTrip) {
  camera.transform().SetEulerAngles(Vector3(15, 40, 0));
  // Changes the aspect ratio from 16:9 to 4:3 after the camera was created; the conversions have
  // to follow.
  Screen::Of(tw.world()).SetResolution(800, 600);
  for (const Vector3& p : {Vector3(3, 2, 5), Vector3(-4, 0.5f, 20), Vector3(0, -3, 1)}) {
    const Vector3 screen = camera.WorldToScreenPoint(p);
    ExpectNear(camera.ScreenToWorldPoint(screen), p);
    const Ray ray = camera.ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray passes through the point.
    const Vector3 toPoint = p - ray.origin;
    // With a direction of length 1 the dot product is the distance along the ray to the spot
    // nearest p, which equals p only if the ray passes through it.
    ExpectNear(ray.GetPoint(glm::dot(toPoint, ray.direction)), p);
  }
}

TEST_F(ProjectionTest, RayThroughTheCentreStartsOnTheNearPlane) {
  const Ray ray = camera.ScreenPointToRay(Vector3(640, 360, 0));
  ExpectNear(ray.origin, Vector3(0, 1, -10 + camera.nearClipPlane));
  ExpectNear(ray.direction, Vector3(0, 0, 1), 1e-5f);
}

TEST_F(ProjectionTest, ViewportFollowsTheCamerasRect) {
  camera.rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the screen
  // The right half spans x from 640 to 1280, so its middle is 960, while viewport coordinates stay
  // relative to the rect and give 0.5.
  ExpectNear(camera.WorldToScreenPoint(Vector3(0, 1, 0)), Vector3(960, 360, 10));
  ExpectNear(camera.WorldToViewportPoint(Vector3(0, 1, 0)), Vector3(0.5f, 0.5f, 10));
}

TEST_F(ProjectionTest, OrthographicSizeIsHalfTheHeight) {
  camera.orthographic = true;
  camera.orthographicSize = 5.0f;
  // The camera sits at y = 1 and sees 5 units up, so y = 6 is the top edge. The depth is 30 −
  // (−10) = 40 and does not change the height.
  ExpectNear(camera.WorldToScreenPoint(Vector3(0, 6, 30)), Vector3(640, 720, 40));
  const Ray ray = camera.ScreenPointToRay(Vector3(640, 0, 0));
  ExpectNear(ray.direction, Vector3(0, 0, 1), 1e-5f);
  // Pixel row 0 is the bottom edge: 1 − 5 = −4.
  EXPECT_NEAR(ray.origin.y, -4.0f, 1e-4f);
}

TEST_F(ProjectionTest, BlurSwitchIsTheEnabledEffectOnTheCamerasObject) {
  EXPECT_EQ(camera.blur(), nullptr);
  auto* blur = camera.sceneObject().AddComponent<BlurEffect>();
  // A disabled effect counts as none, although the component is on the object.
  blur->SetEnabled(false);
  EXPECT_EQ(camera.blur(), nullptr);
  blur->SetEnabled(true);
  EXPECT_EQ(camera.blur(), blur);
}

}  // namespace
}  // namespace ghast::testing
