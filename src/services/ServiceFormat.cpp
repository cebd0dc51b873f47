/*
 * Tests setting texts for an exact length and a set of ASCII characters, and reports a failed test
 * on stderr. Callers run a predicate first and hand its result to checkSetting, which passes it
 * back.
 */
#include "services/ServiceFormat.h"

#include <algorithm>
#include <iostream>

namespace services {

namespace {

// The length is compared first, so a text of the wrong size is refused without being scanned.
template <typename Pred>
bool allOf(const std::string& s, size_t length, Pred pred) {
  return s.size() == length && std::all_of(s.begin(), s.end(), pred);
}

}  // namespace

bool isAlphanumeric(const std::string& s, size_t length) {
  // Explicit ranges keep the result independent of the locale, unlike isalnum.
  return allOf(s, length, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

bool isDecimal(const std::string& s, size_t length) {
  return allOf(s, length, [](char c) { return c >= '0' && c <= '9'; });
}

bool isLowerHex(const std::string& s, size_t length) {
  return allOf(s, length, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool checkSetting(const char* service, const char* name, const std::string& value, bool valid,
                  const char* expected) {
  // An empty value reads as "is missing"; any other gives, for example, "is not 5 decimal digits".
  if (!valid)
    std::cerr << service << ": setting " << name << (value.empty() ? " is missing" : " is not ")
              << (value.empty() ? "" : expected) << "; " << service << " stays off\n";
  return valid;
}

}  // namespace services
