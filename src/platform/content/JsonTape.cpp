/*
 * Records a JSON document as a flat run of tokens and rebuilds Json values from it on request.
 * Text goes through Scanner first and, if that stops, from the start again through the Json parser
 * with Recorder as its listener; a document in memory is walked by Record. All three write through
 * Push, EndText, Open and Close, which share the token list, the text buffer and the stack of open
 * containers. Readers then step over the tokens with Next, which relies on the end position that
 * Close stored in each container.
 */
#include "platform/content/JsonTape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/content/JsonFile.h"

namespace ghast {
namespace {

// Positions and string lengths are stored in 32 bits, so both must stay below 4294967295.
constexpr std::size_t kMostTokens = std::numeric_limits<JsonTape::Value>::max();

}  // namespace

// Appends the parser's events to the tape as they come.
class JsonTape::Recorder final : public nlohmann::json_sax<Json> {
 public:
  explicit Recorder(JsonTape& tape) : tape_(tape) {}

  std::string error;

  bool null() override {
    tape_.Push(Kind::Null);
    return true;
  }
  bool boolean(bool value) override {
    tape_.Push(Kind::Boolean).boolean = value;
    return true;
  }
  // The parser sends negative whole numbers here and the others to number_unsigned, which is the
  // split Scanner::Number copies.
  bool number_integer(number_integer_t value) override {
    tape_.Push(Kind::Integer).integer = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    tape_.Push(Kind::Unsigned).unsignedInteger = value;
    return true;
  }
  bool number_float(number_float_t value, const string_t&) override {
    tape_.Push(Kind::Float).floating = value;
    return true;
  }
  bool string(string_t& value) override {
    tape_.PushText(Kind::String, value);
    return true;
  }
  bool binary(binary_t&) override {  // JSON text has none
    tape_.Push(Kind::Unreadable);
    return true;
  }
  // The element count is ignored, because for JSON text the parser does not know it yet; Close
  // records where the container ends.
  bool start_object(std::size_t) override {
    tape_.Open(Kind::Object);
    return true;
  }
  bool key(string_t& value) override {
    tape_.PushText(Kind::Key, value);
    return true;
  }
  bool end_object() override {
    tape_.Close();
    return true;
  }
  bool start_array(std::size_t) override {
    tape_.Open(Kind::Array);
    return true;
  }
  bool end_array() override {
    tape_.Close();
    return true;
  }
  // Answering false stops the parser, and sax_parse then answers false to RecordText, which takes
  // the message from error.
  bool parse_error(std::size_t, const std::string&, const Json::exception& e) override {
    error = JsonFile::Malformed(e);
    return false;
  }

 private:
  JsonTape& tape_;
};

// Plain JSON text (RFC 8259, UTF-8) straight onto a tape. The Json parser's own scanner keeps
// every character of a token for its messages, and takes most of a large scene's loading time
// doing so; this one only stops, answering false, at whatever it does not take.
class JsonTape::Scanner {
 public:
  Scanner(JsonTape& tape, std::string_view text)
      : tape_(tape), at_(text.data()), end_(text.data() + text.size()) {}

  // The whole text, one value and nothing after it.
  bool Run() {
    SkipSpace();
    bool opened = false;  // the last value opened a container: nothing in it yet
    if (!Value(opened)) return false;
    // Each turn either closes the innermost container or reads one more value into it. The stack
    // is the tape's own open_, so deep nesting uses no recursion. For [1,[]] the turns read 1,
    // open the inner list, close it, then close the outer one.
    while (!tape_.open_.empty()) {
      SkipSpace();
      const bool object = tape_.tokens_[tape_.open_.back()].kind == Kind::Object;
      if (Is(object ? '}' : ']')) {
        ++at_;
        tape_.Close();
        // The closed container is itself a value of the one around it, so a comma must come before
        // the next value there.
        opened = false;
        continue;
      }
      // After the comma a value or key is required: in [1,] the bracket reaches Value, which
      // refuses it, and in an object the missing quote does.
      if (!opened) {
        if (!Is(',')) return false;
        ++at_;
        SkipSpace();
      }
      opened = false;
      if (object) {
        if (!Is('"') || !String(Kind::Key)) return false;
        SkipSpace();
        if (!Is(':')) return false;
        ++at_;
        SkipSpace();
      }
      if (!Value(opened)) return false;
    }
    SkipSpace();
    // Anything left after the value, such as a second document, makes the scan fail.
    return at_ == end_;
  }

 private:
  // Reads a scalar whole, but only the opening bracket of a container; Run reads what is inside.
  bool Value(bool& opened) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
      case '[':
        tape_.Open(*at_++ == '{' ? Kind::Object : Kind::Array);
        opened = true;
        return true;
      case '"':
        return String(Kind::String);
      case 't':
      case 'f': {
        const bool value = *at_ == 't';
        if (!Word(value ? "true" : "false")) return false;
        tape_.Push(Kind::Boolean).boolean = value;
        return true;
      }
      case 'n':
        if (!Word("null")) return false;
        tape_.Push(Kind::Null);
        return true;
      default:
        // Whatever starts with neither a digit nor a minus is refused there.
        return Number();
    }
  }

  // Decodes straight into the tape's text buffer and adds the token only at the closing quote. A
  // failure leaves part of a string behind, which is harmless because RecordText clears the tape
  // before trying the parser.
  bool String(Kind kind) {
    ++at_;  // the opening quote
    std::string& out = tape_.text_;
    const std::size_t start = out.size();
    for (;;) {
      // Characters that need no decoding are copied as one run, up to the next quote, backslash,
      // control character or non-ASCII byte.
      const char* run = at_;
      while (at_ != end_ && Plain(static_cast<unsigned char>(*at_))) ++at_;
      out.append(run, at_);
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        tape_.EndText(kind, start);
        return true;
      }
      if (c == '\\') {
        ++at_;
        if (!Escape(out)) return false;
      } else if (c < 0x80 || !Utf8(out)) {
        return false;  // a control character, or bytes that are not UTF-8
      }
    }
  }

  static bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

  // After a backslash.
  bool Escape(std::string& out) {
    if (at_ == end_) return false;
    switch (*at_++) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    std::uint32_t code = 0;
    if (!Hex(code) || (code >= 0xDC00 && code <= 0xDFFF)) return false;  // a lone low surrogate
    if (code >= 0xD800 && code <= 0xDBFF) {  // a high surrogate: its low one must follow
      std::uint32_t low = 0;
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      at_ += 2;
      if (!Hex(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    // Encodes the code point as UTF-8, with six bits in each byte after the first. U+00E9 becomes
    // 0xC3 0xA9, and U+1F600 becomes 0xF0 0x9F 0x98 0x80.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  // Four hexadecimal digits.
  bool Hex(std::uint32_t& code) {
    if (end_ - at_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char c = *at_++;
      code <<= 4;
      if (c >= '0' && c <= '9')
        code |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        code |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        code |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // One character of two to four bytes, well formed (RFC 3629: no overlong forms, no
  // surrogates, nothing past U+10FFFF), at its first byte.
  bool Utf8(std::string& out) {
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(at_[i]); };
    const unsigned char lead = byte(0);
    std::ptrdiff_t length = 0;
    // Four lead bytes narrow this range. After 0xE0 or 0xF0 a smaller second byte would spell a
    // character that fits in fewer bytes; after 0xED a larger one would be a surrogate, and after
    // 0xF4 it would pass U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length is tested first, so the bytes read after it are known to lie inside the text.
    if (end_ - at_ < length || byte(1) < low || byte(1) > high) return false;
    for (std::ptrdiff_t i = 2; i < length; ++i)
      if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
    out.append(at_, static_cast<std::size_t>(length));
    at_ += length;
    return true;
  }

  // As the Json parser keeps numbers: whole ones as unsigned, or signed when negative, while they
  // fit; all others as doubles.
  bool Number() {
    const char* start = at_;
    const bool negative = Is('-');
    if (negative) ++at_;
    if (!Digit()) return false;
    // A leading zero stands alone. In 01 the number ends after the 0, and Run then fails on the 1,
    // which is neither a comma, a bracket nor the end.
    if (*at_ == '0')
      ++at_;
    else
      while (Digit()) ++at_;
    bool whole = true;
    if (Is('.')) {
      whole = false;
      ++at_;
      if (!Digit()) return false;
      while (Digit()) ++at_;
    }
    if (Is('e') || Is('E')) {
      whole = false;
      ++at_;
      if (Is('+') || Is('-')) ++at_;
      if (!Digit()) return false;
      while (Digit()) ++at_;
    }
    // A whole number that does not fit falls through to the double below: 18446744073709551615 is
    // still unsigned, while 18446744073709551616 becomes a float.
    if (whole && negative) {
      std::int64_t n = 0;
      if (std::from_chars(start, at_, n).ec == std::errc()) {
        tape_.Push(Kind::Integer).integer = n;
        return true;
      }
    } else if (whole) {
      std::uint64_t n = 0;
      if (std::from_chars(start, at_, n).ec == std::errc()) {
        tape_.Push(Kind::Unsigned).unsignedInteger = n;
        return true;
      }
    }
    // Out of range (too large, or too small to be told from zero) is left to the parser.
    double d = 0.0;
    if (std::from_chars(start, at_, d).ec != std::errc() || !std::isfinite(d)) return false;
    tape_.Push(Kind::Float).floating = d;
    return true;
  }

  // Matches only the letters themselves. In "nullx" the word is taken, and Run refuses the x that
  // follows.
  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() ||
        std::string_view(at_, word.size()) != word)
      return false;
    at_ += word.size();
    return true;
  }
  bool Digit() const { return at_ != end_ && *at_ >= '0' && *at_ <= '9'; }
  // False at the end of the text, so callers need no bounds check of their own.
  bool Is(char c) const { return at_ != end_ && *at_ == c; }
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  JsonTape& tape_;
  // The next unread character. It points into the caller's text, which must outlive the scanner.
  const char* at_;
  const char* end_;
};

bool JsonTape::RecordText(std::string_view text, std::string& error) {
  Clear();
  // Every token takes at least one character, so a text the counts hold cannot overflow them.
  if (text.size() >= kMostTokens) {
    error = "too large to read (4 GiB or more)";
    return false;
  }
  // About one token for every four characters of a typical scene.
  tokens_.reserve(text.size() / 4 + 1);
  if (Scanner(*this, text).Run()) return true;
  // Not plain JSON to the scanner: the parser reads it, or says why it cannot.
  Clear();
  // The tape has been emptied again, since the scanner may have stopped with containers open and
  // tokens written. The parser starts over at the first character.
  Recorder recorder(*this);
  if (!Json::sax_parse(text.begin(), text.end(), &recorder)) {
    error = std::move(recorder.error);
    Clear();
    return false;
  }
  return true;
}

bool JsonTape::Record(const Json& document, std::string& error) {
  Clear();
  // The containers being walked, each with its next value (no recursion: a document may be
  // nested as deeply as its text was).
  struct Frame {
    const Json* container;
    Json::const_iterator next;
  };
  std::vector<Frame> stack;
  // Records a scalar whole, or opens a container and leaves its contents to the loop below. The
  // frames point into the document, so it must not change during the walk.
  const auto add = [&](const Json& value) {
    switch (value.type()) {
      case Json::value_t::object:
        Open(Kind::Object);
        stack.push_back({&value, value.cbegin()});
        break;
      case Json::value_t::array:
        Open(Kind::Array);
        stack.push_back({&value, value.cbegin()});
        break;
      case Json::value_t::null:
        Push(Kind::Null);
        break;
      case Json::value_t::boolean:
        Push(Kind::Boolean).boolean = value.get<bool>();
        break;
      case Json::value_t::number_integer:
        Push(Kind::Integer).integer = value.get<Json::number_integer_t>();
        break;
      case Json::value_t::number_unsigned:
        Push(Kind::Unsigned).unsignedInteger = value.get<Json::number_unsigned_t>();
        break;
      case Json::value_t::number_float:
        Push(Kind::Float).floating = value.get<Json::number_float_t>();
        break;
      case Json::value_t::string:
        PushText(Kind::String, value.get_ref<const std::string&>());
        break;
      default:
        Push(Kind::Unreadable);
    }
  };
  add(document);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.container->cend()) {
      // Frames and open_ grow and shrink together, so this closes the container that the top frame
      // stands for.
      Close();
      stack.pop_back();
      continue;
    }
    // Stepping on before add means the frame already points at its next value when the walk comes
    // back to it.
    const auto at = top.next++;
    if (top.container->is_object()) PushText(Kind::Key, at.key());
    add(*at);  // may grow the stack: `top` is not used after this
  }
  // The flag stays set once raised, so one check after the walk is enough. Positions may have
  // wrapped by then, so the whole tape is dropped.
  if (tooLarge_) {
    error = "too large to read (4 GiB or more)";
    Clear();
    return false;
  }
  return true;
}

Json::value_t JsonTape::Type(Value v) const {
  switch (tokens_[v].kind) {
    case Kind::Null:
      return Json::value_t::null;
    case Kind::Boolean:
      return Json::value_t::boolean;
    case Kind::Integer:
      return Json::value_t::number_integer;
    case Kind::Unsigned:
      return Json::value_t::number_unsigned;
    case Kind::Float:
      return Json::value_t::number_float;
    case Kind::String:
    case Kind::Key:
      return Json::value_t::string;
    case Kind::Object:
      return Json::value_t::object;
    case Kind::Array:
      return Json::value_t::array;
    case Kind::Unreadable:
      break;
  }
  return Json::value_t::discarded;
}

// An empty Json of the same type is enough to get the word, without copying the value.
const char* JsonTape::Describe(Value v) const {
  return DescribeJsonKind(Json(Type(v)));
}

// A key is followed directly by its value, so Next(key + 1) lands on the next key.
// {"a":[1,2],"b":3} is object 0 with end 7, key 1, list 2 with end 5, its numbers 3 and 4, key 5
// and number 6, which gives a at 2 and b at 6. The names are views into the tape's text and last
// only until it is recorded again.
std::vector<JsonTape::Member> JsonTape::Members(Value object) const {
  std::vector<Member> out;
  for (Value key = object + 1; key < tokens_[object].size; key = Next(key + 1)) {
    const std::string_view name = Text(key);
    // A linear search keeps the order written: {"a":1,"b":2,"a":3} gives a with 3, then b with 2.
    const auto same =
        std::find_if(out.begin(), out.end(), [&](const Member& m) { return m.key == name; });
    if (same != out.end())
      same->value = key + 1;
    else
      out.push_back({name, key + 1});
  }
  return out;
}

std::vector<JsonTape::Value> JsonTape::Elements(Value array) const {
  std::vector<Value> out;
  // An empty list ends at the position right after its own token, so the loop does not run.
  for (Value at = array + 1; at < tokens_[array].size; at = Next(at)) out.push_back(at);
  return out;
}

Json JsonTape::ToJson(Value v) const {
  // The containers being filled, each with the position of its next token. Containers get their
  // full size first, so the values inside them stay where they are while they are filled.
  struct Frame {
    Json* target;
    Value next;
    Value end;
  };
  std::vector<Frame> stack;
  // Writes a scalar into its slot at once; a container is made empty at its full size and pushed,
  // to be filled by the loop.
  const auto start = [&](Json& target, Value at) {
    const Token& t = tokens_[at];
    if (t.kind != Kind::Object && t.kind != Kind::Array) {
      target = Scalar(at);
      return;
    }
    const bool object = t.kind == Kind::Object;
    std::size_t count = 0;
    // Counts direct children only, since Next jumps over nested containers. Repeated keys are
    // counted too, so an object may reserve more than it uses.
    for (Value inside = at + 1; inside < t.size; inside = Next(object ? inside + 1 : inside))
      ++count;
    if (object) {
      target = Json::object();
      target.get_ref<Json::object_t&>().reserve(count);
    } else {
      target = Json::array();
      target.get_ref<Json::array_t&>().reserve(count);
    }
    stack.push_back({&target, at + 1, t.size});
  };
  Json out;
  start(out, v);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    Json& container = *top.target;
    if (container.is_array()) {
      const Value element = top.next;
      // The frame is moved on before start, which may push to the stack and leave `top` dangling.
      top.next = Next(element);
      auto& array = container.get_ref<Json::array_t&>();
      // A null placeholder makes the slot first, so that nested values are built in place and not
      // moved later.
      array.emplace_back();
      start(array.back(), element);
    } else {
      const Value key = top.next;
      top.next = Next(key + 1);
      // A repeated key keeps its first place and takes the last value, as Json's parser does.
      start(container[std::string(Text(key))], key + 1);
    }
  }
  return out;
}

// A container's end position jumps over all it holds; other tokens, keys included, take one place.
JsonTape::Value JsonTape::Next(Value v) const {
  const Token& t = tokens_[v];
  return t.kind == Kind::Object || t.kind == Kind::Array ? t.size : v + 1;
}

// Only for strings and keys: in other tokens the offset shares its storage with another value.
std::string_view JsonTape::Text(Value v) const {
  return std::string_view(text_).substr(tokens_[v].offset, tokens_[v].size);
}

Json JsonTape::Scalar(Value v) const {
  const Token& t = tokens_[v];
  switch (t.kind) {
    case Kind::Boolean:
      return t.boolean;
    case Kind::Integer:
      return t.integer;
    case Kind::Unsigned:
      return t.unsignedInteger;
    case Kind::Float:
      return t.floating;
    case Kind::String:
    case Kind::Key:
      return std::string(Text(v));
    case Kind::Unreadable:
      return Json(Json::value_t::discarded);
    default:
      // Only null arrives here, since ToJson handles objects and lists before it asks for a
      // scalar.
      return nullptr;
  }
}

void JsonTape::Clear() {
  tokens_.clear();
  text_.clear();
  open_.clear();
  tooLarge_ = false;
}

// The reference lasts only until the next Push, which may move the tokens, so callers fill it in
// at once. Too many tokens raise a flag instead of failing here, and Record checks it at the end.
JsonTape::Token& JsonTape::Push(Kind kind) {
  if (tokens_.size() >= kMostTokens) tooLarge_ = true;
  Token& t = tokens_.emplace_back();
  t.kind = kind;
  return t;
}

void JsonTape::PushText(Kind kind, std::string_view text) {
  const std::size_t start = text_.size();
  text_.append(text);
  EndText(kind, start);
}

// The length is whatever text_ gained since `start`, so nothing else may be appended in between.
void JsonTape::EndText(Kind kind, std::size_t start) {
  const std::size_t length = text_.size() - start;
  if (length >= kMostTokens) tooLarge_ = true;
  Token& t = Push(kind);
  t.size = static_cast<std::uint32_t>(length);
  t.offset = start;
}

void JsonTape::Open(Kind kind) {
  // Stores the position the container's token is about to take, so this must come before Push.
  open_.push_back(static_cast<Value>(tokens_.size()));
  Push(kind);
}

void JsonTape::Close() {
  // The end is the current token count, so every token inside must already be written. An empty
  // object at position 0 gets 1.
  tokens_[open_.back()].size = static_cast<std::uint32_t>(tokens_.size());
  open_.pop_back();
}

}  // namespace ghast
