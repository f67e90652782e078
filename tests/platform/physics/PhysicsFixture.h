/*
 * Gives physics tests a small world, helpers that put boxes and balls into it, and a log of the
 * contact calls those objects receive. A test builds objects, calls Listen on the ones it cares
 * about, steps the world and reads the calls with Take. The logs made by Listen write into the
 * fixture's one list, so the order of calls across objects can be checked as well as their number.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace ghast::testing {

// Writes every contact call its object receives as "<receiver>:<Call>:<other collider's
// object>", so tests can read the order and the count of enters, stays and exits.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string>* lines = nullptr;
  std::function<void(ContactLog&, const char*)> onCall;

  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    // Stored before Note, so onCall already sees this collision and nothing is written to the log
    // after a callback that may destroy it.
    lastCollision = c;
    Note("CollisionEnter", *c.collider);
  }
  void OnCollisionStay(const Collision& c) override {
    lastCollision = c;
    Note("CollisionStay", *c.collider);
  }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }

  Collision lastCollision;

 private:
  void Note(const char* call, Collider& other) {
    // The line goes in before onCall runs, so a call is recorded even when the callback destroys
    // this object. With lines null nothing is recorded, but onCall still runs.
    if (lines)
      lines->push_back(sceneObject().name() + ":" + call + ":" + other.sceneObject().name());
    if (onCall) onCall(*this, call);
  }
};

// One fixed step per frame, so each StepFrames(n) is n physics steps.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { tw.SetFrameSeconds(0.02); }

  SceneObject& Box(const std::string& name, const Vector3& position, const Vector3& size,
                   bool trigger = false) {
    SceneObject& o = tw->CreateObject(name);
    o.transform().SetPosition(position);
    auto* box = o.AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  // With `body` false the ball is static and `kinematic` has no effect.
  SceneObject& Ball(const std::string& name, const Vector3& position, float radius,
                    bool body = true, bool kinematic = false) {
    SceneObject& o = tw->CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<SphereCollider>()->radius = radius;
    if (body) o.AddComponent<Rigidbody>()->isKinematic = kinematic;
    return o;
  }
  ContactLog* Listen(SceneObject& o) {
    auto* log = o.AddComponent<ContactLog>();
    log->lines = &lines;
    return log;
  }
  // The lines received since the last call.
  std::vector<std::string> Take() {
    // Swapping empties the list but keeps the same vector object, which the pointers in the logs
    // refer to.
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
  PhysicsSystem& physics() { return PhysicsSystem::Of(tw.world()); }

  std::vector<std::string> lines;  // outlives the world, whose teardown may still write
  TestWorld tw;
};

}  // namespace ghast::testing
