#pragma once

#include "platform/reflection/Json.h"

namespace ghast {

class Object;
class ReadContext;
class WriteContext;
struct TypeInfo;

// Reads a JSON object of fields ({"speed": 3, "target": 7}) into a live object of a registered
// type. An unknown field (neither a name nor an alias) is an error; fields left out keep their
// defaults.
void ReadObjectFields(const TypeInfo& type, Object& object, const Json& fields,
                      ReadContext& context);
// The same for a record: `self` points at a value of the record type itself.
void ReadRecordFields(const TypeInfo& type, void* self, const Json& fields, ReadContext& context);
// Every registered field, own fields first, then the bases', under its current name.
Json WriteObjectFields(const TypeInfo& type, const Object& object, WriteContext& context);
Json WriteRecordFields(const TypeInfo& type, const void* self, WriteContext& context);

}  // namespace ghast
