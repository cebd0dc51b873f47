#pragma once
// Internal to the skeleton module (includes nlohmann-json; never include it from a public
// header): the limited JSON parse of figure documents and a reader that checks types and
// reports errors with the element's path.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::figure {

using Json = nlohmann::json;

// Parses a document of at most FIGURE_MAX_BYTES and FIGURE_MAX_DEPTH levels of nesting; the
// depth is checked as each object or array opens, so nothing deeper is ever built.
Json parseDocument(std::string_view text, const std::string& source);

// One value of a document and where it sits, e.g. `armatures[0] "flor" / bones[1]`.
class Field {
 public:
  Field(const Json& value, const std::string& source, std::string path)
      : _value(&value), _source(&source), _path(std::move(path)) {}

  [[noreturn]] void fail(const std::string& problem) const;
  const std::string& path() const { return _path; }
  const std::string& source() const { return *_source; }

  // Objects. Keys starting with '_' are comments and always allowed.
  void expectObject() const;
  void allowOnly(std::initializer_list<std::string_view> keys) const;
  bool has(std::string_view key) const;
  Field member(std::string_view key) const;  // fails when missing
  std::optional<Field> optional(std::string_view key) const;
  // This field with its name appended to the path, for the errors of its own members.
  Field named(const std::string& name) const;

  // Values.
  std::string string() const;  // a non-empty string
  double number() const;       // a finite number
  double number(double min, double max) const;
  int integer(int min, int max) const;
  bool boolean() const;
  std::vector<Field> elements() const;  // an array

  // Shorthands for members.
  std::string string(std::string_view key) const { return member(key).string(); }
  double number(std::string_view key, double min, double max) const { return member(key).number(min, max); }
  double number(std::string_view key, double fallback, double min, double max) const;

 private:
  const Json* _value;
  const std::string* _source;
  std::string _path;
};

// Checks the "format" and "version" members that every figure document starts with.
void checkHeader(const Field& root, std::string_view format, int version);

}  // namespace platform::figure
