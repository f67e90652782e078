// Per-frame cost of the animation phase against the number of animators: zombies walking a
// locomotion blend while the AI sets their parameters every frame, with and without a posed
// figure, and the allocations a steady frame makes (there should be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {
// Counts calls to operator new in the whole program, so a reading means something only as a
// difference between two moments.
std::atomic<long long> gAllocations{0};
}  // namespace

// Array new is counted too, since its default form calls this one. A size of 0 asks malloc for 1
// byte, because malloc(0) may return null and that would be taken for running out of memory.
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The replaced operators pair malloc with free; g++ cannot see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
// The sized form has to be replaced along with the plain one, so that memory from malloc goes back
// to free whichever the compiler calls.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace ghast {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Clips and a controller shaped like the zombie's: idle and a walk-run blend, an attack on a
// trigger, a hit from any state.
struct ZombieRig {
  // Held by pointer so that the clips stay where they are when the vector grows; the controller's
  // states refer to them directly.
  std::vector<std::unique_ptr<AnimationClip>> clips;
  AnimatorController controller;

  // A posed clip bends nine bones to 25 degrees at half its length and back to 0 at the end, so a
  // loop closes without a jump: Walk has its keys at 0, 0.6 and 1.2 s. An unposed clip has no bone
  // tracks at all. OnLoaded comes after the fields and bones are filled in.
  AnimationClip* MakeClip(const char* name, float length, bool loop, float speed, bool posed) {
    auto c = std::make_unique<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->rootVelocity = Vector3(0.0f, 0.0f, speed);
    if (posed)
      for (const char* bone : {"Hips", "Spine", "Head", "LeftUpperArm", "RightUpperArm",
                               "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg"})
        c->bones.push_back({bone,
                            {{0.0f, QuaternionFromEuler(Vector3(0.0f))},
                             {length * 0.5f, QuaternionFromEuler(Vector3(25.0f, 0.0f, 0.0f))},
                             {length, QuaternionFromEuler(Vector3(0.0f))}}});
    c->OnLoaded();
    clips.push_back(std::move(c));
    return clips.back().get();
  }

  explicit ZombieRig(bool posed) {
    AnimationClip* idle = MakeClip("Idle", 2.0f, true, 0.0f, posed);
    AnimationClip* walk = MakeClip("Walk", 1.2f, true, 0.9f, posed);
    AnimationClip* run = MakeClip("Run", 0.8f, true, 2.8f, posed);
    AnimationClip* attack = MakeClip("Attack", 1.1f, false, 0.0f, posed);
    AnimationClip* hit = MakeClip("Hit", 0.6f, false, 0.0f, posed);
    auto param = [](const char* n, Type t) {
      AnimatorControllerParameter p;
      p.name = n;
      p.type = t;
      return p;
    };
    controller.parameters = {param("Vertical", Type::Float), param("Attack", Type::Trigger),
                             param("HitReaction", Type::Trigger)};
    // Transitions back to Locomotion have no conditions and pass exit = true, so the passing of
    // time is what ends an attack or a hit.
    auto to = [](const char* dest, std::vector<AnimatorCondition> conds, bool exit = false) {
      AnimatorStateTransition t;
      t.destinationState = dest;
      t.conditions = std::move(conds);
      t.hasExitTime = exit;
      t.exitTime = 0.95f;
      t.duration = 0.15f;
      return t;
    };
    AnimatorState move;
    move.name = "Locomotion";
    move.blendTree.parameter = "Vertical";
    // The clips sit at 0, 1 and 2 on "Vertical". ZombieAi keeps the value between 1 and 1.4875, so
    // the steady load is a blend of walk and run.
    move.blendTree.children = {{Ref<AnimationClip>(idle), 0.0f, 1.0f, {}},
                               {Ref<AnimationClip>(walk), 1.0f, 1.0f, {}},
                               {Ref<AnimationClip>(run), 2.0f, 1.0f, {}}};
    move.transitions = {to("Attack", {{Mode::If, "Attack", 0.0f}})};
    AnimatorState attackState;
    attackState.name = "Attack";
    attackState.clip = Ref<AnimationClip>(attack);
    attackState.transitions = {to("Locomotion", {}, true)};
    AnimatorState hitState;
    hitState.name = "Hit";
    hitState.clip = Ref<AnimationClip>(hit);
    hitState.transitions = {to("Locomotion", {}, true)};
    AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    // The states are copied into the layer, so their transitions must be complete by now; later
    // changes to the locals would have no effect.
    layer.states = {move, attackState, hitState};
    layer.anyStateTransitions = {to("Hit", {{Mode::If, "HitReaction", 0.0f}})};
    controller.layers = {layer};
    controller.OnLoaded();
  }
};

// The AI's share: every zombie sets its walk blend each frame, and now and then attacks or is
// hit.
struct ZombieAi : Behaviour {
  // Must be set before the first Update, which uses it without a check.
  Animator* animator = nullptr;
  int frame = 0;
  // Puts the zombies out of step, so their triggers spread over the frames. With 1000 of them
  // about 10 attack and 6 or 7 are hit in a frame, instead of all at once.
  int offset = 0;
  void Update() override {
    ++frame;
    // Climbs in 40 steps and drops back: step 0 gives 1.0, step 20 gives 1.25 and step 39 gives
    // 1.4875. The value changes every frame.
    animator->SetFloat("Vertical", 1.0f + 0.5f * static_cast<float>((frame + offset) % 40) / 40.0f);
    if ((frame + offset) % 97 == 0) animator->SetTrigger("Attack");
    if ((frame + offset) % 151 == 0) animator->SetTrigger("HitReaction");
  }
};

// Makes the same nine bone names that MakeClip writes tracks for; a name changed in one place must
// change in the other. The objects carry no meshes, so no drawing work is added to the
// measurement.
void MakeFigure(Transform& root, World& world) {
  Transform* hips = &world.CreateObject("Hips", &root).transform();
  Transform* spine = &world.CreateObject("Spine", hips).transform();
  world.CreateObject("Head", spine);
  world.CreateObject("LeftUpperArm", spine);
  world.CreateObject("RightUpperArm", spine);
  for (const char* side : {"Left", "Right"}) {
    Transform* upper = &world.CreateObject(std::string(side) + "UpperLeg", hips).transform();
    world.CreateObject(std::string(side) + "LowerLeg", upper);
  }
}

void RunZombies(benchmark::State& state, bool posed) {
  Log::SetEcho(false);
  // Declared before the world so that it is destroyed after it; the animators refer to this
  // controller and its clips without owning them.
  ZombieRig rig(posed);
  World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    SceneObject& o = world.CreateObject("Zombie");
    // Rows of 40 spaced one unit apart: zombie 85 stands at x 5, z 2.
    o.transform().SetPosition(
        Vector3(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)));
    if (posed) MakeFigure(o.transform(), world);
    Animator* a = o.AddComponent<Animator>();
    a->controller = Ref<AnimatorController>(&rig.controller);
    a->applyRootMotion = true;
    ZombieAi* ai = o.AddComponent<ZombieAi>();
    ai->animator = a;
    ai->offset = i;
  }
  // Any 200 frames in a row contain a multiple of both 97 and 151, so each zombie has fired both
  // triggers before counting starts.
  for (int i = 0; i < 200; ++i) world.RunFrame();  // past every first transition
  const long long before = gAllocations.load();
  for (auto _ : state) world.RunFrame();
  const long long allocations = gAllocations.load() - before;
  state.SetItemsProcessed(state.iterations() * count);
  // The inverted rate is time / (count * iterations), in seconds: a 500 us frame with 1000
  // animators gives 5e-7, printed as 500n.
  state.counters["ns_per_animator"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_Animators(benchmark::State& state) {
  RunZombies(state, false);
}
BENCHMARK(BM_Animators)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Uses the same controller and AI as BM_Animators, so the difference between the two results is
// the cost of the bone tracks and the extra objects.
void BM_AnimatorsPosingFigures(benchmark::State& state) {
  RunZombies(state, true);
}
BENCHMARK(BM_AnimatorsPosingFigures)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ghast
