/*
 * Maps a JSON value's type tag to a fixed phrase that completes messages such as "expected text,
 * found a number".
 */
#include "platform/reflection/Json.h"

namespace ghast {

const char* DescribeJsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    // The library's two remaining tags, binary and discarded, end up here.
    default:
      return "an unreadable value";
  }
}

}  // namespace ghast
