/*
 * Turns C++ member pointers into the type-erased entries the registry stores. Register adds an
 * entry for T, fills in the cast and factory hooks that T's kind allows, then runs the
 * registration block, whose Field, Property and Method calls append closures to that entry. The
 * closures take `self` as void* and cast it straight to T*, so a caller must hand them a pointer
 * to the T itself, such as castObject returns. FieldTraits converts field values to and from JSON,
 * and ArgumentTraits converts the one argument of a method callable by name.
 */
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/reflection/DataAsset.h"
#include "platform/reflection/FieldTraits.h"
#include "platform/reflection/TypeInfo.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {

namespace reflection_detail {

Object* ResolveArgumentObject(const MethodArgument& argument);
int ArgumentToInt(const MethodArgument& argument);
float ArgumentToFloat(const MethodArgument& argument);
bool ArgumentToBool(const MethodArgument& argument);
std::string ArgumentToText(const MethodArgument& argument);

// How a method parameter is made from a MethodArgument.
template <class P, class Enable = void>
struct ArgumentTraits {
  // The condition depends on P, so it fails only when a parameter type without a specialisation is
  // used, not when the header is parsed.
  static_assert(
      sizeof(P) == 0,
      "a method callable by name takes bool, int, float, text, or an object (pointer or Ref)");
};
template <>
struct ArgumentTraits<bool> {
  static constexpr ArgumentKind kKind = ArgumentKind::Bool;
  static bool From(const MethodArgument& a) { return ArgumentToBool(a); }
};
template <class I>
struct ArgumentTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static constexpr ArgumentKind kKind = ArgumentKind::Int;
  // The value passes through int, so a wider parameter sees only int's range and a narrower one
  // keeps the low bits: 300 reaches a std::uint8_t as 44.
  static I From(const MethodArgument& a) { return static_cast<I>(ArgumentToInt(a)); }
};
template <class F>
struct ArgumentTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static constexpr ArgumentKind kKind = ArgumentKind::Float;
  static F From(const MethodArgument& a) { return static_cast<F>(ArgumentToFloat(a)); }
};
template <class E>
struct ArgumentTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr ArgumentKind kKind = ArgumentKind::Int;
  // An enum argument travels as its number, not as a registered value name.
  static E From(const MethodArgument& a) { return static_cast<E>(ArgumentToInt(a)); }
};
template <>
struct ArgumentTraits<std::string> {
  static constexpr ArgumentKind kKind = ArgumentKind::Text;
  static std::string From(const MethodArgument& a) { return ArgumentToText(a); }
};
template <>
struct ArgumentTraits<std::string_view> {
  static constexpr ArgumentKind kKind = ArgumentKind::Text;
  // Returns an owning string, not a view: the temporary lives until the method returns, so the
  // view made from it stays valid during the call. A method that keeps the view longer must copy
  // the text.
  static std::string From(const MethodArgument& a) { return ArgumentToText(a); }
};

// An object argument given as a scene object reaches a component parameter as the object's first
// component of that type, and the other way round.
template <class X>
X* ObjectAs(const MethodArgument& a) {
  Object* o = ResolveArgumentObject(a);
  if (!o) return nullptr;
  // The direct cast comes first, so a component that already is an X is passed as itself and not
  // swapped for the first X on its object.
  if (auto* typed = dynamic_cast<X*>(o)) return typed;
  if constexpr (std::is_same_v<std::remove_const_t<X>, SceneObject>) {
    if (auto* c = dynamic_cast<Component*>(o)) return &c->sceneObject();
  } else if constexpr (std::is_base_of_v<Component, X>) {
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so->GetComponent<std::remove_const_t<X>>();
  }
  // No match gives null, for example a data asset passed to a component parameter, so a method
  // with an object parameter must accept null.
  return nullptr;
}
template <class X>
struct ArgumentTraits<X*, std::enable_if_t<std::is_base_of_v<Object, std::remove_const_t<X>>>> {
  static constexpr ArgumentKind kKind = ArgumentKind::Object;
  static X* From(const MethodArgument& a) { return ObjectAs<X>(a); }
};
template <class X>
struct ArgumentTraits<Ref<X>> {
  static constexpr ArgumentKind kKind = ArgumentKind::Object;
  static Ref<X> From(const MethodArgument& a) { return Ref<X>(ObjectAs<X>(a)); }
};

template <class T>
constexpr TypeKind KindOf() {
  // Component and DataAsset derive from Object, so they must be tested before it; otherwise both
  // would come out as EngineObject.
  if constexpr (std::is_base_of_v<Component, T>)
    return TypeKind::Component;
  else if constexpr (std::is_base_of_v<DataAsset, T>)
    return TypeKind::DataAsset;
  else if constexpr (std::is_base_of_v<Object, T>)
    return TypeKind::EngineObject;
  else
    return TypeKind::Record;
}

}  // namespace reflection_detail

// Returned by TypeBuilder::Field: `.Alias("oldName")` keeps files with a renamed field readable.
class FieldBuilder {
 public:
  FieldBuilder(TypeInfo& info, std::size_t index) : info_(info), index_(index) {}
  FieldBuilder& Alias(std::string oldName) {
    info_.fields[index_].aliases.push_back(std::move(oldName));
    return *this;
  }

 private:
  TypeInfo& info_;
  // An index rather than a pointer to the field, because the next Field call may grow the vector
  // and move its elements.
  std::size_t index_;
};

// The `type` of a registration block (Registration.h). Every call records one fact about T;
// the defaults are T's member initialisers, so nothing else is said about a field.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field set by the author, under its name exactly as the design spells it. The member may
  // belong to a base class of T.
  template <class M, class C>
  requires std::is_base_of_v<C, T> FieldBuilder Field(std::string name, M C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kindName = FieldTraits<M>::KindName();
    // The cast must name T even when the member belongs to a base: `self` was a T* before it
    // became void*, and only from a T* does the member pointer reach the right base subobject.
    f.read = [member](void* self, const Json& value, ReadContext& context) {
      FieldTraits<M>::Read(static_cast<T*>(self)->*member, value, context);
    };
    f.write = [member](const void* self, WriteContext& context) {
      return FieldTraits<M>::Write(static_cast<const T*>(self)->*member, context);
    };
    info_.fields.push_back(std::move(f));
    return FieldBuilder(info_, info_.fields.size() - 1);
  }

  // A field behind a getter and a setter (for classes that must react to a change).
  template <class G, class S, class C1, class C2>
  requires std::is_base_of_v<C1, T> && std::is_base_of_v<C2, T> FieldBuilder
  Property(std::string name, G (C1::*getter)() const, void (C2::*setter)(S)) {
    using V = std::decay_t<G>;
    FieldInfo f;
    f.name = std::move(name);
    f.kindName = FieldTraits<V>::KindName();
    f.read = [getter, setter](void* self, const Json& value, ReadContext& context) {
      T* t = static_cast<T*>(self);
      // Starts from the current value, so whatever the reader leaves untouched goes back to the
      // setter unchanged.
      V v = (t->*getter)();
      // Errors pile up over the whole read, so ok() would also be false for an earlier, unrelated
      // error. Comparing counts isolates this value: 2 before and 2 after calls the setter, 2
      // before and 3 after skips it and the object keeps its old value.
      const std::size_t before = context.errors().size();
      FieldTraits<V>::Read(v, value, context);
      if (context.errors().size() == before) (t->*setter)(std::move(v));
    };
    f.write = [getter](const void* self, WriteContext& context) {
      return FieldTraits<V>::Write((static_cast<const T*>(self)->*getter)(), context);
    };
    info_.fields.push_back(std::move(f));
    return FieldBuilder(info_, info_.fields.size() - 1);
  }

  // A method callable by name, taking no argument or one (bool, int, float, text, object).
  template <class R, class C, class... A>
  requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, R (C::*method)(A...)) {
    // The lambda hides the method's own signature from AddMethod and drops its result. `args` are
    // lvalues here, so a std::string parameter can be taken by value or by reference.
    AddMethod<A...>(std::move(name), [method](T& t, auto&&... args) { (t.*method)(args...); });
    return *this;
  }
  // A const method has a different member pointer type, so it needs its own overload; the stored
  // call is the same.
  template <class R, class C, class... A>
  requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name,
                                                       R (C::*method)(A...) const) {
    AddMethod<A...>(std::move(name), [method](T& t, auto&&... args) { (t.*method)(args...); });
    return *this;
  }

  // T inherits the fields and methods registered for B (B registered anywhere, in any order).
  template <class B>
  requires std::is_base_of_v<B, T> TypeBuilder& Base() {
    // Only the type index is kept and baseInfo() looks it up later, which is why B may be
    // registered after T. There is one slot, so a second call replaces the first base.
    info_.base = std::type_index(typeid(B));
    return *this;
  }

  // For the registration macros.
  static bool Register(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo* info = TypeRegistry::Instance().Add(name, reflection_detail::KindOf<T>(), typeid(T));
    // On a duplicate the block is not run, so it cannot append its fields to the entry that was
    // registered first.
    if (!info) return false;
    if constexpr (std::is_base_of_v<Object, T>) {
      // Converts to T* before void*, since the two pointers may differ under multiple inheritance
      // and the field and method closures cast back to T*. An object that is not a T gives null.
      info->castObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    }
    // An abstract class cannot be constructed, so its factory stays empty; it can still be
    // registered to supply fields and methods to derived types.
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
      info->createComponent = [] { return std::unique_ptr<Component>(NewComponent<T>()); };
    }
    if constexpr (std::is_base_of_v<DataAsset, T> && !std::is_abstract_v<T>) {
      info->createAsset = [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); };
    }
    TypeBuilder<T> builder(*info);
    describe(builder);
    return true;
  }

 private:
  template <class... A, class Call>
  void AddMethod(std::string name, Call call) {
    static_assert(sizeof...(A) <= 1, "methods callable by name take no argument or one");
    MethodInfo m;
    m.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
      m.argument = ArgumentKind::None;
      m.call = [call](void* self, const MethodArgument&) { call(*static_cast<T*>(self)); };
    } else {
      using P = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
      using Traits = reflection_detail::ArgumentTraits<P>;
      m.argument = Traits::kKind;
      m.call = [call](void* self, const MethodArgument& argument) {
        call(*static_cast<T*>(self), Traits::From(argument));
      };
    }
    info_.methods.push_back(std::move(m));
  }

  // Stays valid after the block ends, because the registry holds each TypeInfo on the heap and
  // does not remove it.
  TypeInfo& info_;
};

// One name and value of an enum list. The two constructors let a list give either the enumerator
// or a plain number, which a scoped enum would not accept as E.
template <class E>
struct EnumEntry {
  EnumEntry(const char* n, E v) : name(n), value(static_cast<long long>(v)) {}
  EnumEntry(const char* n, long long v) : name(n), value(v) {}
  const char* name;
  long long value;
};

template <class E>
bool RegisterEnum(const char* name, std::initializer_list<EnumEntry<E>> values) {
  static_assert(std::is_enum_v<E>);
  TypeInfo* info = TypeRegistry::Instance().Add(name, TypeKind::Enum, typeid(E));
  if (!info) return false;
  // Keeps the listed order, which matters when two names share a value: both names are found, but
  // a lookup by value gives the one listed first.
  for (const auto& v : values) info->enumValues.push_back({v.name, v.value});
  return true;
}

}  // namespace ghast
