#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"

namespace ghast::testing {
namespace {

class JointsTest : public PhysicsTest {
 protected:
  struct Limb {
    SceneObject* object;
    CharacterJoint* joint;
    Vector3 anchorInParent;  // the joint's anchor in the connected body's space, at the start
  };

  // A limb with its own body under `parent`, jointed to the parent's body at `anchor` (in the
  // limb's space).
  Limb AddLimb(const std::string& name, SceneObject& parent, const Vector3& localPosition,
               float radius, float height, int direction, const Vector3& anchor, float mass) {
    SceneObject& o = tw->CreateObject(name, &parent.transform());
    o.SetLayer(LayerMask::NameToLayer("Ragdoll"));
    o.transform().SetLocalPosition(localPosition);
    auto* capsule = o.AddComponent<CapsuleCollider>();
    capsule->radius = radius;
    capsule->height = height;
    capsule->direction = direction;
    o.AddComponent<Rigidbody>()->mass = mass;
    auto* joint = o.AddComponent<CharacterJoint>();
    joint->connectedBody = parent.GetComponent<Rigidbody>();
    joint->anchor = anchor;
    joint->axis = Vector3(0, 1, 0);
    joint->swingAxis = Vector3(1, 0, 0);
    const Vector3 world = o.transform().TransformPoint(anchor);
    return {&o, joint, parent.transform().InverseTransformPoint(world)};
  }
  float AnchorGap(const Limb& limb) const {
    const Vector3 own = limb.object->transform().TransformPoint(limb.joint->anchor);
    const Vector3 other =
        limb.joint->connectedBody->transform().TransformPoint(limb.anchorInParent);
    return glm::length(own - other);
  }
  // A figure of a pelvis, chest, head, legs and arms dropped tipped onto a floor; it must come
  // to rest in one piece. `waitsFirst`: it waits first as a ragdoll does, kinematic with its
  // colliders off, carried for a second, then is let go.
  void DropFigure(bool waitsFirst);
};

// The figure falls the same whether it is dynamic from the start or waits first as a ragdoll
// does: kinematic, its colliders off, carried about, then let go.
void JointsTest::DropFigure(bool waitsFirst) {
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  SceneObject& pelvis = tw->CreateObject("Pelvis");
  pelvis.SetLayer(LayerMask::NameToLayer("Ragdoll"));
  pelvis.transform().SetPosition(Vector3(0, 2.5f, 0));
  pelvis.transform().SetEulerAngles(Vector3(0, 0, 25));  // tipped, so it falls over
  pelvis.AddComponent<BoxCollider>()->size = Vector3(0.4f, 0.3f, 0.3f);
  pelvis.AddComponent<Rigidbody>()->mass = 10;
  std::vector<Limb> limbs;
  limbs.push_back(
      AddLimb("Chest", pelvis, Vector3(0, 0.5f, 0), 0.18f, 0.6f, 1, Vector3(0, -0.3f, 0), 8));
  SceneObject& chest = *limbs.back().object;
  limbs.push_back(
      AddLimb("Head", chest, Vector3(0, 0.5f, 0), 0.14f, 0.28f, 1, Vector3(0, -0.2f, 0), 3));
  for (float side : {-1.0f, 1.0f}) {
    limbs.push_back(AddLimb(side < 0 ? "Left Leg" : "Right Leg", pelvis,
                            Vector3(0.12f * side, -0.6f, 0), 0.08f, 0.8f, 1, Vector3(0, 0.45f, 0),
                            5));
    limbs.push_back(AddLimb(side < 0 ? "Left Arm" : "Right Arm", chest,
                            Vector3(0.5f * side, 0.15f, 0), 0.06f, 0.6f, 0,
                            Vector3(-0.32f * side, 0, 0), 2));
  }
  std::vector<SceneObject*> parts{&pelvis};
  for (const Limb& limb : limbs) parts.push_back(limb.object);
  if (waitsFirst) {
    for (SceneObject* o : parts) {
      o->GetComponent<Rigidbody>()->isKinematic = true;
      o->GetComponent<Collider>()->SetEnabled(false);
    }
    for (int i = 1; i <= 50; ++i) {
      pelvis.transform().SetPosition(Vector3(0.02f * static_cast<float>(i), 2.5f, 0));
      tw.StepFrames(1);
    }
    for (SceneObject* o : parts) {
      o->GetComponent<Collider>()->SetEnabled(true);
      o->GetComponent<Rigidbody>()->isKinematic = false;
    }
  }
  tw.StepSeconds(4.0);

  const Vector3 hips = pelvis.transform().position();
  EXPECT_LT(hips.y, 0.6f);  // down on the floor
  for (const Limb& limb : limbs) {
    SCOPED_TRACE(limb.object->name());
    const Vector3 p = limb.object->transform().position();
    EXPECT_GT(p.y, -0.02f);             // nothing went through the floor
    EXPECT_LT(AnchorGap(limb), 0.08f);  // every joint still holds
    EXPECT_LT(glm::length(p - hips), 1.6f);
    EXPECT_TRUE(limb.joint->isBuilt());
    EXPECT_LT(glm::length(limb.object->GetComponent<Rigidbody>()->velocity()), 0.3f);
  }
}

TEST_F(JointsTest, RagdollOfJointedBodiesFallsAsOneFigure) {
  DropFigure(false);
}

TEST_F(JointsTest, RagdollThatWaitedKinematicAndCarriedFallsAsOneFigure) {
  DropFigure(true);
}

TEST_F(JointsTest, LockedConfigurableJointWithProjectionCarriesItsBodyExactly) {
  // A sticky charge on a walking zombie: the zombie gets a kinematic body and the joint.
  SceneObject& zombie = Box("Zombie", Vector3(0, 1, 0), Vector3(0.6f, 2, 0.6f));
  zombie.AddComponent<Rigidbody>()->isKinematic = true;
  SceneObject& charge = Ball("Charge", Vector3(0.4f, 1.5f, 0), 0.1f);
  charge.GetComponent<SphereCollider>()->isTrigger = true;
  auto* joint = zombie.AddComponent<ConfigurableJoint>();
  for (auto* m : {&joint->xMotion, &joint->yMotion, &joint->zMotion, &joint->angularXMotion,
                  &joint->angularYMotion, &joint->angularZMotion})
    *m = ConfigurableJointMotion::Locked;
  joint->projectionMode = JointProjectionMode::PositionAndRotation;
  joint->projectionDistance = 0.0f;
  joint->projectionAngle = 0.0f;
  joint->connectedBody = charge.GetComponent<Rigidbody>();
  tw.StepFrames(1);
  for (int i = 0; i < 50; ++i) {
    zombie.transform().Translate(Vector3(0.05f, 0, 0.02f), Space::World);
    zombie.transform().Rotate(Vector3(0, 3, 0));
    tw.StepFrames(1);
  }
  const Vector3 held = zombie.transform().InverseTransformPoint(charge.transform().position());
  EXPECT_NEAR(glm::length(held - Vector3(0.4f, 0.5f, 0)), 0.0f, 2e-3f);
}

TEST_F(JointsTest, FixedJointToTheWorldHoldsAgainstGravity) {
  SceneObject& lamp = Ball("Lamp", Vector3(0, 3, 0), 0.2f);
  lamp.AddComponent<FixedJoint>();
  tw.StepSeconds(1.0);
  EXPECT_NEAR(lamp.transform().position().y, 3.0f, 0.02f);
}

TEST_F(JointsTest, JointLetsGoWhenEitherBodyLeavesAndHoldsAgainWhenItReturns) {
  SceneObject& a = Ball("A", Vector3(0, 3, 0), 0.2f);
  a.GetComponent<Rigidbody>()->isKinematic = true;
  SceneObject& b = Ball("B", Vector3(1, 3, 0), 0.2f);
  auto* joint = b.AddComponent<FixedJoint>();
  joint->connectedBody = a.GetComponent<Rigidbody>();
  tw.StepFrames(10);
  EXPECT_NEAR(b.transform().position().y, 3.0f, 0.02f);
  a.SetActive(false);
  tw.StepFrames(10);
  EXPECT_FALSE(joint->isBuilt());
  EXPECT_LT(b.transform().position().y, 2.9f);
  a.SetActive(true);
  tw.StepFrames(1);
  EXPECT_TRUE(joint->isBuilt());
  const float y = b.transform().position().y;
  tw.StepFrames(10);
  EXPECT_NEAR(b.transform().position().y, y, 0.05f);
  tw->Destroy(&a);
  tw.StepFrames(2);
  EXPECT_FALSE(joint->isBuilt());
}

// A kinematic body without colliders sleeps in the simulation unless a joint ties it to a body
// that moves; one that does keeps carrying that body along as the game moves it, also after the
// joint was built while it slept, and also when the body it holds turns dynamic later.
TEST_F(JointsTest, KinematicAnchorWithoutCollidersCarriesWhatItsJointHolds) {
  for (const bool dynamicFromTheStart : {true, false}) {
    SCOPED_TRACE(dynamicFromTheStart ? "dynamic from the start" : "made dynamic later");
    SceneObject& anchor = tw->CreateObject("Anchor");
    anchor.transform().SetPosition(Vector3(0, 3, 0));
    anchor.AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject& lamp = Ball("Lamp", Vector3(0, 2, 0), 0.2f);
    auto* lampBody = lamp.GetComponent<Rigidbody>();
    lampBody->isKinematic = !dynamicFromTheStart;
    lamp.AddComponent<FixedJoint>()->connectedBody = anchor.GetComponent<Rigidbody>();
    tw.StepFrames(5);
    lampBody->isKinematic = false;
    for (int i = 1; i <= 50; ++i) {
      anchor.transform().SetPosition(Vector3(0.02f * i, 3, 0));
      tw.StepFrames(1);
    }
    EXPECT_NEAR(lamp.transform().position().x, 1.0f, 0.1f);
    EXPECT_NEAR(lamp.transform().position().y, 2.0f, 0.1f);
    tw->DestroyNow(&anchor);
    tw->DestroyNow(&lamp);
  }
}

TEST_F(JointsTest, JointWithoutABodyOnItsObjectWarnsOnce) {
  SceneObject& o = Box("Crate", Vector3(0, 0, 0), Vector3(1, 1, 1));
  o.AddComponent<FixedJoint>();
  tw.StepFrames(3);
  EXPECT_EQ(tw.log().CountText("Joint on 'Crate' needs a Rigidbody on its object"), 1u);
}

}  // namespace
}  // namespace ghast::testing
