#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/content/JsonFile.h"
#include "platform/content/JsonTape.h"

namespace ghast::testing {
namespace {

// Equal with the same kinds all the way down: 1, 1u and 1.0 differ, so do 0.0 and -0.0, and
// members must come in the same order.
::testing::AssertionResult SameJson(const Json& a, const Json& b, const std::string& at = "") {
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump()
                                         << " against " << b.type_name() << " " << b.dump();
  if (a.is_object() || a.is_array()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << at << ": " << a.size() << " against " << b.size();
    std::size_t n = 0;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j, ++n) {
      const std::string key = a.is_object() ? i.key() : std::to_string(n);
      if (a.is_object() && i.key() != j.key())
        return ::testing::AssertionFailure() << at << ": member " << i.key() << " against "
                                             << j.key();
      if (auto same = SameJson(*i, *j, at + "/" + key); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
    return ::testing::AssertionFailure() << at << ": the signs of " << a << " and " << b;
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a << " against " << b;
  return ::testing::AssertionSuccess();
}

// The tape seen through its own navigation (members, elements, scalars) against the Json.
::testing::AssertionResult SameWalk(const JsonTape& tape, JsonTape::Value v, const Json& json,
                                    const std::string& at = "") {
  if (tape.Type(v) != json.type())
    return ::testing::AssertionFailure() << at << ": " << tape.Describe(v) << " against "
                                         << DescribeJsonKind(json);
  if (tape.IsObject(v)) {
    const auto members = tape.Members(v);
    if (members.size() != json.size())
      return ::testing::AssertionFailure() << at << ": " << members.size() << " members against "
                                           << json.size();
    std::size_t n = 0;
    for (const auto& [key, value] : json.items()) {
      if (members[n].key != key)
        return ::testing::AssertionFailure() << at << ": member " << members[n].key
                                             << " against " << key;
      if (auto same = SameWalk(tape, members[n++].value, value, at + "/" + key); !same)
        return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (tape.IsArray(v)) {
    const auto elements = tape.Elements(v);
    if (elements.size() != json.size())
      return ::testing::AssertionFailure() << at << ": " << elements.size()
                                           << " elements against " << json.size();
    for (std::size_t i = 0; i < elements.size(); ++i)
      if (auto same = SameWalk(tape, elements[i], json[i], at + "/" + std::to_string(i)); !same)
        return same;
    return ::testing::AssertionSuccess();
  }
  return SameJson(tape.ToJson(v), json, at);
}

// What the tape makes of a text is what the Json parser makes of it, value for value and kind
// for kind, whether the tape's own scanner reads it or leaves it to the parser.
TEST(JsonTape, ReadsTextAsTheJsonParserDoes) {
  const char* const texts[] = {
      R"({"objects": [{"id": 1, "name": "Crate", "transform": {"position": [0, 0.5, -2]}}]})",
      R"([[], {}, [[[]]], {"a": {"b": {}}}, [{}], ""])",
      " \t\r\n[ 1 ,\n\t2 ] \r\n",
      R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac", "\ud83d\ude00", "a\u0000b", "\u001f"])",
      "[\"caf\xc3\xa9\", \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\", \"\xf4\x8f\xbf\xbf\", \"\x7f\"]",
      "[0, -0, 7, -7, 0.0, -0.0, 1.5, -1.5e-3, 1E+2, 2e2, 1.25E-2, 123456789.125]",
      "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[1e308, 5e-324, 1e-400, 0.1, 0.30000000000000004, 2147483648, -2147483649]",
      R"([true, false, null, "true", "null"])",
      // A key written twice is one member, in its first place with its last value.
      R"({"a": 1, "b": {"x": [1, 2]}, "a": {"deep": [3]}, "b": 2, "c": 3, "a": null})",
      R"({"": 1, " ": 2, "\u0000": 3, "a/b~c": 4})",
      "\xef\xbb\xbf{\"after\": \"a byte order mark\"}",
      "5",
      "\"alone\"",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const Json expected = Json::parse(text);
    JsonTape tape;
    std::string error;
    ASSERT_TRUE(tape.RecordText(text, error)) << error;
    EXPECT_TRUE(SameJson(tape.ToJson(tape.root()), expected));
    EXPECT_TRUE(SameWalk(tape, tape.root(), expected));
    // A document already in memory goes onto the tape alike.
    JsonTape copy;
    ASSERT_TRUE(copy.Record(expected, error)) << error;
    EXPECT_TRUE(SameJson(copy.ToJson(copy.root()), expected));
    EXPECT_TRUE(SameWalk(copy, copy.root(), expected));
  }
}

// A malformed text is refused with the parser's own words, those JsonFile gives.
TEST(JsonTape, RefusesMalformedTextInTheParsersWords) {
  const char* const texts[] = {
      "",
      "   ",
      "[1,]",
      "[,1]",
      R"({"a": 1,})",
      R"({"a" 1})",
      R"({a: 1})",
      "[1 2]",
      "{}x",
      "{}{}",
      "01",
      "1.",
      ".5",
      "-",
      "+1",
      "1e",
      "1e+",
      "1e999",
      "-1e999",
      "tru",
      "nul",
      "True",
      "[\"\\x\"]",
      "[\"\\u12\"]",
      "[\"\\u12G4\"]",
      "[\"\\ud800\"]",
      "[\"\\ud800\\u0041\"]",
      "[\"\\udc00\"]",
      "[\"unterminated]",
      "[\"a\x01\"]",
      "[\"a\tb\"]",
      "[\"\xc0\xaf\"]",          // overlong
      "[\"\xed\xa0\x80\"]",      // a surrogate in UTF-8
      "[\"\xf4\x90\x80\x80\"]",  // past U+10FFFF
      "[\"\xe2\x82\"]",          // cut short
      "[\"\x80\"]",
      "/* a comment */ {}",
      "[1] // a comment",
      "{\"objects\": [{\"id\": 1,}]}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::vector<ContentError> errors;
    ASSERT_FALSE(JsonFile::Parse(text, "t.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    JsonTape tape;
    std::string error;
    EXPECT_FALSE(tape.RecordText(text, error));
    EXPECT_EQ(error, errors[0].problem);
  }
  // A NUL byte is text like any other to the parser: a fault outside strings.
  const std::string withNul("[1,\0 2]", 7);
  std::vector<ContentError> errors;
  ASSERT_FALSE(JsonFile::Parse(withNul, "t.json", errors));
  JsonTape tape;
  std::string error;
  EXPECT_FALSE(tape.RecordText(withNul, error));
  EXPECT_EQ(error, errors.at(0).problem);
}

}  // namespace
}  // namespace ghast::testing
