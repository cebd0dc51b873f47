/*
 * Builds a map of setting names to text from a JSON file and then the environment, and keeps one
 * such object for the whole process. File content passes a size limit, a nesting scan and a
 * limited parse before its entries are filtered by name and type. Later writes replace earlier
 * ones, so the order of the two sources decides which wins. Typed meaning is given only on
 * reading, as in isOn().
 */
#include "services/Settings.h"

#include "platform/DataFile.h"
#include "platform/JsonLimits.h"
#include "platform/store/Store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

namespace services {

namespace {

constexpr size_t MAX_FILE_BYTES = 64 * 1024;

// Deepest nesting of brackets outside strings; a settings file is one flat object (1).
int nestingDepth(const std::string& text) {
  // Brackets inside strings do not count: {"a": [1]} gives 2, while {"a": "[["} gives 1.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[')
      deepest = std::max(deepest, ++depth);
    else if (c == '}' || c == ']')
      --depth;
  }
  return deepest;
}

// Only these names may hold a JSON boolean in the file; a boolean elsewhere is refused as not
// text.
bool isSwitch(std::string_view name) {
  return name == Settings::ADVERTISING_ID || name == Settings::DEBUG_CONSOLE;
}

bool isKnown(std::string_view name) {
  const auto& all = Settings::names();
  return std::find(all.begin(), all.end(), name) != all.end();
}

// A name from the file is shown only when it looks like a setting's name, so that a value
// pasted in the wrong place is never echoed.
std::string shownName(const std::string& name) {
  // An upper-case letter, a dash, a space or more than 40 characters is enough to hide the name.
  bool plain = !name.empty() && name.size() <= 40 &&
               std::all_of(name.begin(), name.end(),
                           [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '_'; });
  return plain ? "\"" + name + "\"" : "a setting";
}

void readFile(const std::string& file, Settings& out) {
  std::string text;
  const platform::FileFault fault = platform::readDataFile(file, MAX_FILE_BYTES, text);
  const std::string where = "settings " + file + ": ";
  if (fault.kind == platform::FileFault::Kind::Missing) return;
  if (fault) {
    std::cerr << where << fault.what << "; ignored\n";
    return;
  }
  // Looks at the raw text before it is parsed. A bare number or string has depth 0 and passes
  // here, to be refused by the object test below.
  if (nestingDepth(text) > 1) {
    std::cerr << where << "not one flat JSON object; ignored\n";
    return;
  }
  nlohmann::json doc;
  const platform::JsonFault bad =
      platform::parseLimitedJson(text, {.maxBytes = MAX_FILE_BYTES, .maxDepth = 1}, doc);
  // A number fault is reported with its own message; the other faults share the general one below.
  if (bad.kind == platform::JsonFault::Kind::Number) {
    std::cerr << where << bad.message << "; ignored\n";
    return;
  }
  if (bad || !doc.is_object()) {
    std::cerr << where << "not a JSON object; ignored\n";
    return;
  }
  for (auto& [name, value] : doc.items()) {
    if (!isKnown(name)) {
      std::cerr << where << "unknown " << shownName(name) << " ignored\n";
      continue;
    }
    if (value.is_string()) {
      out.set(name, value.get<std::string>());
    } else if (value.is_boolean() && isSwitch(name)) {
      // Stored as words that isOn() understands, so the map holds nothing but text.
      out.set(name, value.get<bool>() ? "on" : "off");
    } else if (value.is_number_unsigned()) {
      // An id written without quotes is accepted: 12345 becomes "12345". Negative and fractional
      // numbers fall through to the refusal.
      out.set(name, std::to_string(value.get<uint64_t>()));
    } else {
      std::cerr << where << shownName(name) << " is not text; ignored\n";
    }
  }
}

// Null until the settings are first loaded or set, which is how current() knows that it must load.
std::unique_ptr<Settings>& currentSettings() {
  static std::unique_ptr<Settings> s;
  return s;
}

}  // namespace

const std::vector<std::string>& Settings::names() {
  // This list drives both the file's name check and the environment pass, so a setting left out of
  // it is read from neither.
  static const std::vector<std::string> all{SPONSOR_URL,           ANALYTICS_GAME_ID,      ANALYTICS_GAME_KEY,
                                            TRACKER_ADVERTISER_ID, TRACKER_CONVERSION_KEY, ADVERTISING_ID,
                                            DEBUG_CONSOLE};
  return all;
}

std::string Settings::environmentName(std::string_view name) {
  std::string env = "WICKFEN_";
  for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return env;
}

Settings Settings::load(const std::string& file, const Environment& env) {
  Settings s;
  if (!file.empty()) readFile(file, s);
  // Runs after the file so that the environment wins. A variable that is set but empty also
  // replaces the file's value, leaving the setting empty.
  if (env)
    for (const std::string& name : names())
      if (const char* v = env(environmentName(name).c_str())) s.set(name, v);
  return s;
}

std::string Settings::defaultFile(const Environment& env) {
  if (env)
    if (const char* f = env("WICKFEN_SETTINGS_FILE"); f && *f) return f;
  const std::string& folder = platform::Store::folder();
  // An empty result makes load() skip the file and use the environment alone.
  if (folder.empty()) return {};
  return folder + (folder.back() == '/' ? "" : "/") + "settings.json";
}

Settings& Settings::current() {
  auto& s = currentSettings();
  if (!s) {
    Environment env = [](const char* n) -> const char* { return std::getenv(n); };
    s = std::make_unique<Settings>(load(defaultFile(env), env));
  }
  return *s;
}

// The old object is destroyed, so a reference kept from an earlier current() must not be used
// afterwards.
void Settings::setCurrent(Settings s) { currentSettings() = std::make_unique<Settings>(std::move(s)); }

std::string Settings::get(std::string_view name) const {
  auto it = _values.find(name);
  return it == _values.end() ? std::string() : it->second;
}

// Anything outside the four accepted words, including an unset or empty value, counts as off.
bool Settings::isOn(std::string_view name) const {
  std::string v = get(name);
  std::transform(v.begin(), v.end(), v.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return v == "on" || v == "true" || v == "yes" || v == "1";
}

void Settings::set(std::string_view name, std::string value) {
  _values.insert_or_assign(std::string(name), std::move(value));
}

}  // namespace services
