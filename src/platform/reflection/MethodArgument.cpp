/*
 * Names argument kinds for messages and unpacks the variant argument of a by-name call into a
 * plain value. Each reader tests which alternative is held, converts between a few kinds, and
 * otherwise returns null, 0, false or empty text, so a mismatched argument raises no error here.
 */
#include "platform/reflection/MethodArgument.h"

#include <cmath>

#include "platform/reflection/TypeBuilder.h"

namespace ghast {

const char* ArgumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument";
    case ArgumentKind::Bool:
      return "a boolean";
    case ArgumentKind::Int:
      return "an integer";
    case ArgumentKind::Float:
      return "a float";
    case ArgumentKind::Text:
      return "text";
    case ArgumentKind::Object:
      return "an object";
  }
  return "?";
}

namespace reflection_detail {

Object* ResolveArgumentObject(const MethodArgument& a) {
  if (const auto* ref = std::get_if<Ref<Object>>(&a)) return ref->get();
  return nullptr;
}

int ArgumentToInt(const MethodArgument& a) {
  if (const auto* i = std::get_if<int>(&a)) return *i;
  // std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast
  // would give 2 and -2.
  if (const auto* f = std::get_if<float>(&a)) return static_cast<int>(std::lround(*f));
  if (const auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  return 0;
}

// A bool yields 0 here, though ArgumentToInt turns it into 1 or 0.
float ArgumentToFloat(const MethodArgument& a) {
  if (const auto* f = std::get_if<float>(&a)) return *f;
  if (const auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0.0f;
}

// A non-zero integer counts as true; a float or text gives false.
bool ArgumentToBool(const MethodArgument& a) {
  if (const auto* b = std::get_if<bool>(&a)) return *b;
  if (const auto* i = std::get_if<int>(&a)) return *i != 0;
  return false;
}

std::string ArgumentToText(const MethodArgument& a) {
  if (const auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}

}  // namespace reflection_detail
}  // namespace ghast
