#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/BoundEvent.h"
#include "platform/core/BoundEventOf.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/LayerMask.h"
#include "platform/reflection/AssetRef.h"
#include "platform/reflection/DataAsset.h"
#include "platform/reflection/Json.h"
#include "platform/reflection/ReadContext.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/reflection/WriteContext.h"

namespace ghast {

// How one C++ field type is written to and read from JSON. Read reports a bad value to the
// context and leaves the field as it was (its default); it never throws. Supported: bool, int,
// float, double, std::string, Vector2/3/4, Quaternion (Euler degrees), Color, AnimationCurve,
// KeyCode, LayerMask, registered enums, Ref<SceneObject>, Ref<component>, Ref<data asset>,
// AssetRef<T>, registered records, bound events, and std::vector of any of these.
template <class T, class Enable = void>
struct FieldTraits;

namespace reflection_detail {

void ReadFloats(float* out, int count, const Json& value, ReadContext& context);
Json WriteFloats(const float* values, int count);
void ReadEnum(long long& out, std::type_index type, const Json& value, ReadContext& context);
Json WriteEnum(long long value, std::type_index type);
void ReadRecord(void* self, std::type_index type, const Json& value, ReadContext& context);
Json WriteRecord(const void* self, std::type_index type, WriteContext& context);
// `valueKind`: what the event's value passes as to a dynamic call (None: the event has no value
// a call can take, and dynamic calls are refused).
void ReadBoundCalls(std::vector<BoundCall>& out, const Json& value, ReadContext& context,
                    ArgumentKind valueKind = ArgumentKind::None);
Json WriteBoundCalls(const std::vector<BoundCall>& calls, WriteContext& context);
const char* RegisteredNameOr(std::type_index type, const char* fallback);

// Field types with traits of their own; every other class is read as a registered record.
template <class T>
struct HasOwnTraits : std::false_type {};
template <glm::length_t N>
struct HasOwnTraits<glm::vec<N, float, glm::defaultp>> : std::true_type {};
template <class T>
struct HasOwnTraits<Ref<T>> : std::true_type {};
template <class T>
struct HasOwnTraits<AssetRef<T>> : std::true_type {};
template <>
struct HasOwnTraits<BoundEvent> : std::true_type {};
template <class T>
struct HasOwnTraits<BoundEventOf<T>> : std::true_type {};
template <class T>
struct HasOwnTraits<std::vector<T>> : std::true_type {};
template <>
struct HasOwnTraits<std::string> : std::true_type {};
template <>
struct HasOwnTraits<Quaternion> : std::true_type {};
template <>
struct HasOwnTraits<Color> : std::true_type {};
template <>
struct HasOwnTraits<AnimationCurve> : std::true_type {};
template <>
struct HasOwnTraits<LayerMask> : std::true_type {};

template <class T>
bool AcceptsComponent(const Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}

}  // namespace reflection_detail

template <>
struct FieldTraits<bool> {
  static std::string KindName() { return "boolean"; }
  static Json Write(const bool& v, WriteContext&) { return v; }
  static void Read(bool& v, const Json& j, ReadContext& ctx) {
    if (j.is_boolean())
      v = j.get<bool>();
    else
      ctx.Error(std::string("expected true or false, found ") + DescribeJsonKind(j));
  }
};

template <>
struct FieldTraits<int> {
  static std::string KindName() { return "integer"; }
  static Json Write(const int& v, WriteContext&) { return v; }
  static void Read(int& v, const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) {
      const auto wide = j.is_number_unsigned() ? static_cast<long long>(j.get<unsigned long long>())
                                               : j.get<long long>();
      if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max() ||
          (j.is_number_unsigned() && j.get<unsigned long long>() > 0x7fffffffULL)) {
        ctx.Error("integer out of range: " + j.dump());
        return;
      }
      v = static_cast<int>(wide);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
               std::abs(j.get<double>()) < 2147483647.0) {
      v = static_cast<int>(j.get<double>());
    } else {
      ctx.Error(std::string("expected a whole number, found ") + DescribeJsonKind(j));
    }
  }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static std::string KindName() { return "number"; }
  static Json Write(const F& v, WriteContext&) { return std::isfinite(v) ? Json(v) : Json(0.0); }
  static void Read(F& v, const Json& j, ReadContext& ctx) {
    if (j.is_number())
      v = j.get<F>();
    else
      ctx.Error(std::string("expected a number, found ") + DescribeJsonKind(j));
  }
};

template <>
struct FieldTraits<std::string> {
  static std::string KindName() { return "text"; }
  static Json Write(const std::string& v, WriteContext&) { return v; }
  static void Read(std::string& v, const Json& j, ReadContext& ctx) {
    if (j.is_string())
      v = j.get<std::string>();
    else
      ctx.Error(std::string("expected text, found ") + DescribeJsonKind(j));
  }
};

// Vectors are lists of numbers: [x, y], [x, y, z], [x, y, z, w].
template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string KindName() { return "vector of " + std::to_string(N); }
  static Json Write(const V& v, WriteContext&) { return reflection_detail::WriteFloats(&v[0], N); }
  static void Read(V& v, const Json& j, ReadContext& ctx) {
    reflection_detail::ReadFloats(&v[0], N, j, ctx);
  }
};

// Rotations are written as Euler degrees [x, y, z] (applied Z, then X, then Y).
template <>
struct FieldTraits<Quaternion> {
  static std::string KindName() { return "rotation (Euler degrees)"; }
  static Json Write(const Quaternion& q, WriteContext&) {
    const Vector3 e = EulerFromQuaternion(q);
    return reflection_detail::WriteFloats(&e[0], 3);
  }
  static void Read(Quaternion& q, const Json& j, ReadContext& ctx) {
    Vector3 e = EulerFromQuaternion(q);
    const std::size_t before = ctx.errors().size();
    reflection_detail::ReadFloats(&e[0], 3, j, ctx);
    if (ctx.errors().size() == before) q = QuaternionFromEuler(e);
  }
};

// Colours are [r, g, b] or [r, g, b, a], each 0 to 1 (alpha 1 when left out).
template <>
struct FieldTraits<Color> {
  static std::string KindName() { return "colour"; }
  static Json Write(const Color& c, WriteContext&) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    return reflection_detail::WriteFloats(v, 4);
  }
  static void Read(Color& c, const Json& j, ReadContext& ctx) {
    float v[4] = {c.r, c.g, c.b, 1.0f};
    if (j.is_array() && j.size() == 3) {
      reflection_detail::ReadFloats(v, 3, j, ctx);
    } else {
      reflection_detail::ReadFloats(v, 4, j, ctx);
    }
    c = Color(v[0], v[1], v[2], v[3]);
  }
};

// Enums are written by their registered name and read by name or number.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string KindName() {
    return reflection_detail::RegisteredNameOr(typeid(E), "enumeration");
  }
  static Json Write(const E& v, WriteContext&) {
    return reflection_detail::WriteEnum(static_cast<long long>(v), typeid(E));
  }
  static void Read(E& v, const Json& j, ReadContext& ctx) {
    long long value = static_cast<long long>(v);
    reflection_detail::ReadEnum(value, typeid(E), j, ctx);
    v = static_cast<E>(value);
  }
};

// References: an object id of the same file, or {"id": N, "type": "Name"} for a component; data
// assets by their path inside content/.
template <class T>
struct FieldTraits<Ref<T>> {
  // A type may name its references its own way, through static ReadFieldReference,
  // WriteFieldReference and FieldReferenceKind (the mixer groups do).
  static constexpr bool kOwnForm = requires(const Json& j, ReadContext& ctx) {
    T::ReadFieldReference(j, ctx);
  };
  static std::string KindName() {
    if constexpr (kOwnForm)
      return T::FieldReferenceKind();
    else if constexpr (std::is_same_v<T, SceneObject>)
      return "reference to an object";
    else
      return std::string("reference to ") +
             reflection_detail::RegisteredNameOr(typeid(T), "an object");
  }
  static Json Write(const Ref<T>& r, WriteContext& ctx) {
    if constexpr (kOwnForm)
      return T::WriteFieldReference(r.get(), ctx);
    else if constexpr (std::is_same_v<T, SceneObject>)
      return ctx.WriteObjectReference(r.get());
    else if constexpr (std::is_base_of_v<Component, T>)
      return ctx.WriteComponentReference(r.get());
    else if constexpr (std::is_base_of_v<DataAsset, T>)
      return ctx.WriteDataAsset(r.get());
    else
      return ctx.WriteAnyReference(r.get());
  }
  static void Read(Ref<T>& r, const Json& j, ReadContext& ctx) {
    if constexpr (kOwnForm) {
      r = T::ReadFieldReference(j, ctx);
    } else if constexpr (std::is_same_v<T, SceneObject>) {
      r = ctx.ReadObjectReference(j);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      Component* c =
          ctx.ReadComponentReference(j, reflection_detail::RegisteredNameOr(typeid(T), "component"),
                                     &reflection_detail::AcceptsComponent<T>);
      r = dynamic_cast<T*>(c);
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
      DataAsset* a = ctx.ReadDataAsset(
          j, typeid(T), reflection_detail::RegisteredNameOr(typeid(T), "data asset"));
      T* typed = dynamic_cast<T*>(a);
      if (a && !typed)
        ctx.Error(std::string("the data asset is not a ") +
                  reflection_detail::RegisteredNameOr(typeid(T), "asset of the field's type"));
      r = typed;
    } else {
      Object* o = ctx.ReadAnyReference(j);
      T* typed = dynamic_cast<T*>(o);
      if (o && !typed) ctx.Error("the referenced object is of the wrong type");
      r = typed;
    }
  }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
  static std::string KindName() { return "asset path"; }
  static Json Write(const AssetRef<T>& a, WriteContext&) {
    return a.empty() ? Json(nullptr) : Json(a.path());
  }
  static void Read(AssetRef<T>& a, const Json& j, ReadContext& ctx) {
    std::string path;
    auto asset = ctx.ReadAsset(j, typeid(T), path);
    a = AssetRef<T>(std::move(path), std::static_pointer_cast<T>(asset));
  }
};

// Author-bound calls: [{"target": reference, "method": "Name", "argument": value}, ...]. The
// method must be registered on the target (checked when the file is read).
template <>
struct FieldTraits<BoundEvent> {
  static std::string KindName() { return "bound calls"; }
  static Json Write(const BoundEvent& e, WriteContext& ctx) {
    return reflection_detail::WriteBoundCalls(e.calls, ctx);
  }
  static void Read(BoundEvent& e, const Json& j, ReadContext& ctx) {
    std::vector<BoundCall> calls;
    reflection_detail::ReadBoundCalls(calls, j, ctx);
    e.calls = std::move(calls);
  }
};

// Author-bound calls of an event with a value: as above, and a call may say "dynamic": true (and
// no argument) to take the event's value; its method must take that kind of value.
template <class T>
struct FieldTraits<BoundEventOf<T>> {
  static std::string KindName() { return "bound calls"; }
  static Json Write(const BoundEventOf<T>& e, WriteContext& ctx) {
    return reflection_detail::WriteBoundCalls(e.calls, ctx);
  }
  static void Read(BoundEventOf<T>& e, const Json& j, ReadContext& ctx) {
    ArgumentKind kind = ArgumentKind::None;
    if constexpr (std::is_same_v<T, bool>)
      kind = ArgumentKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
      kind = ArgumentKind::Int;
    else if constexpr (std::is_same_v<T, float>)
      kind = ArgumentKind::Float;
    std::vector<BoundCall> calls;
    reflection_detail::ReadBoundCalls(calls, j, ctx, kind);
    e.calls = std::move(calls);
  }
};

// Lists: a JSON array; an element that fails to read keeps its default.
template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string KindName() { return "list of " + FieldTraits<T>::KindName(); }
  static Json Write(const std::vector<T>& list, WriteContext& ctx) {
    Json out = Json::array();
    for (const auto& item : list) out.push_back(FieldTraits<T>::Write(item, ctx));
    return out;
  }
  static void Read(std::vector<T>& list, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error(std::string("expected a list, found ") + DescribeJsonKind(j));
      return;
    }
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.At(i);
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        FieldTraits<bool>::Read(b, j[i], ctx);
        out[i] = b;
      } else {
        FieldTraits<T>::Read(out[i], j[i], ctx);
      }
    }
    list = std::move(out);
  }
};

// Nested records: any other class registered with GHAST_REGISTER_RECORD, as a JSON object of
// its fields. Fields left out keep the record's defaults.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                                       !reflection_detail::HasOwnTraits<T>::value>> {
  static std::string KindName() { return reflection_detail::RegisteredNameOr(typeid(T), "record"); }
  static Json Write(const T& v, WriteContext& ctx) {
    return reflection_detail::WriteRecord(&v, typeid(T), ctx);
  }
  static void Read(T& v, const Json& j, ReadContext& ctx) {
    reflection_detail::ReadRecord(&v, typeid(T), j, ctx);
  }
};

// Curves are the list of their keys, each a `Keyframe` record: [{"time": 0, "value": 0,
// "inTangent": 0, "outTangent": 0}, ...] (tangents left out are flat), sorted by time when read.
template <>
struct FieldTraits<AnimationCurve> {
  static std::string KindName() { return "animation curve"; }
  static Json Write(const AnimationCurve& c, WriteContext& ctx) {
    return FieldTraits<std::vector<Keyframe>>::Write(c.keys(), ctx);
  }
  static void Read(AnimationCurve& c, const Json& j, ReadContext& ctx) {
    std::vector<Keyframe> keys;
    const std::size_t before = ctx.errors().size();
    FieldTraits<std::vector<Keyframe>>::Read(keys, j, ctx);
    if (ctx.errors().size() == before) c.SetKeys(std::move(keys));
  }
};


// Keys are stored as their numbers (323, the left mouse button) and also read by the binding
// file's names ("space", "left shift", "mouse 0") or the enum's ("LeftShift").
template <>
struct FieldTraits<KeyCode> {
  static std::string KindName() { return "key code"; }
  static Json Write(const KeyCode& key, WriteContext&) { return static_cast<int>(key); }
  static void Read(KeyCode& key, const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) {
      const long long value = j.get<long long>();
      if (value < 0 || value >= kKeyCodeLimit)
        ctx.Error("key code out of range: " + j.dump());
      else
        key = static_cast<KeyCode>(value);
    } else if (j.is_string()) {
      if (const auto named = KeyCodeFromName(j.get<std::string>()))
        key = *named;
      else
        ctx.Error("no key named " + j.dump());
    } else {
      ctx.Error(std::string("expected a key code or key name, found ") + DescribeJsonKind(j));
    }
  }
};

// Layer masks are stored as their bits (-1: every layer, as cameras' culling masks are) and also
// read as a list of layer names or numbers (["Default", "Zombie", 15]); names resolve through the
// current world's layer table.
template <>
struct FieldTraits<LayerMask> {
  static std::string KindName() { return "layer mask"; }
  static Json Write(const LayerMask& mask, WriteContext&) {
    return static_cast<std::int32_t>(mask.value);
  }
  static void Read(LayerMask& mask, const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) {
      const long long bits = j.get<long long>();
      if (bits < std::numeric_limits<std::int32_t>::min() || bits > 0xffffffffLL)
        ctx.Error("layer mask out of range: " + j.dump());
      else
        mask.value = static_cast<std::uint32_t>(bits);
      return;
    }
    if (!j.is_array()) {
      ctx.Error(std::string("expected a layer mask (a number or a list of layers), found ") +
                DescribeJsonKind(j));
      return;
    }
    std::uint32_t bits = 0;
    for (const Json& layer : j) {
      int index = -1;
      if (layer.is_string())
        index = LayerMask::NameToLayer(layer.get<std::string>());
      else if (layer.is_number_integer() && layer.get<long long>() >= 0 &&
               layer.get<long long>() < 32)
        index = static_cast<int>(layer.get<long long>());
      if (index < 0) {
        ctx.Error("no layer " + layer.dump());
        return;
      }
      bits |= 1u << index;
    }
    mask.value = bits;
  }
};

}  // namespace ghast
