#include "levels/LevelCheck.h"

#include "app/Defines.h"
#include "levels/WorldData.h"
#include "platform/JsonLimits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

namespace {

using Json = nlohmann::json;
using platform::describeJsonType;
using platform::JsonFault;

// Where byte `index` of `text` sits: line from 1, column from 1 counted in UTF-8 characters.
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t index) {
  index = std::min(index, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < index; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return {line, column};
}

// Walks the text outside string literals, calling `visit(index)` at each byte there; `visit`
// returns how many bytes it consumed (at least 1) or 0 to stop. Used on text not yet known to
// be valid JSON, so it only needs to be right for valid JSON.
template <class Visit>
void scanOutsideStrings(std::string_view text, Visit visit) {
  bool inString = false;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      ++i;
    } else if (c == '"') {
      inString = true;
      ++i;
    } else {
      std::size_t used = visit(i);
      if (used == 0) return;
      i += used;
    }
  }
}

// The byte that opens a level of nesting deeper than LevelLimits::MAX_DEPTH, or npos.
std::size_t findTooDeep(std::string_view text) {
  std::size_t found = std::string_view::npos;
  int depth = 0;
  scanOutsideStrings(text, [&](std::size_t i) -> std::size_t {
    char c = text[i];
    if (c == '{' || c == '[') {
      if (++depth > LevelLimits::MAX_DEPTH) {
        found = i;
        return 0;
      }
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
    return 1;
  });
  return found;
}

// The first number token spelled `token`, or npos.
std::size_t findNumber(std::string_view text, std::string_view token) {
  std::size_t found = std::string_view::npos;
  scanOutsideStrings(text, [&](std::size_t i) -> std::size_t {
    auto isNumberChar = [](char c) {
      return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    if (!isNumberChar(text[i])) return 1;
    std::size_t end = i;
    while (end < text.size() && isNumberChar(text[end])) ++end;
    if (text.substr(i, end - i) == token) {
      found = i;
      return 0;
    }
    return end - i;
  });
  return found;
}

bool isLiteralChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '+' ||
         c == '.';
}

// The first byte of the token that byte `p` ends or lies in: the opening quote of a string, the
// first character of a number or literal, else `p` itself.
std::size_t tokenStart(std::string_view text, std::size_t p) {
  if (p >= text.size()) return p;
  bool inString = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= p; ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"') {
        if (i == p) return start;
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
      start = i;
    }
  }
  if (inString) return start;
  while (p > 0 && isLiteralChar(text[p]) && isLiteralChar(text[p - 1])) --p;
  return p;
}

// nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error
// while parsing object key - unexpected '}'; expected string literal; last read: '…'" without
// the prefix (our own line and column replace it) and without the echo of the text.
std::string syntaxMessage(const std::string& what) {
  std::string m = what;
  std::size_t start = m.find("syntax error");
  if (start != std::string::npos) m = m.substr(start);
  std::size_t lastRead = m.find("; last read");
  if (lastRead != std::string::npos) m.resize(lastRead);
  return m;
}

std::string formatNumber(double v) {
  if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15)
    return std::to_string(static_cast<long long>(v));
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The accepted values of a number: min to max, min itself excluded when `aboveMin`.
struct Range {
  double min, max;
  bool aboveMin = false;

  bool holds(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
  std::string text() const {
    return aboveMin ? "more than " + formatNumber(min) + ", at most " + formatNumber(max)
                    : formatNumber(min) + " to " + formatNumber(max);
  }
};

constexpr Range COORDINATE{-LevelLimits::MAX_COORDINATE, LevelLimits::MAX_COORDINATE};
constexpr Range LENGTH{0, LevelLimits::MAX_COORDINATE};
constexpr Range DIAMETER{0, LevelLimits::MAX_DIAMETER, true};
constexpr Range ANGLE{-LevelLimits::MAX_ANGLE, LevelLimits::MAX_ANGLE};
constexpr Range ANGULAR_SPEED{-LevelLimits::MAX_ANGULAR_SPEED, LevelLimits::MAX_ANGULAR_SPEED};
constexpr Range SECONDS{0, LevelLimits::MAX_SECONDS};
constexpr Range DURATION{0, LevelLimits::MAX_SECONDS, true};
constexpr Range CRAWL_SPEED{0, LevelLimits::MAX_CRAWL_SPEED};
constexpr Range SPIKES{LevelLimits::MIN_SPIKES, LevelLimits::MAX_SPIKES};
constexpr Range BEES{0, LevelLimits::MAX_BEES_PER_ENTRY};

// Reads the fields of one level tree, recording each fault. Readers return a neutral value
// after a fault; the level is dropped as soon as there is one.
class Checker {
 public:
  Checker(const std::string& file, std::vector<LevelError>& errors) : _file(file), _errors(errors) {}

  void fail(const std::string& path, const std::string& message, int line = 0, int column = 0) {
    if (_errors.size() < LevelParser::MAX_ERRORS)
      _errors.push_back({_file, line, column, path, message});
    else
      _overflow = true;
  }
  void finish() {
    if (_overflow) _errors.push_back({_file, 0, 0, "", "more errors not listed"});
  }

  // The planets' count once `planets` is known to be an array: indices are checked against it.
  std::optional<std::size_t> planetCount;

  // Calls `read(element, path)` for each object of array `key` of `root`.
  template <class Read>
  void each(const Json& root, const char* key, bool required, Read read) {
    auto it = root.find(key);
    if (it == root.end()) {
      if (required) fail(key, "missing");
      return;
    }
    if (!it->is_array()) {
      fail(key, "must be an array, not " + describeJsonType(*it));
      return;
    }
    if (it->size() > LevelLimits::MAX_ELEMENTS) {
      fail(key,
           std::to_string(it->size()) + " elements, at most " + std::to_string(LevelLimits::MAX_ELEMENTS));
      return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const Json& element = (*it)[i];
      std::string path = std::string(key) + "[" + std::to_string(i) + "]";
      if (!element.is_object())
        fail(path, "must be an object, not " + describeJsonType(element));
      else
        read(element, path);
    }
  }

  std::optional<double> optionalNumber(const Json& e, const std::string& path, const char* key, Range range) {
    auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    std::string at = path + "." + key;
    if (!it->is_number()) {
      fail(at, "must be a number, not " + describeJsonType(*it));
      return 0.0;
    }
    double v = it->get<double>();
    if (!std::isfinite(v)) {
      fail(at, "must be a finite number");
      return 0.0;
    }
    if (!range.holds(v)) {
      fail(at, formatNumber(v) + " is out of range (" + range.text() + ")");
      return 0.0;
    }
    return v;
  }

  double number(const Json& e, const std::string& path, const char* key, Range range) {
    auto v = optionalNumber(e, path, key, range);
    if (!v) fail(path + "." + key, "missing");
    return v.value_or(0);
  }

  std::optional<int> optionalInteger(const Json& e, const std::string& path, const char* key, Range range) {
    auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    std::string at = path + "." + key;
    if (it->is_number() && std::floor(it->get<double>()) != it->get<double>()) {
      fail(at, "must be a whole number, not " + formatNumber(it->get<double>()));
      return 0;
    }
    return static_cast<int>(optionalNumber(e, path, key, range).value_or(0));
  }

  int integer(const Json& e, const std::string& path, const char* key, Range range) {
    auto v = optionalInteger(e, path, key, range);
    if (!v) fail(path + "." + key, "missing");
    return v.value_or(0);
  }

  int planet(const Json& e, const std::string& path, const char* key) {
    auto it = e.find(key);
    if (it == e.end()) {
      fail(path + "." + key, "missing");
      return 0;
    }
    std::string at = path + "." + key;
    if (!it->is_number()) {
      fail(at, "must be a number, not " + describeJsonType(*it));
      return 0;
    }
    double v = it->get<double>();
    if (std::floor(v) != v) {
      fail(at, "must be a whole number, not " + formatNumber(v));
      return 0;
    }
    if (!planetCount) return 0;  // `planets` itself is at fault and reported
    if (v < 0 || v >= static_cast<double>(*planetCount)) {
      std::size_t n = *planetCount;
      fail(at, formatNumber(v) + " is out of range (the level has " + std::to_string(n) +
                   (n == 1 ? " planet)" : " planets)"));
      return 0;
    }
    return static_cast<int>(v);
  }

  std::optional<bool> optionalBoolean(const Json& e, const std::string& path, const char* key) {
    auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    if (!it->is_boolean()) {
      fail(path + "." + key, "must be true or false, not " + describeJsonType(*it));
      return false;
    }
    return it->get<bool>();
  }

 private:
  const std::string& _file;
  std::vector<LevelError>& _errors;
  bool _overflow = false;
};

PointData readPoint(Checker& c, const Json& e, const std::string& path) {
  return {c.number(e, path, "x", COORDINATE), c.number(e, path, "y", COORDINATE)};
}

void readLevel(Checker& c, const Json& root, LevelData& level) {
  if (!root.is_object()) {
    c.fail("", "must be an object, not " + describeJsonType(root));
    return;
  }

  auto planets = root.find("planets");
  if (planets != root.end() && planets->is_array()) c.planetCount = planets->size();
  c.each(root, "planets", true, [&](const Json& e, const std::string& path) {
    PlanetData p;
    p.x = c.number(e, path, "x", COORDINATE);
    p.y = c.number(e, path, "y", COORDINATE);
    p.diameter = c.number(e, path, "diameter", DIAMETER);
    p.rotateSpeed = c.number(e, path, "rotateSpeed", ANGULAR_SPEED);
    p.rabbit = c.optionalNumber(e, path, "rabbit", ANGLE);
    if (auto spiked = c.optionalBoolean(e, path, "isSpiked")) {
      p.isSpiked = *spiked;
      if (auto amount = c.optionalInteger(e, path, "spikesAmount", SPIKES)) {
        p.spikesAmount = *amount;
        p.spikesDelay =
            c.optionalNumber(e, path, "spikesDelay", SECONDS).value_or(PlanetData::DEFAULT_SPIKES_DELAY);
      }
    }
    p.isShadow = c.optionalBoolean(e, path, "isShadow").value_or(false);
    level.planets.push_back(p);
  });
  if (c.planetCount && *c.planetCount < LevelLimits::MIN_PLANETS)
    c.fail("planets", std::to_string(*c.planetCount) + (*c.planetCount == 1 ? " planet" : " planets") +
                          ", a level needs at least " + std::to_string(LevelLimits::MIN_PLANETS));

  auto points = [&](const char* key, std::vector<PointData>& out) {
    c.each(root, key, false,
           [&](const Json& e, const std::string& path) { out.push_back(readPoint(c, e, path)); });
  };
  points("coins", level.coins);
  points("apples", level.apples);
  points("bats", level.bats);
  points("smokeBombs", level.smokeBombs);

  c.each(root, "wolfs", false, [&](const Json& e, const std::string& path) {
    level.wolfs.push_back({c.planet(e, path, "planet"), c.number(e, path, "rotation", ANGLE)});
  });
  c.each(root, "spiders", false, [&](const Json& e, const std::string& path) {
    SpiderData s;
    s.x = c.number(e, path, "x", COORDINATE);
    s.y = c.number(e, path, "y", COORDINATE);
    s.distance = c.number(e, path, "distance", LENGTH);
    s.delay = c.number(e, path, "delay", SECONDS);
    s.duration = c.number(e, path, "duration", DURATION);
    level.spiders.push_back(s);
  });
  c.each(root, "wasps", false, [&](const Json& e, const std::string& path) {
    WaspData w;
    w.x = c.number(e, path, "x", COORDINATE);
    w.y = c.number(e, path, "y", COORDINATE);
    // A range of 0 is a wasp that can never wake: a fault of the level, not a design.
    constexpr Range ACTIVATION_RANGE{0, LevelLimits::MAX_COORDINATE, true};
    w.activationRange = c.optionalNumber(e, path, "activationRange", ACTIVATION_RANGE)
                            .value_or(WaspData::DEFAULT_ACTIVATION_RANGE);
    level.wasps.push_back(w);
  });
  c.each(root, "blackWidows", false, [&](const Json& e, const std::string& path) {
    BlackWidowData b;
    b.planet = c.planet(e, path, "planet");
    b.speed = c.number(e, path, "speed", CRAWL_SPEED);
    b.delay = c.number(e, path, "delay", SECONDS);
    level.blackWidows.push_back(b);
  });
  c.each(root, "crows", false, [&](const Json& e, const std::string& path) {
    CrowData cr;
    cr.planet = c.planet(e, path, "planet");
    cr.rotation = c.number(e, path, "rotation", ANGLE);
    cr.velocity = c.number(e, path, "velocity", ANGULAR_SPEED);
    cr.distance = c.number(e, path, "distance", LENGTH);
    level.crows.push_back(cr);
  });
  long totalBees = 0;
  c.each(root, "bees", false, [&](const Json& e, const std::string& path) {
    BeesData b;
    b.planet = c.planet(e, path, "planet");
    b.quantity = c.integer(e, path, "quantity", BEES);
    totalBees += b.quantity;
    level.bees.push_back(b);
  });
  if (totalBees > LevelLimits::MAX_BEES)
    c.fail("bees",
           std::to_string(totalBees) + " bees in all, at most " + std::to_string(LevelLimits::MAX_BEES));
}

// The tree of a text, or none after recording its fault. A text nested deeper than
// LevelLimits::MAX_DEPTH is reported as such even when it is also broken elsewhere, before or
// after the nesting: once the parse has failed, the whole text is looked through for it.
std::optional<Json> parseText(std::string_view text, Checker& c) {
  Json root;
  JsonFault fault;
  std::optional<std::string> overflow, otherError;  // what() of errors the parser throws
  try {
    fault = platform::parseLimitedJson(
        text, {.maxBytes = LevelLimits::MAX_BYTES, .maxDepth = LevelLimits::MAX_DEPTH}, root);
    if (!fault) return root;
    if (fault.kind == JsonFault::Kind::Number) overflow = fault.message;  // quotes the number
  } catch (const Json::exception& e) {
    otherError = e.what();
  }
  if (fault.kind == JsonFault::Kind::TooLarge) {
    c.fail("", "larger than 1 MiB");
    return std::nullopt;
  }
  std::size_t deep = findTooDeep(text);
  if (deep != std::string_view::npos) {
    auto [line, column] = lineAndColumn(text, deep);
    c.fail("", "nested deeper than " + std::to_string(LevelLimits::MAX_DEPTH) + " levels", line, column);
  } else if (fault.kind == JsonFault::Kind::Syntax) {
    // `byte` counts the bytes read, the offending one included. A token read whole but out of
    // place ("unexpected string literal") is shown where it starts, a bad character where it is.
    std::size_t at = fault.byte > 0 ? fault.byte - 1 : 0;
    std::string message = syntaxMessage(fault.message);
    if (message.find("- unexpected ") != std::string::npos) at = tokenStart(text, at);
    auto [line, column] = lineAndColumn(text, at);
    c.fail("", message, line, column);
  } else if (overflow) {
    // A number beyond a 64-bit real (1e400); the message quotes it, but gives no position.
    std::size_t open = overflow->find('\''), close = overflow->rfind('\'');
    std::string token =
        open != std::string::npos && close > open ? overflow->substr(open + 1, close - open - 1) : "";
    std::size_t at = token.empty() ? std::string_view::npos : findNumber(text, token);
    if (at != std::string_view::npos) {
      auto [line, column] = lineAndColumn(text, at);
      c.fail("", "number " + token + " is too large", line, column);
    } else {
      c.fail("", "a number is too large");
    }
  } else {
    c.fail("", syntaxMessage(otherError.value_or("")));
  }
  return std::nullopt;
}

}  // namespace

LevelResult LevelParser::parse(std::string_view text, const std::string& sourceName) {
  LevelResult result;
  Checker c(sourceName, result.errors);
  if (text.empty()) {
    c.fail("", "file missing or empty");
    return result;
  }
  std::optional<Json> root = parseText(text, c);
  if (!root) return result;

  LevelData level;
  readLevel(c, *root, level);
  c.finish();
  if (result.errors.empty()) result.level = std::move(level);
  return result;
}

int runCheckLevels(const std::vector<std::string>& files, std::ostream& out) {
  std::vector<std::string> paths = files;
  if (paths.empty()) {
    if (Defines::DATA_DIR.empty()) {
      out << "no data folder to find the levels in\n";
      return CHECK_LEVELS_NO_DATA;
    }
    paths = WorldData::shippedLevelPaths();
  }
  int ok = 0, broken = 0, missing = 0;
  for (const std::string& path : paths) {
    std::optional<std::string> text = WorldData::readLevelFile(path);
    if (!text) {
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) {
        out << path << ": cannot be read\n";
        ++broken;
      } else {
        out << path << ": missing\n";
        ++missing;
      }
      continue;
    }
    LevelResult result = LevelParser::parse(*text, path);
    if (result.ok()) {
      out << path << ": ok\n";
      ++ok;
    } else {
      out << result.describe();
      ++broken;
    }
  }
  out << paths.size() << " level files: " << ok << " ok, " << broken << " broken, " << missing
      << " missing\n";
  if (broken > 0) return CHECK_LEVELS_BROKEN;
  return missing > 0 ? CHECK_LEVELS_MISSING : CHECK_LEVELS_OK;
}
