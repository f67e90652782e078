#pragma once

#include <string>
#include <variant>

#include "platform/core/BoundEvent.h"
#include "platform/core/Object.h"

namespace ghast {

// The one argument a method callable by name may take: none, text, an integer, a float, a
// boolean, or an object (scene object, component or data asset). The same value a bound call
// of a BoundEvent carries.
using MethodArgument = BoundArgument;

enum class ArgumentKind { None, Bool, Int, Float, Text, Object };

const char* ArgumentKindName(ArgumentKind kind);

}  // namespace ghast
