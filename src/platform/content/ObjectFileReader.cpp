#include "platform/content/ObjectFileReader.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/World.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/reflection/FieldIO.h"
#include "platform/reflection/FieldTraits.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {
namespace {

constexpr const char* kObjectKeys[] = {"id",     "name",   "tag",       "layer",     "active",
                                       "static", "parent", "transform", "components"};
constexpr const char* kComponentKeys[] = {"type", "enabled", "fields"};
constexpr const char* kTransformKeys[] = {"position", "rotation", "scale"};

template <std::size_t N>
bool Known(const std::string& key, const char* const (&keys)[N]) {
  return std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; }) !=
         std::end(keys);
}

}  // namespace

ObjectFileReader::ObjectFileReader(World& world, std::string fileName)
    : world_(world), context_(&world, std::move(fileName)) {}

ObjectFileReader::~ObjectFileReader() {
  if (!finished_) Abandon();
}

bool ObjectFileReader::Prepare(Json document) {
  document_ = std::move(document);
  if (!document_.is_object()) {
    context_.Error(std::string("expected an object {\"objects\": [...]}, found ") +
                   DescribeJsonKind(document_));
    return false;
  }
  for (const auto& [key, unused] : document_.items())
    if (key != "objects") {
      auto scope = context_.At(key);
      context_.Error("unknown member '" + key + "' (a scene or template holds \"objects\")");
    }
  auto scope = context_.At("objects");
  if (!document_.contains("objects") || !document_["objects"].is_array()) {
    context_.Error("expected the list of objects");
    return false;
  }
  const Json& objects = document_["objects"];
  entries_.reserve(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto at = context_.At(i);
    PrepareObject(i, objects[i]);
  }
  if (context_.ok()) CheckParents();
  return context_.ok();
}

void ObjectFileReader::PrepareObject(std::size_t index, const Json& o) {
  if (!o.is_object()) {
    context_.Error(std::string("expected an object, found ") + DescribeJsonKind(o));
    return;
  }
  for (const auto& [key, unused] : o.items())
    if (!Known(key, kObjectKeys)) {
      auto scope = context_.At(key);
      context_.Error("unknown member '" + key + "' of an object");
    }
  Entry entry{index, 0, std::nullopt, {}};
  {
    auto scope = context_.At("id");
    if (!o.contains("id") || !o["id"].is_number_integer()) {
      context_.Error("every object needs a whole-number \"id\"");
      return;
    }
    entry.id = o["id"].get<std::int64_t>();
    if (entryById_.count(entry.id)) {
      context_.Error("id " + std::to_string(entry.id) + " is used twice");
      return;
    }
  }
  if (o.contains("parent") && !o["parent"].is_null()) {
    auto scope = context_.At("parent");
    if (!o["parent"].is_number_integer())
      context_.Error(std::string("expected the id of the parent, found ") +
                     DescribeJsonKind(o["parent"]));
    else
      entry.parent = o["parent"].get<std::int64_t>();
  }
  if (o.contains("components")) {
    auto scope = context_.At("components");
    const Json& list = o["components"];
    if (!list.is_array()) {
      context_.Error(std::string("expected a list of components, found ") + DescribeJsonKind(list));
    } else {
      for (std::size_t c = 0; c < list.size(); ++c) {
        auto at = context_.At(c);
        const Json& comp = list[c];
        if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
          context_.Error("a component is {\"type\": \"Name\", \"fields\": {...}}");
          entry.componentTypes.push_back(nullptr);
          continue;
        }
        for (const auto& [key, unused] : comp.items())
          if (!Known(key, kComponentKeys)) {
            auto keyScope = context_.At(key);
            context_.Error("unknown member '" + key + "' of a component");
          }
        const std::string name = comp["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(name);
        auto typeScope = context_.At("type");
        if (name == "Transform") {
          context_.Error("the transform is the object's \"transform\" block, not a component");
          info = nullptr;
        } else if (!info || info->kind != TypeKind::Component) {
          context_.Error("unknown component type '" + name + "'");
          info = nullptr;
        } else if (!info->createComponent) {
          context_.Error("component type '" + name + "' is abstract");
          info = nullptr;
        }
        entry.componentTypes.push_back(info);
      }
    }
  }
  entryById_.emplace(entry.id, entries_.size());
  entries_.push_back(std::move(entry));
}

// Every parent must be in the file, and following parents must end at a root.
void ObjectFileReader::CheckParents() {
  const Json& objects = document_["objects"];
  std::vector<int> state(entries_.size(), 0);  // 0 unseen, 1 on the current walk, 2 fine
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.parent && !entryById_.count(*e.parent)) {
      auto a = context_.At(e.index);
      auto b = context_.At("parent");
      context_.Error("dangling reference: no object with id " + std::to_string(*e.parent) +
                     " in this file");
      state[i] = 2;
    }
  }
  (void)objects;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::vector<std::size_t> walk;
    std::size_t at = i;
    while (state[at] == 0) {
      state[at] = 1;
      walk.push_back(at);
      const Entry& e = entries_[at];
      if (!e.parent) break;
      at = entryById_.at(*e.parent);
      if (state[at] == 1) {
        auto a = context_.At(entries_[at].index);
        auto b = context_.At("parent");
        context_.Error("the parents of object " + std::to_string(entries_[at].id) +
                       " form a cycle");
        break;
      }
    }
    for (std::size_t w : walk) state[w] = 2;
  }
}

bool ObjectFileReader::CreateSome(Scene& scene, std::size_t budget) {
  if (!context_.ok()) return true;
  auto scope = context_.At("objects");
  if (objects_.empty()) {
    objects_.reserve(entries_.size());
    components_.reserve(entries_.size());
  }
  for (std::size_t n = 0; n < budget && created_ < entries_.size(); ++n)
    CreateObject(scene, created_++);
  if (created_ == entries_.size() && !linked_) LinkHierarchy();
  return created();
}

void ObjectFileReader::CreateObject(Scene& scene, std::size_t index) {
  const Entry& e = entries_[index];
  const Json& o = document_["objects"][e.index];
  auto at = context_.At(e.index);

  std::string name = "Object";
  bool active = true;
  if (o.contains("name")) {
    auto s = context_.At("name");
    FieldTraits<std::string>::Read(name, o["name"], context_);
  }
  if (o.contains("active")) {
    auto s = context_.At("active");
    FieldTraits<bool>::Read(active, o["active"], context_);
  }
  SceneObject& object = world_.CreateObjectUnderConstruction(std::move(name), scene, active);
  objects_.push_back(&object);
  objectIds_.push_back(object.id());
  objectById_.emplace(e.id, &object);

  if (o.contains("tag")) {
    auto s = context_.At("tag");
    std::string tag = object.tag();
    FieldTraits<std::string>::Read(tag, o["tag"], context_);
    object.SetTag(std::move(tag));
  }
  if (o.contains("layer")) {
    auto s = context_.At("layer");
    const Json& layer = o["layer"];
    if (layer.is_number_integer() && layer.get<long long>() >= 0 && layer.get<long long>() < 32) {
      object.SetLayer(layer.get<int>());
    } else if (layer.is_string()) {
      const int n = PhysicsLayers::Of(world_).NameToLayer(layer.get<std::string>());
      if (n < 0)
        context_.Error("unknown layer '" + layer.get<std::string>() + "'");
      else
        object.SetLayer(n);
    } else {
      context_.Error("a layer is a number from 0 to 31 or a layer name");
    }
  }
  if (o.contains("static")) {
    auto s = context_.At("static");
    bool isStatic = false;
    FieldTraits<bool>::Read(isStatic, o["static"], context_);
    object.SetNavigationStatic(isStatic);
  }
  if (o.contains("transform")) {
    auto s = context_.At("transform");
    const Json& t = o["transform"];
    if (!t.is_object()) {
      context_.Error(std::string("expected {\"position\", \"rotation\", \"scale\"}, found ") +
                     DescribeJsonKind(t));
    } else {
      for (const auto& [key, value] : t.items()) {
        auto k = context_.At(key);
        if (!Known(key, kTransformKeys)) {
          context_.Error("unknown member '" + key + "' of a transform");
        } else if (key == "position") {
          Vector3 p = object.transform().localPosition();
          FieldTraits<Vector3>::Read(p, value, context_);
          object.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
          Quaternion q = object.transform().localRotation();
          FieldTraits<Quaternion>::Read(q, value, context_);
          object.transform().SetLocalRotation(q);
        } else {
          Vector3 sc = object.transform().localScale();
          FieldTraits<Vector3>::Read(sc, value, context_);
          object.transform().SetLocalScale(sc);
        }
      }
    }
  }
  std::vector<Component*> made;
  made.reserve(e.componentTypes.size());
  for (std::size_t c = 0; c < e.componentTypes.size(); ++c) {
    const TypeInfo* info = e.componentTypes[c];
    if (!info) {
      made.push_back(nullptr);
      continue;
    }
    std::unique_ptr<Component> component = info->createComponent();
    const Json& cj = o["components"][c];
    if (cj.contains("enabled")) {
      auto s1 = context_.At("components");
      auto s2 = context_.At(c);
      auto s3 = context_.At("enabled");
      bool enabled = true;
      FieldTraits<bool>::Read(enabled, cj["enabled"], context_);
      component->SetEnabled(enabled);
    }
    made.push_back(object.AttachComponent(std::move(component)));
  }
  components_.push_back(std::move(made));
}

void ObjectFileReader::LinkHierarchy() {
  linked_ = true;
  // Children leave their scenes' root lists in one pass first: re-parenting one at a time would
  // search a root list as long as the file for each of them.
  std::unordered_set<const Transform*> children;
  std::unordered_set<Scene*> scenes;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].parent) {
      children.insert(&objects_[i]->transform());
      scenes.insert(objects_[i]->scene());
    }
  for (Scene* scene : scenes) {
    auto& roots = scene->rootTransforms();
    roots.erase(std::remove_if(roots.begin(), roots.end(),
                               [&](const Transform* t) { return children.count(t) != 0; }),
                roots.end());
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.parent)
      objects_[i]->transform().SetParent(&objectById_.at(*e.parent)->transform(), false);
    else
      roots_.push_back(objects_[i]);
  }
  context_.SetObjectIds(&objectById_);
}

bool ObjectFileReader::ReadSome(std::size_t budget) {
  if (!context_.ok() || !created()) return read();
  auto scope = context_.At("objects");
  const Json& objects = document_["objects"];
  for (std::size_t n = 0; n < budget && read_ < entries_.size(); ++n, ++read_) {
    const Entry& e = entries_[read_];
    const Json& o = objects[e.index];
    auto at = context_.At(e.index);
    auto comps = context_.At("components");
    for (std::size_t c = 0; c < e.componentTypes.size(); ++c) {
      Component* component = components_[read_][c];
      if (!component || !o["components"][c].contains("fields")) continue;
      auto ci = context_.At(c);
      auto fi = context_.At("fields");
      ReadObjectFields(*e.componentTypes[c], *component, o["components"][c]["fields"], context_);
    }
  }
  return read();
}

bool ObjectFileReader::ReadAll(Scene& scene) {
  if (!context_.ok()) return false;
  CreateSome(scene, entries_.size());
  ReadSome(entries_.size());
  return context_.ok();
}

void ObjectFileReader::Finish() {
  if (finished_) return;
  if (!context_.ok() || !created() || !read()) {
    Abandon();
    return;
  }
  finished_ = true;
  for (SceneObject* root : roots_)
    if (root->IsAlive()) world_.FinishConstruction(*root);
}

void ObjectFileReader::Abandon() {
  finished_ = true;
  // By id: the world may already have destroyed them (shutdown). A root takes its children.
  for (ObjectId id : objectIds_)
    if (auto* o = static_cast<SceneObject*>(Object::Resolve(id)); o && !o->transform().parent())
      world_.DestroyNow(o);
  for (ObjectId id : objectIds_)
    if (Object* o = Object::Resolve(id)) world_.DestroyNow(o);
  objectIds_.clear();
  roots_.clear();
  objects_.clear();
  components_.clear();
  objectById_.clear();
}

}  // namespace ghast
