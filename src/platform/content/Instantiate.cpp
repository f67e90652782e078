/*
 * Makes copies of object trees by feeding a JSON document to an object reader and placing the
 * single root that comes out. The template overloads pass on the template's own document, while
 * the live overloads first write the original to JSON through WriteCopy. Both meet in Build, which
 * reads, parents, poses and finishes the copy in that order. CounterpartIn lets a caller who holds
 * a component of the original find the matching one in the copy.
 */
#include "platform/content/Instantiate.h"

#include <optional>

#include "platform/content/ObjectFileReader.h"
#include "platform/content/ObjectFileWriter.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {
namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

Scene& TargetScene(World& world, Transform* parent) {
  if (parent && parent->IsAlive() && parent->sceneObject().scene())
    return *parent->sceneObject().scene();
  return world.activeScene();
}

// Reads the document as a copy, places its root and runs the creation rule.
SceneObject* Build(World& world, const Json& document, const std::string& name, bool live,
                   Transform* parent, bool keepLocal, const std::optional<Pose>& pose) {
  // A destroyed parent counts as none, so the copy goes to the active scene as a root instead of
  // failing.
  if (parent && !parent->IsAlive()) parent = nullptr;
  ObjectFileReader reader(world, name);
  reader.SetAllowLiveReferences(live);
  if (!reader.Prepare(document) || !reader.ReadAll(TargetScene(world, parent)) ||
      reader.roots().size() != 1) {
    for (const ContentError& e : reader.errors()) Log::EngineError(e.ToString());
    // The reader found no fault of its own, so the root count stopped the copy and needs its own
    // message.
    if (reader.ok()) Log::EngineError(name + ": a copy needs exactly one root object");
    reader.Abandon();
    return nullptr;
  }
  SceneObject* root = reader.roots().front();
  Transform& t = root->transform();
  // Parenting comes before the pose: the pose is in world space and has to hold under the new
  // parent.
  if (parent) t.SetParent(parent, false);
  if (pose && !keepLocal) t.SetPositionAndRotation(pose->position, pose->rotation);
  // Finish comes last so that creation code sees the object in its place. That code may destroy
  // the object, hence the check below.
  reader.Finish();
  return root->IsAlive() ? root : nullptr;
}

}  // namespace

SceneObject* Instantiate(World& world, const Template& source, Transform* parent,
                         bool worldPositionStays) {
  std::optional<Pose> pose;
  if (parent && worldPositionStays) {
    // The file's values are world values: keep them under the parent.
    Vector3 p{0.0f};
    Quaternion q{1.0f, 0.0f, 0.0f, 0.0f};
    const Json& objects = source.document()["objects"];
    for (const Json& o : objects)
      if (!o.contains("parent") || o["parent"].is_null()) {
        if (o.contains("transform") && o["transform"].is_object()) {
          const Json& tr = o["transform"];
          if (tr.contains("position") && tr["position"].is_array() && tr["position"].size() == 3)
            p = {tr["position"][0].get<float>(), tr["position"][1].get<float>(),
                 tr["position"][2].get<float>()};
          if (tr.contains("rotation") && tr["rotation"].is_array() && tr["rotation"].size() == 3)
            q = QuaternionFromEuler({tr["rotation"][0].get<float>(), tr["rotation"][1].get<float>(),
                                     tr["rotation"][2].get<float>()});
        }
        break;
      }
    pose = Pose{p, q};
  }
  // Without a pose the file's values stay local. With position [1, 2, 3] and an unrotated,
  // unscaled parent at x = 10, the copy stands at world x = 11, or at x = 1 when
  // worldPositionStays.
  return Build(world, source.document(), source.name(), false, parent, !pose, pose);
}

SceneObject* Instantiate(World& world, const Template& source, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  return Build(world, source.document(), source.name(), false, parent, false,
               Pose{position, rotation});
}

static Json WriteCopy(SceneObject& original) {
  WriteContext context;
  context.SetKeepExternalReferences(true);
  return ObjectFileWriter::Write({&original}, context);
}

SceneObject* Instantiate(SceneObject& original, Transform* parent, bool worldPositionStays) {
  if (!original.IsAlive()) return nullptr;
  // Without a parent there is nothing to be local to, so the world pose is applied whatever the
  // flag says.
  const bool keepLocal = parent && !worldPositionStays;
  const Pose pose{original.transform().position(), original.transform().rotation()};
  return Build(original.world(), WriteCopy(original), "copy of '" + original.name() + "'", true,
               parent, keepLocal, pose);
}

SceneObject* Instantiate(SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
  if (!original.IsAlive()) return nullptr;
  return Build(original.world(), WriteCopy(original), "copy of '" + original.name() + "'", true,
               parent, false, Pose{position, rotation});
}

Component* CounterpartIn(SceneObject& copy, const Component& original) {
  // Only registered components are copied, so count among those of the same type.
  const std::string name = NameOf(original);
  // The rank among components of the same name: for the third such component index is 2, and the
  // loop over the copy counts it down past two matches before it answers the third.
  int index = 0;
  for (const auto& c : original.sceneObject().components()) {
    if (c.get() == &original) break;
    if (name == NameOf(*c)) ++index;
  }
  for (const auto& c : copy.components())
    if (name == NameOf(*c) && index-- == 0) return c.get();
  return nullptr;
}

}  // namespace ghast
