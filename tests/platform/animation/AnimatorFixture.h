/*
 * Builds animator controllers in code and plays them in a test world. A test makes clips, fills
 * the controller's parameters and layers, and then calls MakeAnimator, which prepares the
 * controller and puts an animator on a new object. From there the test steps frames through tw and
 * reads the results. The clips and the controller belong to the fixture, so animators made in one
 * test share them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationTestTypes.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "support/TestWorld.h"

namespace ghast::testing {

// A world with frames of 0.25 s (exact in binary, so normalised times compare exactly), clips
// and a controller made in code, and builders for the pieces of a controller.
class AnimatorFixture : public ::testing::Test {
 protected:
  // The journal is static and outlives a test, so lines left by an earlier test would show up in
  // this one if it were not emptied here.
  AnimatorFixture() : tw(1, 0.25) { RecordingBehaviour::Journal().clear(); }

  // The reference stays good while more clips are added, because the vector holds pointers.
  // OnLoaded runs here before a test can add events, so tests that set events call it again.
  AnimationClip& Clip(std::string name, float length, bool loop,
                      Vector3 rootVelocity = Vector3(0.0f)) {
    auto clip = std::make_unique<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->rootVelocity = rootVelocity;
    clip->OnLoaded();
    clips.push_back(std::move(clip));
    return *clips.back();
  }

  static AnimatorControllerParameter Param(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
  }
  static AnimatorCondition When(AnimatorConditionMode mode, std::string parameter,
                                float threshold = 0.0f) {
    return AnimatorCondition{mode, std::move(parameter), threshold};
  }
  static AnimatorStateTransition To(std::string destination,
                                    std::vector<AnimatorCondition> conditions = {}) {
    AnimatorStateTransition t;
    t.destinationState = std::move(destination);
    t.conditions = std::move(conditions);
    return t;
  }
  static AnimatorStateTransition AtExit(std::string destination, float exitTime,
                                        std::vector<AnimatorCondition> conditions = {}) {
    AnimatorStateTransition t = To(std::move(destination), std::move(conditions));
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
  }
  static AnimatorState State(std::string name, AnimationClip* clip,
                             std::vector<AnimatorStateTransition> transitions = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = Ref<AnimationClip>(clip);
    s.transitions = std::move(transitions);
    return s;
  }
  // Call this before the state is moved into a layer; afterwards the local state is no longer the
  // one the controller holds.
  static RecordingBehaviour* Record(AnimatorState& state, std::string label) {
    auto b = std::make_unique<RecordingBehaviour>();
    b->label = std::move(label);
    return state.behaviours.Add(std::move(b));
  }
  // Use the returned reference before adding another layer, since growth may move the elements.
  AnimatorControllerLayer& Layer(std::string name, std::vector<AnimatorState> states) {
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    layer.states = std::move(states);
    controller.layers.push_back(std::move(layer));
    return controller.layers.back();
  }

  // Prepares the controller (it must be sound) and puts an animator playing it on a new object.
  Animator& MakeAnimator(const char* name = "Zombie") {
    // Parameters, layers and bone mappings must be in place by now. The check is an EXPECT because
    // ASSERT needs a function that returns void.
    controller.OnLoaded();
    EXPECT_TRUE(controller.prepared())
        << (controller.problems().empty() ? std::string() : controller.problems()[0].ToString());
    SceneObject& o = tw->CreateObject(name);
    Animator* a = o.AddComponent<Animator>();
    a->controller = Ref<AnimatorController>(&controller);
    return *a;
  }

  std::vector<std::unique_ptr<AnimationClip>> clips;
  AnimatorController controller;
  TestWorld tw;  // last: the world goes before the assets its animators name
};

}  // namespace ghast::testing
