/*
 * Turns a JSON list of objects into scene objects by first flattening it into entries_, with
 * placed templates already expanded, and then walking that list by index. An entry decodes only
 * ids, parents and component types up front; its other values stay as Parts pointing into a tape
 * until an object is created or its fields are read. objects_ and components_ run parallel to
 * entries_, while entryById_ and objectById_ translate file ids. Errors collect in context_, whose
 * open scopes supply the path of each, and an error keeps the later stages from starting. Callers
 * prepare once, repeat CreateSome and then ReadSome until done, and end with Finish.
 */
#include "platform/content/ObjectFileReader.h"

#include <algorithm>
#include <unordered_set>

#include "platform/content/AssetCache.h"
#include "platform/content/Template.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/reflection/FieldIO.h"
#include "platform/reflection/FieldTraits.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {
namespace {

// An entry of the object list that places a template rather than writing an object.
bool IsPlacement(const std::vector<JsonTape::Member>& members) {
  for (const auto& member : members)
    if (member.key == "template") return true;
  return false;
}

}  // namespace

ObjectFileReader::ObjectFileReader(World& world, std::string fileName)
    : world_(world), context_(&world, std::move(fileName)) {}

// A reader dropped halfway through a load takes its objects back out of the world. Once Finish has
// succeeded finished_ is set, and the objects outlive the reader.
ObjectFileReader::~ObjectFileReader() {
  if (!finished_) Abandon();
}

// Differs from Prepare only in how tape_ is filled. Call one of the two, once per reader:
// PrepareDocument adds to entries_ and entryById_ without clearing them.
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

// Faults in single members or objects are recorded and the loop goes on, so one pass can report
// several. Only a document that is not an object, or one without an objects list, ends it early.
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
  // This scope stays open to the end of the method, so errors from PrepareObject, PrepareInstance
  // and CheckParents have paths below "objects" without naming it themselves.
  auto scope = context_.At("objects");
  if (!objects || !tape_.IsArray(*objects)) {
    context_.Error("expected the list of objects");
    return false;
  }
  const std::vector<Value> list = tape_.Elements(*objects);
  // Only a lower estimate: a placement adds one entry for each object of its template, so entries_
  // can still grow and move. That is why entryById_ stores indexes and not pointers.
  entries_.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto at = context_.At(i);
    if (!tape_.IsObject(list[i])) {
      context_.Error(std::string("expected an object, found ") + tape_.Describe(list[i]));
      continue;
    }
    const std::vector<JsonTape::Member> members = tape_.Members(list[i]);
    if (IsPlacement(members))
      PrepareInstance(i, members);
    else
      PrepareObject(tape_, members, i, std::nullopt, 0);
  }
  // Checked only when nothing has failed so far. An object refused above has no entry, so its
  // children would be reported as dangling on top of the real error.
  if (context_.ok()) CheckParents();
  return context_.ok();
}

// Builds one Entry and appends it, or appends nothing when the id is missing, not an integer or
// already taken. The tape may be the file's or a template's, and idOffset is 0 for objects written
// directly in the file. Members are collected first and examined afterwards, because JSON keys can
// come in any order.
void ObjectFileReader::PrepareObject(const JsonTape& tape,
                                     const std::vector<JsonTape::Member>& members,
                                     std::size_t index,
                                     std::optional<std::size_t> templateIndex,
                                     std::int64_t idOffset) {
  Entry entry;
  entry.index = index;
  entry.templateIndex = templateIndex;
  // Each Part remembers its own tape and offset, since the parts of one entry can come from the
  // template as well as from the file that places it.
  const auto part = [&](Value v) { return Part{&tape, v, idOffset}; };
  std::optional<Value> id, parent, components;
  for (const auto& [key, value] : members) {
    if (key == "id")
      id = value;
    else if (TakeObjectValue(entry, key, part(value)))
      continue;
    else if (key == "parent")
      parent = value;
    else if (key == "template") {
      // Reached only for objects from a template's list: in the file's own list PrepareDocument
      // sends an entry with this key to PrepareInstance.
      auto scope = context_.At(key);
      context_.Error("a placed template cannot place another template");
    } else if (key == "components")
      components = value;
    else {
      auto scope = context_.At(key);
      context_.Error("unknown member '" + std::string(key) + "' of an object");
    }
  }
  {
    auto scope = context_.At("id");
    // A missing id becomes a null Json, so absence and a wrong type fail the same test.
    const Json value = id ? tape.ToJson(*id) : Json();
    if (!value.is_number_integer()) {
      context_.Error("every object needs a whole-number \"id\"");
      return;
    }
    // The duplicate test below uses the raised id, so a template's object can clash with one of
    // the file or of another placement. With offset 300, id 7 is stored as 307 and collides with a
    // 307 written in the file, but not with a 7.
    entry.id = value.get<std::int64_t>() + idOffset;
    if (entryById_.count(entry.id)) {
      context_.Error("id " + std::to_string(entry.id) + " is used twice");
      return;
    }
  }
  if (parent) {
    entry.parent = ReadParent(tape, *parent);
    // A parent inside a template is given in the template's own ids and moves with them: parent 1
    // at offset 300 becomes 301. A null parent stays empty, which is how PrepareInstance
    // recognises the root.
    if (entry.parent) *entry.parent += idOffset;
  }
  if (components) {
    auto scope = context_.At("components");
    if (!tape.IsArray(*components)) {
      context_.Error(std::string("expected a list of components, found ") +
                     tape.Describe(*components));
    } else {
      const std::vector<Value> list = tape.Elements(*components);
      entry.components.reserve(list.size());
      for (std::size_t c = 0; c < list.size(); ++c) {
        auto at = context_.At(c);
        // Added before the checks so that a faulty component still takes its slot. The position in
        // entry.components then equals the position in the JSON list, which later error paths and
        // components_ rely on.
        ComponentEntry& component = entry.components.emplace_back();
        const auto members =
            tape.IsObject(list[c]) ? tape.Members(list[c]) : std::vector<JsonTape::Member>();
        // The type is looked up in a pass of its own, so a component without one gives a single
        // error and its other members are not examined.
        std::optional<Value> type;
        for (const auto& [key, value] : members)
          if (key == "type") type = value;
        if (!type || tape.Type(*type) != Json::value_t::string) {
          context_.Error("a component is {\"type\": \"Name\", \"fields\": {...}}");
          continue;
        }
        for (const auto& [key, value] : members) {
          if (key == "enabled") {
            component.enabled = part(value);
          } else if (key == "fields") {
            component.fields.push_back(part(value));
          } else if (key != "type") {
            auto keyScope = context_.At(key);
            context_.Error("unknown member '" + std::string(key) + "' of a component");
          }
        }
        // The type must be registered, be a component and have a createComponent function, which
        // CreateObject calls. Each failure leaves info null next to a recorded error, so
        // CreateSome does not go on to build such an entry.
        const std::string_view name = tape.String(*type);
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
  // The current size is the index the entry gets from the push_back that follows, so these two
  // steps must stay together and in this order.
  entryById_.emplace(entry.id, entries_.size());
  entries_.push_back(std::move(entry));
}

// The members an object and an override of it share: its name, tag, layer, active and static
// flags (the last given counts) and its transform (applied in order). False for any other key.
bool ObjectFileReader::TakeObjectValue(Entry& entry, std::string_view key, const Part& part) {
  // Single values are overwritten while transforms accumulate. A later transform may give only
  // some members, for instance just a position, and must leave the earlier rotation and scale in
  // effect.
  if (key == "name")
    entry.name = part;
  else if (key == "tag")
    entry.tag = part;
  else if (key == "layer")
    entry.layer = part;
  else if (key == "active")
    entry.active = part;
  else if (key == "static")
    entry.isStatic = part;
  else if (key == "transform")
    entry.transforms.push_back(part);
  else
    return false;
  return true;
}

// A "parent" member: an id, or null for none.
std::optional<std::int64_t> ObjectFileReader::ReadParent(const JsonTape& tape, Value parent) {
  // Null is a valid way to say "no parent" and is no error. A value of the wrong kind also returns
  // empty, but leaves an error that makes the whole load fail.
  if (tape.Type(parent) == Json::value_t::null) return std::nullopt;
  auto scope = context_.At("parent");
  const Json value = tape.ToJson(parent);
  if (!value.is_number_integer()) {
    context_.Error(std::string("expected the id of the parent, found ") +
                   DescribeJsonKind(value));
    return std::nullopt;
  }
  return value.get<std::int64_t>();
}

ObjectFileReader::EntryScope::EntryScope(ReadContext& context, const Entry& e) {
  // The scopes open from the outside in, and as members they close in reverse order of
  // declaration, so the path unwinds like a stack. The caller must already have "objects" open.
  // Entry 4 of the file gives 4, and the third object of a template placed there gives
  // 4/template/2.
  index_.emplace(context, std::to_string(e.index));
  if (e.templateIndex) {
    template_.emplace(context, "template");
    templateIndex_.emplace(context, std::to_string(*e.templateIndex));
  }
}

// {"template": "templates/HUD.json", "idOffset": 300, "parent": 5, "transform": {...},
//  "name": ..., "active": ..., "overrides": [...]}: the template's objects as if written here,
// each id raised by the offset (references inside the template with them). Parent, transform,
// name and active are the template root's; an override names an object by its raised id.
void ObjectFileReader::PrepareInstance(std::size_t index,
                                       const std::vector<JsonTape::Member>& members) {
  // Remembered so that the test further down reacts to faults of this placement only. With errors
  // from earlier entries the template is still expanded, and its own faults are reported too.
  const std::size_t errorsBefore = context_.errors().size();
  std::optional<Value> path, offset, parent, overrides;
  Part transform, name, active;
  for (const auto& [key, value] : members) {
    if (key == "template")
      path = value;
    else if (key == "idOffset")
      offset = value;
    else if (key == "parent")
      parent = value;
    else if (key == "transform")
      transform = Part{&tape_, value, 0};
    else if (key == "name")
      name = Part{&tape_, value, 0};
    else if (key == "active")
      active = Part{&tape_, value, 0};
    else if (key == "overrides")
      overrides = value;
    else {
      auto scope = context_.At(key);
      context_.Error("unknown member '" + std::string(key) + "' of a placed template");
    }
  }
  std::shared_ptr<Template> placed;
  {
    auto scope = context_.At("template");
    std::string problem;
    // path is certain to be set: this method is called only when IsPlacement has found a
    // "template" member.
    if (tape_.Type(*path) != Json::value_t::string)
      context_.Error("a placed template is named by its path in content");
    else if (!(placed = AssetCache::Of(world_).Load<Template>(tape_.String(*path), problem)))
      context_.Error(problem.empty() ? "no template loader" : problem);
  }
  std::int64_t idOffset = 0;
  {
    auto scope = context_.At("idOffset");
    const Json value = offset ? tape_.ToJson(*offset) : Json();
    if (!value.is_number_integer())
      context_.Error("a placed template needs a whole-number \"idOffset\" for its ids");
    else
      idOffset = value.get<std::int64_t>();
  }
  // Read without adding idOffset, since the parent is an object of the surrounding file. A
  // placement with parent 5 and offset 300 hangs its root, say 301, under 5.
  const std::optional<std::int64_t> rootParent =
      parent ? ReadParent(tape_, *parent) : std::nullopt;
  if (!placed || context_.errors().size() != errorsBefore) return;

  // Each placement records its own tape, even when the same template is placed twice. The Parts
  // made below keep the tape's address, which growing a deque at its end leaves valid.
  JsonTape& tape = templateTapes_.emplace_back();
  std::string problem;
  if (!tape.Record(placed->document(), problem)) {
    context_.Error(std::move(problem));
    return;
  }
  // Entries from first up to, but not including, last are the objects of this placement. Overrides
  // are confined to that range.
  const std::size_t first = entries_.size();
  std::size_t k = 0;
  for (const auto& [key, value] : tape.Members(tape.root()))
    if (key == "objects")
      for (Value object : tape.Elements(value)) {
        auto in = context_.At("template");
        auto at = context_.At(k);
        if (tape.IsObject(object))
          PrepareObject(tape, tape.Members(object), index, k, idOffset);
        else
          context_.Error(std::string("expected an object, found ") + tape.Describe(object));
        // Counts refused elements too, so k stays the position in the template's list and error
        // paths point at the right object.
        ++k;
      }
  const std::size_t last = entries_.size();
  // The template has one root (its loader checks); the placement puts it in the file.
  for (std::size_t i = first; i < last; ++i) {
    Entry& e = entries_[i];
    // Entries with a parent are inner objects of the template and keep what they have. The
    // placement's values come after the template's: its transform is applied second, while its
    // name and active flag replace the earlier ones.
    if (e.parent) continue;
    e.parent = rootParent;
    if (transform) e.transforms.push_back(transform);
    if (name) e.name = name;
    if (active) e.active = active;
  }
  // Handled last, so an override wins over both the template and the placement. If the placement
  // names the root "HUD" and an override of that root says "Menu", the object is called "Menu".
  if (overrides) {
    auto scope = context_.At("overrides");
    if (!tape_.IsArray(*overrides)) {
      context_.Error(std::string("expected a list of overrides, found ") +
                     tape_.Describe(*overrides));
      return;
    }
    const std::vector<Value> list = tape_.Elements(*overrides);
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto at = context_.At(i);
      PrepareOverride(list[i], first, last);
    }
  }
}

// {"id": raised id, "name", "tag", "layer", "active", "static", "transform",
//  "components": [{"type": "Name", "index": k, "enabled": ..., "fields": {...}}]}: values for an
// object of the placed template, read after its own; a component is the k-th of its type.
void ObjectFileReader::PrepareOverride(Value o, std::size_t first, std::size_t last) {
  if (!tape_.IsObject(o)) {
    context_.Error(std::string("expected an object, found ") + tape_.Describe(o));
    return;
  }
  const auto members = tape_.Members(o);
  // Points into entries_, which is not resized in this method, so the pointer holds until the end.
  Entry* target = nullptr;
  {
    auto scope = context_.At("id");
    std::optional<Value> id;
    for (const auto& [key, value] : members)
      if (key == "id") id = value;
    const Json value = id ? tape_.ToJson(*id) : Json();
    if (!value.is_number_integer()) {
      context_.Error("an override names its object by a whole-number \"id\"");
      return;
    }
    const auto it = entryById_.find(value.get<std::int64_t>());
    // An id that exists elsewhere in the file is refused as well. With first 10 and last 13, only
    // entries 10, 11 and 12 can be overridden here.
    if (it == entryById_.end() || it->second < first || it->second >= last) {
      context_.Error("the placed template makes no object with id " +
                     std::to_string(value.get<std::int64_t>()));
      return;
    }
    target = &entries_[it->second];
  }
  // Offset 0 means references inside an override are written with raised ids, like the override's
  // own "id", whereas the template's fields keep the placement's offset.
  const auto part = [&](Value v) { return Part{&tape_, v, 0}; };
  for (const auto& [key, value] : members) {
    if (key == "id" || TakeObjectValue(*target, key, part(value))) continue;
    if (key == "components") {
      auto scope = context_.At(key);
      if (!tape_.IsArray(value)) {
        context_.Error(std::string("expected a list of components, found ") +
                       tape_.Describe(value));
        continue;
      }
      const std::vector<Value> list = tape_.Elements(value);
      for (std::size_t c = 0; c < list.size(); ++c) {
        auto at = context_.At(c);
        if (!tape_.IsObject(list[c])) {
          context_.Error("a component override is {\"type\": \"Name\", \"fields\": {...}}");
          continue;
        }
        std::optional<Value> type, fields, enabled;
        // Without an "index" the first component of the type is meant.
        long long index = 0;
        for (const auto& [k, v] : tape_.Members(list[c])) {
          auto keyScope = context_.At(k);
          if (k == "type") {
            type = v;
          } else if (k == "fields") {
            fields = v;
          } else if (k == "enabled") {
            enabled = v;
          } else if (k == "index") {
            const Json n = tape_.ToJson(v);
            if (n.is_number_unsigned())
              index = n.get<long long>();
            else
              context_.Error("a component index is a whole number from 0");
          } else {
            context_.Error("unknown member '" + std::string(k) + "' of a component override");
          }
        }
        if (!type || tape_.Type(*type) != Json::value_t::string) {
          context_.Error("a component override is {\"type\": \"Name\", \"fields\": {...}}");
          continue;
        }
        const std::string_view typeName = tape_.String(*type);
        ComponentEntry* component = nullptr;
        // seen advances only on candidates of the right type, because && stops before it for the
        // others. For Light, Camera, Light and index 1, the first Light compares 0 and raises seen
        // to 1, Camera is passed over, and the second Light matches.
        long long seen = 0;
        for (ComponentEntry& candidate : target->components)
          if (candidate.type && candidate.type->name == typeName && seen++ == index) {
            component = &candidate;
            break;
          }
        if (!component) {
          auto typeScope = context_.At("type");
          context_.Error("object " + std::to_string(target->id) + " of the template has no " +
                         std::string(typeName) +
                         (index ? " number " + std::to_string(index) : std::string()));
          continue;
        }
        // Fields are appended, so ReadSome applies them over the template's and those not
        // mentioned keep the template's values. The enabled flag is replaced outright.
        if (fields) component->fields.push_back(part(*fields));
        if (enabled) component->enabled = part(*enabled);
      }
    } else {
      auto scope = context_.At(key);
      context_.Error("unknown member '" + std::string(key) + "' of an override");
    }
  }
}

// Every parent must be in the file, and following parents must end at a root.
void ObjectFileReader::CheckParents() {
  // One state per entry lets each be walked once in total, so long parent chains are not followed
  // again for each child.
  std::vector<int> state(entries_.size(), 0);  // 0 unseen, 1 on the current walk, 2 fine
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.parent && !entryById_.count(*e.parent)) {
      EntryScope a(context_, e);
      auto b = context_.At("parent");
      context_.Error("dangling reference: no object with id " + std::to_string(*e.parent) +
                     " in this file");
      // Marking the entry as done keeps the walk below from entering it, where looking up its
      // missing parent with at() would throw.
      state[i] = 2;
    }
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::vector<std::size_t> walk;
    std::size_t at = i;
    // Follows parents until a root, an entry settled by an earlier walk, or one already on this
    // walk. If 1 has parent 2 and 2 has parent 1, the walk marks both, comes back to 1 in state 1
    // and reports the cycle there.
    while (state[at] == 0) {
      state[at] = 1;
      walk.push_back(at);
      const Entry& e = entries_[at];
      if (!e.parent) break;
      at = entryById_.at(*e.parent);
      if (state[at] == 1) {
        EntryScope a(context_, entries_[at]);
        auto b = context_.At("parent");
        context_.Error("the parents of object " + std::to_string(entries_[at].id) +
                       " form a cycle");
        break;
      }
    }
    // Members of a cycle are settled as well, so it is reported once, and objects hanging below it
    // add no further errors.
    for (std::size_t w : walk) state[w] = 2;
  }
}

// Creates up to budget further objects and continues where the last call stopped: 250 entries with
// a budget of 100 take three calls, the third also linking. After an error it returns true
// although the stage is incomplete, so callers must look at ok() as well. A file with no objects
// still needs one call, since created() also requires linked_.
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

// Appends exactly one element to objects_, objectIds_ and components_, which keeps their indexes
// equal to those of entries_. Value errors do not stop it, so an object with several faults
// reports them together.
void ObjectFileReader::CreateObject(Scene& scene, std::size_t index) {
  const Entry& e = entries_[index];
  EntryScope at(context_, e);

  // Name and active flag are read before the object exists because its creation takes them; the
  // other values are set on it afterwards.
  std::string name = "Object";
  bool active = true;
  if (e.name) {
    auto s = context_.At("name");
    FieldTraits<std::string>::Read(name, e.name.ToJson(), context_);
  }
  if (e.active) {
    auto s = context_.At("active");
    FieldTraits<bool>::Read(active, e.active.ToJson(), context_);
  }
  SceneObject& object = world_.CreateObjectUnderConstruction(std::move(name), scene, active);
  objects_.push_back(&object);
  // The id is kept beside the pointer because Abandon may run after the world has destroyed the
  // object, when the pointer could no longer be used.
  objectIds_.push_back(object.id());
  objectById_.emplace(e.id, &object);

  if (e.tag) {
    auto s = context_.At("tag");
    std::string tag = object.tag();
    FieldTraits<std::string>::Read(tag, e.tag.ToJson(), context_);
    object.SetTag(std::move(tag));
  }
  if (e.layer) {
    auto s = context_.At("layer");
    const Json layer = e.layer.ToJson();
    // The range is tested in the wide type before narrowing to int. A number such as 40 fails
    // here, is no string either, and ends in the error of the last branch.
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
    FieldTraits<bool>::Read(isStatic, e.isStatic.ToJson(), context_);
    object.SetNavigationStatic(isStatic);
  }
  // Parts are applied in order, each starting from what the object holds by then. If the template
  // gives position and scale and the placement only a position, the result has the placement's
  // position and the template's scale.
  e.transforms.ForEach([&](const Part& transform) {
    auto s = context_.At("transform");
    const JsonTape& tape = *transform.tape;
    if (!tape.IsObject(transform.value)) {
      context_.Error(std::string("expected {\"position\", \"rotation\", \"scale\"}, found ") +
                     tape.Describe(transform.value));
    } else {
      for (const auto& [key, value] : tape.Members(transform.value)) {
        auto k = context_.At(key);
        if (key == "position") {
          Vector3 p = object.transform().localPosition();
          FieldTraits<Vector3>::Read(p, tape.ToJson(value), context_);
          object.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
          Quaternion q = object.transform().localRotation();
          FieldTraits<Quaternion>::Read(q, tape.ToJson(value), context_);
          object.transform().SetLocalRotation(q);
        } else if (key == "scale") {
          Vector3 sc = object.transform().localScale();
          FieldTraits<Vector3>::Read(sc, tape.ToJson(value), context_);
          object.transform().SetLocalScale(sc);
        } else {
          context_.Error("unknown member '" + std::string(key) + "' of a transform");
        }
      }
    }
  });
  std::vector<Component*> made;
  made.reserve(e.components.size());
  for (std::size_t c = 0; c < e.components.size(); ++c) {
    const ComponentEntry& entry = e.components[c];
    if (!entry.type) {
      // Keeps made aligned with e.components, so that ReadSome can use one index for both.
      made.push_back(nullptr);
      continue;
    }
    std::unique_ptr<Component> component = entry.type->createComponent();
    if (entry.enabled) {
      auto s1 = context_.At("components");
      auto s2 = context_.At(c);
      auto s3 = context_.At("enabled");
      bool enabled = true;
      FieldTraits<bool>::Read(enabled, entry.enabled.ToJson(), context_);
      component->SetEnabled(enabled);
    }
    // Ownership passes to the object; the list keeps a plain pointer for ReadSome to fill the
    // fields through.
    made.push_back(object.AttachComponent(std::move(component)));
  }
  components_.push_back(std::move(made));
}

// Runs once, after the last object is created, because a parent may stand later in the file than
// its child. It relies on CheckParents having confirmed that each parent id exists.
void ObjectFileReader::LinkHierarchy() {
  linked_ = true;
  // Children leave their scenes' root lists in one pass first: re-parenting one at a time would
  // search a root list as long as the file for each of them.
  std::unordered_set<const Transform*> children;
  // Roots are grouped by the scene each object reports, so each such list is filtered once.
  // remove_if keeps the remaining roots in their order.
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
  // The context receives the address of the map, not a list of its own. From here on ids in
  // component fields can be looked up, which is why fields are read only after linking.
  context_.SetObjectIds(&objectById_);
}

// Does nothing until creation is complete. After an error it returns read(), which can stay false,
// so a loop on the result must also check ok(). Objects without components count towards the
// budget too.
bool ObjectFileReader::ReadSome(std::size_t budget) {
  if (!context_.ok() || !created()) return read();
  auto scope = context_.At("objects");
  for (std::size_t n = 0; n < budget && read_ < entries_.size(); ++n, ++read_) {
    const Entry& e = entries_[read_];
    EntryScope at(context_, e);
    auto comps = context_.At("components");
    for (std::size_t c = 0; c < e.components.size(); ++c) {
      // May be null for a component that could not be made; it is passed over without shifting the
      // index of the others.
      Component* component = components_[read_][c];
      const ComponentEntry& entry = e.components[c];
      if (!component) continue;
      auto ci = context_.At(c);
      auto fi = context_.At("fields");
      entry.fields.ForEach([&](const Part& fields) {
        // Set for each part, because one component can mix sources. At offset 300 a reference to 2
        // in the template's fields means object 302, while an override of the same field writes
        // 302 itself.
        context_.SetIdOffset(fields.idOffset);
        ReadObjectFields(*entry.type, *component, fields.ToJson(), context_);
      });
      // Restored so that the offset of a template does not carry over into later reads through the
      // same context.
      context_.SetIdOffset(0);
    }
  }
  return read();
}

// Passes the full entry count as budget, so one call of each stage is enough. If creation records
// an error, ReadSome returns at once. Finish is left to the caller.
bool ObjectFileReader::ReadAll(Scene& scene) {
  if (!context_.ok()) return false;
  CreateSome(scene, entries_.size());
  ReadSome(entries_.size());
  return context_.ok();
}

// Either hands the objects over or destroys them; there is no partial outcome. An unfinished stage
// counts as failure just like an error, and a second call, or one after Abandon, has no effect.
void ObjectFileReader::Finish() {
  if (finished_) return;
  if (!context_.ok() || !created() || !read()) {
    Abandon();
    return;
  }
  // Set before the callbacks can run, so the destructor and repeated calls already treat the
  // objects as handed over.
  finished_ = true;
  // All roots at once: every object of the file is active before the first OnCreate.
  world_.FinishConstruction(roots_);
}

// Also valid before linking, when the created objects have no parents yet and the first loop takes
// each of them.
void ObjectFileReader::Abandon() {
  finished_ = true;
  // By id: the world may already have destroyed them (shutdown). A root takes its children.
  for (ObjectId id : objectIds_)
    if (auto* o = static_cast<SceneObject*>(Object::Resolve(id)); o && !o->transform().parent())
      world_.DestroyNow(o);
  // Picks up what the first loop left alive. Ids are resolved again each time, so objects already
  // destroyed along with their root are skipped.
  for (ObjectId id : objectIds_)
    if (Object* o = Object::Resolve(id)) world_.DestroyNow(o);
  // The pointers held here refer to destroyed objects from now on, so the lists are emptied, and
  // roots() and objects() return nothing.
  objectIds_.clear();
  roots_.clear();
  objects_.clear();
  components_.clear();
  objectById_.clear();
}

}  // namespace ghast
