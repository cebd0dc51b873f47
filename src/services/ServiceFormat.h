#pragma once
// Checks of the services' settings. Messages name the setting, never its value.
#include <string>

namespace services {

// Exactly `length` ASCII letters and digits.
bool isAlphanumeric(const std::string& s, size_t length);
// Exactly `length` decimal digits.
bool isDecimal(const std::string& s, size_t length);
// Exactly `length` lower-case hexadecimal digits.
bool isLowerHex(const std::string& s, size_t length);

// Returns `valid`. When invalid, says on stderr that `service` stays off because the setting
// `name` is missing or is not `expected`.
bool checkSetting(const char* service, const char* name, const std::string& value, bool valid,
                  const char* expected);

}  // namespace services
