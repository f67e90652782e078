/*
 * Converts the field kinds that need more than a plain JSON value: float lists, enumerations,
 * nested records and bound calls. Enumerations and records look their type up in the TypeRegistry
 * at the time of the call, and records then go through the functions of FieldIO. Readers report
 * faults to the context at the path of the offending value and return normally, so callers learn
 * of a fault only from the context. Bound calls are checked against the target's registered
 * method, and the kind of value the event passes decides whether a dynamic call fits.
 */
#include "platform/reflection/FieldTraits.h"

#include "platform/reflection/FieldIO.h"
#include "platform/reflection/MethodCall.h"

namespace ghast::reflection_detail {

void ReadFloats(float* out, int count, const Json& value, ReadContext& context) {
  if (!value.is_array() || static_cast<int>(value.size()) != count) {
    context.Error("expected a list of " + std::to_string(count) + " numbers, found " +
                  (value.is_array() ? "a list of " + std::to_string(value.size())
                                    : std::string(DescribeJsonKind(value))));
    return;
  }
  // Every element is checked before the first is stored, so [1, "x", 3] reports element 1 and
  // leaves the output untouched instead of half overwritten.
  for (int i = 0; i < count; ++i)
    if (!value[static_cast<std::size_t>(i)].is_number()) {
      auto scope = context.At(static_cast<std::size_t>(i));
      context.Error(std::string("expected a number, found ") +
                    DescribeJsonKind(value[static_cast<std::size_t>(i)]));
      return;
    }
  for (int i = 0; i < count; ++i) out[i] = value[static_cast<std::size_t>(i)].get<float>();
}

Json WriteFloats(const float* values, int count) {
  Json out = Json::array();
  // JSON has no NaN or infinity, so such a value is written as 0: {1, NaN} becomes [1, 0].
  for (int i = 0; i < count; ++i) out.push_back(std::isfinite(values[i]) ? values[i] : 0.0f);
  return out;
}

static std::string EnumChoices(const TypeInfo& info) {
  std::string out;
  for (const EnumValue& v : info.enumValues) out += (out.empty() ? "" : ", ") + v.name;
  return out;
}

// Accepts a registered name or an integer and leaves the output unchanged on error. A name needs a
// registered type, but an integer is checked only when the type is registered and lists values;
// otherwise it is taken as it is.
void ReadEnum(long long& out, std::type_index type, const Json& value, ReadContext& context) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  if (value.is_string()) {
    const std::string name = value.get<std::string>();
    const EnumValue* v = info ? info->FindEnumValue(name) : nullptr;
    if (!v) {
      context.Error("unknown value '" + name + "'" +
                    (info ? " of " + info->name + " (one of " + EnumChoices(*info) + ")"
                          : std::string(" of an unregistered enumeration")));
      return;
    }
    out = v->value;
  } else if (value.is_number_integer()) {
    const long long n = value.get<long long>();
    if (info && !info->enumValues.empty() && !info->FindEnumValue(n)) {
      context.Error(std::to_string(n) + " is not a value of " + info->name + " (one of " +
                    EnumChoices(*info) + ")");
      return;
    }
    out = n;
  } else {
    context.Error(std::string("expected a name or a number, found ") + DescribeJsonKind(value));
  }
}

Json WriteEnum(long long value, std::type_index type) {
  if (const TypeInfo* info = TypeRegistry::Instance().Find(type))
    if (const EnumValue* v = info->FindEnumValue(value)) return v->name;
  // Without a registered type or a matching name, the number itself is written.
  return value;
}

void ReadRecord(void* self, std::type_index type, const Json& value, ReadContext& context) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  if (!info) {
    context.Error("this record type is not registered");
    return;
  }
  ReadRecordFields(*info, self, value, context);
}

Json WriteRecord(const void* self, std::type_index type, WriteContext& context) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  return info ? WriteRecordFields(*info, self, context) : Json::object();
}

// The result may point into the registry's own string, so it is valid only as long as that name is
// neither changed nor destroyed.
const char* RegisteredNameOr(std::type_index type, const char* fallback) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  return info ? info->name.c_str() : fallback;
}

// Float takes any number, so 3 and 3.0 both fit, while Int refuses 3.0 because it is not stored as
// an integer. None and Object let everything through; for Object, ReadAnyReference deals with the
// value later.
static bool ArgumentFits(ArgumentKind kind, const Json& a) {
  switch (kind) {
    case ArgumentKind::None:
      return true;
    case ArgumentKind::Bool:
      return a.is_boolean();
    case ArgumentKind::Int:
      return a.is_number_integer();
    case ArgumentKind::Float:
      return a.is_number();
    case ArgumentKind::Text:
      return a.is_string();
    case ArgumentKind::Object:
      return true;
  }
  return false;
}

void ReadBoundCalls(std::vector<BoundCall>& out, const Json& value, ReadContext& context,
                    ArgumentKind valueKind) {
  // Null adds no calls. Calls are appended to the output, so whatever it already holds stays in
  // front.
  if (value.is_null()) return;
  if (!value.is_array()) {
    context.Error(std::string("expected a list of bound calls, found ") + DescribeJsonKind(value));
    return;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = context.At(i);
    const Json& entry = value[i];
    // Only an entry without a usable method name is dropped. The faults found further down are
    // reported, but the call is still added.
    if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string()) {
      context.Error(
          "a bound call is {\"target\": reference, \"method\": \"Name\", \"argument\": value}");
      continue;
    }
    for (const auto& [key, unused] : entry.items())
      if (key != "target" && key != "method" && key != "argument" && key != "dynamic") {
        auto keyScope = context.At(key);
        context.Error("unknown member '" + key + "' of a bound call");
      }
    BoundCall call;
    call.methodName = entry["method"].get<std::string>();
    Object* target = nullptr;
    {
      auto targetScope = context.At("target");
      // A missing target is read as null, just like one written as null.
      target = context.ReadAnyReference(entry.contains("target") ? entry["target"] : Json());
    }
    // Stays null both without a target and for an unknown name, so each later check on the
    // method's argument has to test it first.
    const MethodInfo* method = target ? FindCallableMethod(*target, call.methodName) : nullptr;
    if (target && !method) {
      auto methodScope = context.At("method");
      const TypeInfo* info = TypeRegistry::Instance().Of(*target);
      context.Error("unknown method '" + call.methodName + "' on " +
                    (info ? info->name : std::string("the target")));
    }
    call.target = target;
    if (entry.contains("dynamic")) {
      auto dynamicScope = context.At("dynamic");
      const Json& d = entry["dynamic"];
      if (!d.is_boolean()) {
        context.Error(std::string("expected true or false, found ") + DescribeJsonKind(d));
      } else if (d.get<bool>()) {
        call.dynamic = true;
        // An integer value reaches a float parameter and the other way round, as CallMethod
        // converts them.
        const bool numbers =
            (valueKind == ArgumentKind::Int || valueKind == ArgumentKind::Float) && method &&
            (method->argument == ArgumentKind::Int || method->argument == ArgumentKind::Float);
        // With an event passing Int, a Float method is accepted through the number rule, while a
        // Text method is reported as a mismatch.
        if (valueKind == ArgumentKind::None)
          context.Error("this event carries no value a dynamic call could take");
        else if (entry.contains("argument"))
          context.Error("a dynamic call takes the event's value and no argument");
        else if (method && method->argument != valueKind && !numbers)
          context.Error("method '" + call.methodName + "' takes " +
                        ArgumentKindName(method->argument) + ", the event passes " +
                        ArgumentKindName(valueKind));
      }
    }
    if (entry.contains("argument")) {
      auto argScope = context.At("argument");
      const Json& a = entry["argument"];
      if (method && !ArgumentFits(method->argument, a)) {
        context.Error("method '" + call.methodName + "' takes " +
                      ArgumentKindName(method->argument) + ", found " + DescribeJsonKind(a));
      } else if (method && method->argument == ArgumentKind::Object) {
        // This has to come before the tests on the JSON kind, or a reference written as a number
        // or as text would be stored as a plain int or string.
        call.argument = Ref<Object>(context.ReadAnyReference(a));
      } else if (a.is_boolean()) {
        // From here the JSON kind picks the stored type, not the method's parameter: 3 for a Float
        // method is kept as an int. This also keeps the argument when the method could not be
        // resolved.
        call.argument = a.get<bool>();
      } else if (a.is_number_integer()) {
        call.argument = a.get<int>();
      } else if (a.is_number()) {
        call.argument = a.get<float>();
      } else if (a.is_string()) {
        call.argument = a.get<std::string>();
      } else if (!a.is_null()) {
        // Objects and lists are tried as references; null leaves the call without an argument.
        call.argument = Ref<Object>(context.ReadAnyReference(a));
      }
    }
    out.push_back(std::move(call));
  }
}

Json WriteBoundCalls(const std::vector<BoundCall>& calls, WriteContext& context) {
  Json out = Json::array();
  for (const BoundCall& call : calls) {
    Json entry{{"target", context.WriteAnyReference(call.target.get())},
               {"method", call.methodName}};
    // Written only when true, since a missing member reads back as false.
    if (call.dynamic) entry["dynamic"] = true;
    // A call without an argument gets no "argument" member, and object arguments go through the
    // context because a pointer has no JSON form of its own.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>) {
          } else if constexpr (std::is_same_v<V, Ref<Object>>) {
            entry["argument"] = context.WriteAnyReference(v.get());
          } else {
            entry["argument"] = v;
          }
        },
        call.argument);
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace ghast::reflection_detail
