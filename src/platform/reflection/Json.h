#pragma once

#include <nlohmann/json.hpp>

namespace ghast {

// Content files keep their members in the order they were written, so a scene saved by the
// serialiser reads like one an author wrote (fields in declaration order).
using Json = nlohmann::ordered_json;

// What a JSON value is, in the words of the content error messages ("text", "a number", ...).
const char* DescribeJsonKind(const Json& value);

}  // namespace ghast
