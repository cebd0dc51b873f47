/*
 * Parses figure text into a JSON tree under size and depth limits, then reads that tree through
 * Field, a value paired with its path. Stepping down to a member or element makes a new Field with
 * a longer path, and a failed check throws FigureError carrying that path. A Field holds pointers
 * to the tree and to the source string, so both must outlive it and stay unchanged.
 */
#include "platform/skeleton/FigureJson.h"

#include "platform/JsonLimits.h"
#include "platform/skeleton/FigureError.h"
#include "platform/skeleton/FigureFile.h"

#include <cmath>

namespace platform::figure {

namespace {

// std::to_string writes six decimals, so 1.500000 is trimmed to 1.5. For 10.000000 the zeros stop
// at the point, which then goes too, leaving 10.
std::string formatNumber(double v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

Json parseDocument(std::string_view text, const std::string& source) {
  Json doc;
  const JsonFault fault =
      parseLimitedJson(text, {.maxBytes = FIGURE_MAX_BYTES, .maxDepth = FIGURE_MAX_DEPTH}, doc);
  if (fault.kind == JsonFault::Kind::TooLarge) throw FigureError(source, "document", "is larger than 4 MiB");
  if (fault.kind == JsonFault::Kind::TooDeep)
    throw FigureError(source, "document", "is nested deeper than 32 levels");
  if (fault.kind == JsonFault::Kind::Number)
    throw FigureError(source, "document", "holds a " + fault.message);
  // Must come last, since it takes whatever fault the kinds above did not.
  if (fault)
    throw FigureError(source, "document", "is not valid JSON (byte " + std::to_string(fault.byte) + ")");
  return doc;
}

void Field::fail(const std::string& problem) const {
  throw FigureError(*_source, _path.empty() ? "document" : _path, problem);
}

void Field::expectObject() const {
  if (!_value->is_object()) fail("must be an object, not " + describeJsonType(*_value));
}

void Field::allowOnly(std::initializer_list<std::string_view> keys) const {
  expectObject();
  for (auto it = _value->begin(); it != _value->end(); ++it) {
    const std::string& k = it.key();
    if (!k.empty() && k[0] == '_') continue;
    bool known = false;
    for (std::string_view allowed : keys) known = known || k == allowed;
    if (!known) fail("unknown field \"" + k + "\"");
  }
}

// False for a value that is not an object, so optional() then yields nothing instead of failing;
// call expectObject() or allowOnly() first where the type matters.
bool Field::has(std::string_view key) const {
  return _value->is_object() && _value->find(key) != _value->end();
}

Field Field::member(std::string_view key) const {
  expectObject();
  auto it = _value->find(key);
  // Built before the check, so that a missing member is reported by its own path and not its
  // parent's.
  std::string p = _path.empty() ? std::string(key) : _path + " / " + std::string(key);
  if (it == _value->end()) throw FigureError(*_source, p, "is missing");
  return Field(*it, *_source, std::move(p));
}

std::optional<Field> Field::optional(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return member(key);
}

Field Field::named(const std::string& name) const {
  return Field(*_value, *_source, _path + " \"" + name + "\"");
}

std::string Field::string() const {
  if (!_value->is_string()) fail("must be a string, not " + describeJsonType(*_value));
  const std::string& s = _value->get_ref<const std::string&>();
  if (s.empty()) fail("must not be empty");
  return s;
}

double Field::number() const {
  if (!_value->is_number()) fail("must be a number, not " + describeJsonType(*_value));
  double v = _value->get<double>();
  if (!std::isfinite(v)) fail("must be a finite number");
  return v;
}

double Field::number(double min, double max) const {
  double v = number();
  // number() has already refused NaN, which would slip past both comparisons.
  if (v < min || v > max)
    fail("is " + formatNumber(v) + ", outside " + formatNumber(min) + " to " + formatNumber(max));
  return v;
}

int Field::integer(int min, int max) const {
  // A number held as floating point is refused, even a whole one.
  if (!_value->is_number_integer()) fail("must be an integer, not " + describeJsonType(*_value));
  long long v = 0;
  if (_value->is_number_unsigned()) {
    unsigned long long u = _value->get<unsigned long long>();
    // Capped before the signed conversion: 18446744073709551615 would otherwise turn into -1 and
    // could pass a range that allows it. The cap lies above any int, so the check below still
    // fails.
    v = u > (1ull << 62) ? (1ll << 62) : static_cast<long long>(u);
  } else {
    v = _value->get<long long>();
  }
  if (v < min || v > max)
    fail("is " + std::to_string(v) + ", outside " + std::to_string(min) + " to " + std::to_string(max));
  return static_cast<int>(v);
}

bool Field::boolean() const {
  if (!_value->is_boolean()) fail("must be true or false, not " + describeJsonType(*_value));
  return _value->get<bool>();
}

std::vector<Field> Field::elements() const {
  if (!_value->is_array()) fail("must be an array, not " + describeJsonType(*_value));
  std::vector<Field> out;
  out.reserve(_value->size());
  for (size_t i = 0; i < _value->size(); ++i)
    out.emplace_back((*_value)[i], *_source, _path + "[" + std::to_string(i) + "]");
  return out;
}

// The range applies to a value in the document; the fallback is returned unchecked.
double Field::number(std::string_view key, double fallback, double min, double max) const {
  auto f = optional(key);
  return f ? f->number(min, max) : fallback;
}

// The format is compared first, so a document of another kind is reported as that and not as a
// wrong version.
void checkHeader(const Field& root, std::string_view format, int version) {
  root.expectObject();
  Field f = root.member("format");
  if (f.string() != format) f.fail("is \"" + f.string() + "\", expected \"" + std::string(format) + "\"");
  Field v = root.member("version");
  int n = v.integer(0, 1 << 30);
  if (n != version)
    v.fail("version " + std::to_string(n) + " is not supported (this build reads version " +
           std::to_string(version) + ")");
}

}  // namespace platform::figure
