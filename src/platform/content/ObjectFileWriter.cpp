/*
 * Turns live scene objects into the JSON object format in two passes. Collect first flattens the
 * living hierarchies under the given roots into one list, and every listed object gets its id. The
 * second pass writes one record per object with its transform and components. The ids sit in the
 * shared WriteContext, which is also handed to the field writers.
 */
#include "platform/content/ObjectFileWriter.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/FieldIO.h"
#include "platform/reflection/FieldTraits.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {
namespace {

// Puts a parent before its children and finishes one child's subtree before the next: A with
// children B and C, where B has child D, gives A, B, D, C and so ids 1 to 4. A dead child drops
// its whole subtree.
void Collect(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* kid : object.transform().children())
    if (kid->IsAlive()) Collect(kid->sceneObject(), out);
}

}  // namespace

Json ObjectFileWriter::Write(const std::vector<SceneObject*>& roots, WriteContext& context) {
  std::vector<SceneObject*> all;
  for (SceneObject* root : roots)
    if (root && root->IsAlive()) Collect(*root, all);
  // Ids first, so that a reference to an object written later is internal too.
  for (std::size_t i = 0; i < all.size(); ++i)
    context.AssignId(*all[i], static_cast<std::int64_t>(i + 1));

  Json objects = Json::array();
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (SceneObject* o : all) {
    Json j;
    j["id"] = context.IdOf(*o);
    j["name"] = o->name();
    // Values equal to "Untagged", layer 0, active and not static are left out, so a reader has to
    // assume those defaults.
    if (o->tag() != "Untagged") j["tag"] = o->tag();
    if (o->layer() != 0) j["layer"] = o->layer();
    if (!o->activeSelf()) j["active"] = false;
    if (o->navigationStatic()) j["static"] = true;
    const Transform& t = o->transform();
    // Ids start at 1, which leaves 0 free to mean that no parent is written.
    const std::int64_t parent = t.parent() ? context.IdOf(t.parent()->sceneObject()) : 0;
    if (parent) j["parent"] = parent;
    j["transform"] = Json{{"position", FieldTraits<Vector3>::Write(t.localPosition(), context)},
                          {"rotation", FieldTraits<Quaternion>::Write(t.localRotation(), context)},
                          {"scale", FieldTraits<Vector3>::Write(t.localScale(), context)}};
    Json components = Json::array();
    for (const auto& c : o->components()) {
      // The transform was already written under its own member above.
      if (!c->IsAlive() || c.get() == &o->transform()) continue;
      const TypeInfo* info = registry.Of(*c);
      if (!info) continue;  // engine-internal pieces made in code are not content
      Json cj{{"type", info->name}};
      if (!c->enabled()) cj["enabled"] = false;
      Json fields = WriteObjectFields(*info, *c, context);
      if (!fields.empty()) cj["fields"] = std::move(fields);
      components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    objects.push_back(std::move(j));
  }
  return Json{{"objects", std::move(objects)}};
}

Json ObjectFileWriter::WriteScene(const Scene& scene, WriteContext& context) {
  return Write(scene.GetRootObjects(), context);
}

}  // namespace ghast
