#include "platform/JsonLimits.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

using Json = nlohmann::json;

// Thrown out of the parser's callback to stop at the first value beyond the depth limit.
struct TooDeep {};

}  // namespace

JsonFault parseLimitedJson(std::string_view text, const JsonLimits& limits, Json& tree) {
  JsonFault fault;
  if (text.size() > limits.maxBytes) {
    fault.kind = JsonFault::Kind::TooLarge;
    return fault;
  }
  // `depth` counts the objects and arrays around the event's value: the top value has none, so
  // its level is depth + 1. A key's depth counts its own object, as its value's does.
  auto limit = [&limits](int depth, Json::parse_event_t event, Json&) {
    const bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    const bool holds = event == Json::parse_event_t::key || event == Json::parse_event_t::value;
    if ((opens || (limits.limitsEveryValue && holds)) && depth >= limits.maxDepth) throw TooDeep{};
    return true;
  };
  try {
    tree = Json::parse(text.begin(), text.end(), limit);
  } catch (const TooDeep&) {
    fault.kind = JsonFault::Kind::TooDeep;
  } catch (const Json::parse_error& e) {
    fault.kind = JsonFault::Kind::Syntax;
    fault.byte = e.byte;
    fault.message = e.what();
  } catch (const Json::out_of_range& e) {
    // nlohmann's text is "[json.exception.out_of_range.406] number overflow parsing '1e400'".
    fault.kind = JsonFault::Kind::Number;
    const std::string what = e.what();
    const auto open = what.find('\''), close = what.rfind('\'');
    const std::string number =
        open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : "";
    if (!number.empty()) {
      const auto at = text.find(number);
      if (at != std::string_view::npos) fault.byte = at + number.size();
    }
    fault.message = (number.empty() ? std::string("a number") : "number '" + number + "'") +
                    " is beyond the range of a real";
  }
  return fault;
}

std::string describeJsonType(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

}  // namespace platform
