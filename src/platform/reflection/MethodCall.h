#pragma once

#include <string_view>

#include "platform/reflection/MethodArgument.h"

namespace ghast {

class Object;
class SceneObject;

// Calls a registered method by name on a live object (a component, data asset or scene object).
// A scene object answers with its own methods ("SetActive") and otherwise with the first of its
// components that has the method. Used by bound calls, delayed calls by name and animation
// events. Returns false, with an engine error naming the type and the method, when there is no
// such method; a dead target is skipped quietly (false).
bool CallMethod(Object& target, std::string_view method, const MethodArgument& argument = {});

// Whether CallMethod would find the method (the content reader checks bound calls with this).
bool HasMethod(const Object& target, std::string_view method);
// The method CallMethod would run, or null.
struct MethodInfo;
const MethodInfo* FindCallableMethod(const Object& target, std::string_view method);

}  // namespace ghast
