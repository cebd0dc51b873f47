#pragma once
// JSON text read from files, parsed within limits: a size in bytes and a depth of nesting,
// the depth checked as the parser goes, so that text nested too deep never becomes a tree.
// Also the type names that errors about a value quote ("must be a number, not a string").
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct JsonLimits {
  std::size_t maxBytes = 0;
  // Levels of nesting: the top value is at level 1, the values an object or array at level n
  // holds are at level n + 1.
  int maxDepth = 0;
  // false: objects and arrays must stand at level maxDepth or above; the numbers, strings and
  // other plain values held at the last level are fine. true: every value must, keys included,
  // so an object or array at level maxDepth can only be empty.
  bool limitsEveryValue = false;
};

// What stopped parseLimitedJson.
struct JsonFault {
  enum class Kind {
    None,      // parsed
    TooLarge,  // more than maxBytes
    TooDeep,   // nested beyond maxDepth
    Syntax,    // not valid JSON
    Number,    // a number beyond a 64-bit real, such as 1e400
  };
  Kind kind = Kind::None;
  // Syntax, Number: how many bytes the parser had read when it stopped, the offending one
  // included (nlohmann's parse_error::byte; for Number, the end of the number where known).
  std::size_t byte = 0;
  // Syntax: the parser's own message (nlohmann's parse_error::what()). Number: "number '1e400'
  // is beyond the range of a real", quoting the number.
  std::string message;

  explicit operator bool() const { return kind != Kind::None; }
};

// Parses `text` into `tree` within `limits`: the size first, then the depth and the syntax in
// the order the parser meets them. `tree` is only assigned when no fault is returned. Nothing
// in the text makes it throw: a number beyond a 64-bit real is a Number fault.
JsonFault parseLimitedJson(std::string_view text, const JsonLimits& limits, nlohmann::json& tree);

// "null", "a boolean", "a string", "an array", "an object" or "a number".
std::string describeJsonType(const nlohmann::json& value);

}  // namespace platform
