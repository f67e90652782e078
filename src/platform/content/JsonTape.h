#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/Json.h"

namespace ghast {

// A JSON document kept as one flat list of tokens rather than a tree of Json values, for the
// object reader. A scene of a few thousand objects is a few hundred thousand values; making a
// Json for each of them and freeing them all again costs more than building the objects. The
// tape is a handful of large buffers instead, and a reader turns the parts it reads into Json
// (`ToJson`) only at the moment it reads them, so each of those lives briefly.
//
// It answers as the Json of the same document would: an object's members come in the order
// written, and a key written twice is one member, in the first place with the last value.
class JsonTape {
 public:
  // A value in the tape (the position of its first token).
  using Value = std::uint32_t;

  struct Member {
    std::string_view key;
    Value value;
  };

  // Records JSON text. False, with `error` saying where the text breaks (the parser's words, as
  // JsonFile gives them), when it is malformed or larger than the tape can count (4 GiB).
  // Plain JSON is scanned straight onto the tape; whatever the scanner does not take (a fault, a
  // byte order mark, a number too small to tell from zero) goes to the Json parser, so a fault is
  // always told in its words. Where both read a text they agree value for value and kind for
  // kind (JsonTapeTest and the scene reader's fuzz target hold them to it).
  bool RecordText(std::string_view text, std::string& error);
  // Records a document already in memory; false (and `error`) only past 4 GiB.
  bool Record(const Json& document, std::string& error);

  // The whole document, once recorded.
  Value root() const { return 0; }

  Json::value_t Type(Value v) const;
  bool IsObject(Value v) const { return tokens_[v].kind == Kind::Object; }
  bool IsArray(Value v) const { return tokens_[v].kind == Kind::Array; }
  // In the words of the content errors ("a list", "text", ...), as DescribeJsonKind.
  const char* Describe(Value v) const;

  // An object's members (see above), an array's elements.
  std::vector<Member> Members(Value object) const;
  std::vector<Value> Elements(Value array) const;

  // A string's text, for a value that is one.
  std::string_view String(Value v) const { return Text(v); }
  // The value as a Json of its own (a copy: the tape stays as it was).
  Json ToJson(Value v) const;

 private:
  enum class Kind : std::uint8_t {
    Null,
    Boolean,
    Integer,
    Unsigned,
    Float,
    String,
    Key,
    Object,
    Array,
    Unreadable,  // a binary or discarded value of a document in memory
  };
  struct Token {
    Kind kind;
    // Strings and keys: their length. Objects and arrays: the position just past their last
    // token.
    std::uint32_t size;
    // Booleans, numbers (by kind), strings and keys (their offset in text_).
    union {
      bool boolean;
      std::int64_t integer;
      std::uint64_t unsignedInteger;
      double floating;
      std::uint64_t offset;
    };
  };
  class Recorder;
  class Scanner;

  // The position just past `v` and everything inside it.
  Value Next(Value v) const;
  std::string_view Text(Value v) const;
  Json Scalar(Value v) const;
  void Clear();
  Token& Push(Kind kind);
  void PushText(Kind kind, std::string_view text);
  // The token of a string or key whose text was appended to text_ from `start` on.
  void EndText(Kind kind, std::size_t start);
  void Open(Kind kind);
  void Close();

  std::vector<Token> tokens_;
  std::string text_;          // every string and key, one after the other
  std::vector<Value> open_;   // the containers being recorded
  bool tooLarge_ = false;     // more tokens or a longer string than a Value counts
};

}  // namespace ghast
