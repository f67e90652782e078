#include "platform/content/ObjectFileReader.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/World.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/reflection/FieldIO.h"
#include "platform/reflection/FieldTraits.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {

ObjectFileReader::ObjectFileReader(World& world, std::string fileName)
    : world_(world), context_(&world, std::move(fileName)) {}

ObjectFileReader::~ObjectFileReader() {
  if (!finished_) Abandon();
}

bool ObjectFileReader::PrepareText(std::string_view text) {
  std::string problem;
  if (!tape_.RecordText(text, problem)) {
    context_.Error(std::move(problem));
    return false;
  }
  return PrepareDocument();
}

bool ObjectFileReader::Prepare(const Json& document) {
  std::string problem;
  if (!tape_.Record(document, problem)) {
    context_.Error(std::move(problem));
    return false;
  }
  return PrepareDocument();
}

bool ObjectFileReader::PrepareDocument() {
  const Value document = tape_.root();
  if (!tape_.IsObject(document)) {
    context_.Error(std::string("expected an object {\"objects\": [...]}, found ") +
                   tape_.Describe(document));
    return false;
  }
  std::optional<Value> objects;
  for (const auto& [key, value] : tape_.Members(document))
    if (key == "objects") {
      objects = value;
    } else {
      auto scope = context_.At(key);
      context_.Error("unknown member '" + std::string(key) +
                     "' (a scene or template holds \"objects\")");
    }
  auto scope = context_.At("objects");
  if (!objects || !tape_.IsArray(*objects)) {
    context_.Error("expected the list of objects");
    return false;
  }
  const std::vector<Value> list = tape_.Elements(*objects);
  entries_.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto at = context_.At(i);
    PrepareObject(i, list[i]);
  }
  if (context_.ok()) CheckParents();
  return context_.ok();
}

void ObjectFileReader::PrepareObject(std::size_t index, Value o) {
  if (!tape_.IsObject(o)) {
    context_.Error(std::string("expected an object, found ") + tape_.Describe(o));
    return;
  }
  Entry entry;
  entry.index = index;
  std::optional<Value> id, parent, components;
  for (const auto& [key, value] : tape_.Members(o)) {
    if (key == "id")
      id = value;
    else if (key == "name")
      entry.name = value;
    else if (key == "tag")
      entry.tag = value;
    else if (key == "layer")
      entry.layer = value;
    else if (key == "active")
      entry.active = value;
    else if (key == "static")
      entry.isStatic = value;
    else if (key == "parent")
      parent = value;
    else if (key == "transform")
      entry.transform = value;
    else if (key == "components")
      components = value;
    else {
      auto scope = context_.At(key);
      context_.Error("unknown member '" + std::string(key) + "' of an object");
    }
  }
  {
    auto scope = context_.At("id");
    const Json value = id ? tape_.ToJson(*id) : Json();
    if (!value.is_number_integer()) {
      context_.Error("every object needs a whole-number \"id\"");
      return;
    }
    entry.id = value.get<std::int64_t>();
    if (entryById_.count(entry.id)) {
      context_.Error("id " + std::to_string(entry.id) + " is used twice");
      return;
    }
  }
  if (parent && tape_.Type(*parent) != Json::value_t::null) {
    auto scope = context_.At("parent");
    const Json value = tape_.ToJson(*parent);
    if (!value.is_number_integer())
      context_.Error(std::string("expected the id of the parent, found ") +
                     DescribeJsonKind(value));
    else
      entry.parent = value.get<std::int64_t>();
  }
  if (components) {
    auto scope = context_.At("components");
    if (!tape_.IsArray(*components)) {
      context_.Error(std::string("expected a list of components, found ") +
                     tape_.Describe(*components));
    } else {
      const std::vector<Value> list = tape_.Elements(*components);
      entry.components.reserve(list.size());
      for (std::size_t c = 0; c < list.size(); ++c) {
        auto at = context_.At(c);
        ComponentEntry& component = entry.components.emplace_back();
        const auto members =
            tape_.IsObject(list[c]) ? tape_.Members(list[c]) : std::vector<JsonTape::Member>();
        std::optional<Value> type;
        for (const auto& [key, value] : members)
          if (key == "type") type = value;
        if (!type || tape_.Type(*type) != Json::value_t::string) {
          context_.Error("a component is {\"type\": \"Name\", \"fields\": {...}}");
          continue;
        }
        for (const auto& [key, value] : members) {
          if (key == "enabled") {
            component.enabled = value;
          } else if (key == "fields") {
            component.fields = value;
          } else if (key != "type") {
            auto keyScope = context_.At(key);
            context_.Error("unknown member '" + std::string(key) + "' of a component");
          }
        }
        const std::string_view name = tape_.String(*type);
        const TypeInfo* info = TypeRegistry::Instance().Find(name);
        auto typeScope = context_.At("type");
        if (name == "Transform") {
          context_.Error("the transform is the object's \"transform\" block, not a component");
          info = nullptr;
        } else if (!info || info->kind != TypeKind::Component) {
          context_.Error("unknown component type '" + std::string(name) + "'");
          info = nullptr;
        } else if (!info->createComponent) {
          context_.Error("component type '" + std::string(name) + "' is abstract");
          info = nullptr;
        }
        component.type = info;
      }
    }
  }
  entryById_.emplace(entry.id, entries_.size());
  entries_.push_back(std::move(entry));
}

// Every parent must be in the file, and following parents must end at a root.
void ObjectFileReader::CheckParents() {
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
  auto at = context_.At(e.index);

  std::string name = "Object";
  bool active = true;
  if (e.name) {
    auto s = context_.At("name");
    FieldTraits<std::string>::Read(name, tape_.ToJson(*e.name), context_);
  }
  if (e.active) {
    auto s = context_.At("active");
    FieldTraits<bool>::Read(active, tape_.ToJson(*e.active), context_);
  }
  SceneObject& object = world_.CreateObjectUnderConstruction(std::move(name), scene, active);
  objects_.push_back(&object);
  objectIds_.push_back(object.id());
  objectById_.emplace(e.id, &object);

  if (e.tag) {
    auto s = context_.At("tag");
    std::string tag = object.tag();
    FieldTraits<std::string>::Read(tag, tape_.ToJson(*e.tag), context_);
    object.SetTag(std::move(tag));
  }
  if (e.layer) {
    auto s = context_.At("layer");
    const Json layer = tape_.ToJson(*e.layer);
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
  if (e.isStatic) {
    auto s = context_.At("static");
    bool isStatic = false;
    FieldTraits<bool>::Read(isStatic, tape_.ToJson(*e.isStatic), context_);
    object.SetNavigationStatic(isStatic);
  }
  if (e.transform) {
    auto s = context_.At("transform");
    if (!tape_.IsObject(*e.transform)) {
      context_.Error(std::string("expected {\"position\", \"rotation\", \"scale\"}, found ") +
                     tape_.Describe(*e.transform));
    } else {
      for (const auto& [key, value] : tape_.Members(*e.transform)) {
        auto k = context_.At(key);
        if (key == "position") {
          Vector3 p = object.transform().localPosition();
          FieldTraits<Vector3>::Read(p, tape_.ToJson(value), context_);
          object.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
          Quaternion q = object.transform().localRotation();
          FieldTraits<Quaternion>::Read(q, tape_.ToJson(value), context_);
          object.transform().SetLocalRotation(q);
        } else if (key == "scale") {
          Vector3 sc = object.transform().localScale();
          FieldTraits<Vector3>::Read(sc, tape_.ToJson(value), context_);
          object.transform().SetLocalScale(sc);
        } else {
          context_.Error("unknown member '" + std::string(key) + "' of a transform");
        }
      }
    }
  }
  std::vector<Component*> made;
  made.reserve(e.components.size());
  for (std::size_t c = 0; c < e.components.size(); ++c) {
    const ComponentEntry& entry = e.components[c];
    if (!entry.type) {
      made.push_back(nullptr);
      continue;
    }
    std::unique_ptr<Component> component = entry.type->createComponent();
    if (entry.enabled) {
      auto s1 = context_.At("components");
      auto s2 = context_.At(c);
      auto s3 = context_.At("enabled");
      bool enabled = true;
      FieldTraits<bool>::Read(enabled, tape_.ToJson(*entry.enabled), context_);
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
  for (std::size_t n = 0; n < budget && read_ < entries_.size(); ++n, ++read_) {
    const Entry& e = entries_[read_];
    auto at = context_.At(e.index);
    auto comps = context_.At("components");
    for (std::size_t c = 0; c < e.components.size(); ++c) {
      Component* component = components_[read_][c];
      const ComponentEntry& entry = e.components[c];
      if (!component || !entry.fields) continue;
      auto ci = context_.At(c);
      auto fi = context_.At("fields");
      ReadObjectFields(*entry.type, *component, tape_.ToJson(*entry.fields), context_);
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
  // All roots at once: every object of the file is active before the first OnCreate.
  world_.FinishConstruction(roots_);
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
