/*
 * Moves field values between JSON objects and live C++ values by looking fields up in a TypeInfo
 * and calling each field's own read or write function. Objects get their address per field from
 * the owning type's cast, while records use the given address and skip fields owned by another
 * type. A bad key is reported to the context and the loop goes on, so one pass can report several
 * faults.
 */
#include "platform/reflection/FieldIO.h"

#include "platform/core/Object.h"
#include "platform/reflection/ReadContext.h"
#include "platform/reflection/TypeInfo.h"
#include "platform/reflection/WriteContext.h"

namespace ghast {
namespace {

bool ExpectFieldObject(const Json& fields, ReadContext& context) {
  if (fields.is_object()) return true;
  context.Error(std::string("expected an object of fields, found ") + DescribeJsonKind(fields));
  return false;
}

}  // namespace

void ReadObjectFields(const TypeInfo& type, Object& object, const Json& fields,
                      ReadContext& context) {
  if (!ExpectFieldObject(fields, context)) return;
  for (const auto& [key, value] : fields.items()) {
    auto scope = context.At(key);
    const BoundField* f = type.FindField(key);
    if (!f) {
      context.Error("unknown field '" + key + "' of " + type.name);
      continue;
    }
    // The field may come from a base type whose part of the object sits at a different address, so
    // the owner's cast supplies the pointer that read expects.
    void* self = f->owner->castObject ? f->owner->castObject(&object) : nullptr;
    if (!self) {
      context.Error("field '" + key + "' cannot be set on this object");
      continue;
    }
    f->field->read(self, value, context);
  }
}

void ReadRecordFields(const TypeInfo& type, void* self, const Json& fields, ReadContext& context) {
  if (!ExpectFieldObject(fields, context)) return;
  for (const auto& [key, value] : fields.items()) {
    auto scope = context.At(key);
    const BoundField* f = type.FindField(key);
    // A record pointer is never cast, so it would be the wrong address for a field owned by
    // another type.
    if (!f || f->owner != &type) {
      context.Error("unknown field '" + key + "' of " + type.name);
      continue;
    }
    f->field->read(self, value, context);
  }
}

Json WriteObjectFields(const TypeInfo& type, const Object& object, WriteContext& context) {
  Json out = Json::object();
  for (const BoundField& f : type.AllFields()) {
    const void* self =
        f.owner->castObject ? f.owner->castObject(const_cast<Object*>(&object)) : nullptr;
    if (self) out[f.field->name] = f.field->write(self, context);
  }
  return out;
}

Json WriteRecordFields(const TypeInfo& type, const void* self, WriteContext& context) {
  Json out = Json::object();
  for (const BoundField& f : type.AllFields())
    if (f.owner == &type) out[f.field->name] = f.field->write(self, context);
  return out;
}

}  // namespace ghast
