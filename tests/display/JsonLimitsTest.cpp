/*
 * Drives parseLimitedJson with short texts under chosen limits and reads the fault it returns: its
 * kind, the byte where parsing stopped and the message. Where a refused text must leave the
 * caller's tree alone, the tree starts as the string "untouched" and is compared afterwards. The
 * last test covers the wording of describeJsonType.
 */
#include "platform/JsonLimits.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using platform::JsonFault;
using platform::JsonLimits;
using platform::parseLimitedJson;

JsonFault::Kind kindOf(const std::string& text, const JsonLimits& limits) {
  json tree;
  return parseLimitedJson(text, limits, tree).kind;
}

TEST(JsonLimits, TheSizeLimitIsExactAndALargerTextIsNotParsed) {
  // "[1,2,33]" is exactly 8 bytes and passes; one more digit makes 9 and fails.
  const JsonLimits limits{.maxBytes = 8, .maxDepth = 4};
  json tree = "untouched";
  EXPECT_FALSE(parseLimitedJson("[1,2,33]", limits, tree));
  EXPECT_EQ(tree, json::parse("[1,2,33]"));

  tree = "untouched";
  EXPECT_EQ(parseLimitedJson("[1,2,333]", limits, tree).kind, JsonFault::Kind::TooLarge);
  // Also 9 bytes, but malformed: TooLarge instead of Syntax shows that the size is judged before
  // the text is parsed.
  EXPECT_EQ(parseLimitedJson("[1, 2, xy", limits, tree).kind, JsonFault::Kind::TooLarge);
  EXPECT_EQ(tree, "untouched");
}

TEST(JsonLimits, DepthCountsObjectsAndArraysOrEveryValue) {
  struct Case {
    const char* text;
    // When set, plain values take up a level too: in "[[[1]]]" the arrays are levels 1 to 3 and
    // the 1 is level 4, too deep only in this mode.
    bool everyValue;
    JsonFault::Kind kind;
  };
  using K = JsonFault::Kind;
  const std::vector<Case> cases = {
      // Three levels allowed; the top value is level 1.
      {"[[[1]]]", false, K::None},
      {"[[[[]]]]", false, K::TooDeep},
      {R"({"a": {"b": {"c": 1}}})", false, K::None},
      {R"({"a": {"b": {"c": {}}}})", false, K::TooDeep},
      {R"([[{"k": "v"}], 2])", false, K::None},
      {"[\"[[[[[[[[\"]", false, K::None},
      {"7", false, K::None},
      // Every value within three levels: the last level holds nothing.
      {"[[[]]]", true, K::None},
      {"[[{}]]", true, K::None},
      {"[[[1]]]", true, K::TooDeep},
      {R"({"a": {"b": {}}})", true, K::None},
      {R"({"a": {"b": {"c": 1}}})", true, K::TooDeep},
      {R"({"a": {"b": {"c": x}}})", true, K::TooDeep},
      // Whichever fault the parser meets first.
      {"[[[[ x", false, K::TooDeep},
      {"[x, [[[[]]]]]", false, K::Syntax},
  };
  // 100 bytes is more than the longest text here, so the size limit never decides a case.
  for (const Case& c : cases)
    EXPECT_EQ(kindOf(c.text, {.maxBytes = 100, .maxDepth = 3, .limitsEveryValue = c.everyValue}), c.kind)
        << c.text << (c.everyValue ? " (every value)" : "");
}

TEST(JsonLimits, FarDeeperTextStopsAtTheLimit) {
  // The byte limit is set to the text's own length, so only depth can stop it, at the 33rd
  // bracket.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_EQ(kindOf(deep, {.maxBytes = deep.size(), .maxDepth = 32}), JsonFault::Kind::TooDeep);
}

TEST(JsonLimits, ASyntaxErrorSaysWhereTheParserStopped) {
  json tree;
  JsonFault f = parseLimitedJson("[1, x]", {.maxBytes = 100, .maxDepth = 4}, tree);
  EXPECT_EQ(f.kind, JsonFault::Kind::Syntax);
  // Bytes are counted from 1: the x is the fifth character.
  EXPECT_EQ(f.byte, 5u);
  EXPECT_NE(f.message.find("syntax error while parsing value - invalid literal"), std::string::npos)
      << f.message;

  f = parseLimitedJson("", {.maxBytes = 100, .maxDepth = 4}, tree);
  EXPECT_EQ(f.kind, JsonFault::Kind::Syntax);
  // An empty text is a fault too, placed at the first byte, where a value should have begun.
  EXPECT_EQ(f.byte, 1u);
}

TEST(JsonLimits, ANumberBeyondARealIsAFaultNotAThrow) {
  for (const char* text : {"[1e400]", "{\"a\": -1e400}", "[1, 2e9999999]"}) {
    json tree = "untouched";
    JsonFault f;
    // By default nlohmann's parse throws out_of_range for such numbers; here the fault must come
    // back as a return value.
    ASSERT_NO_THROW(f = parseLimitedJson(text, {.maxBytes = 100, .maxDepth = 4}, tree)) << text;
    EXPECT_EQ(f.kind, JsonFault::Kind::Number) << text;
    EXPECT_NE(f.message.find("beyond the range of a real"), std::string::npos) << f.message;
    EXPECT_EQ(tree, "untouched");
  }
  json tree;
  JsonFault f = parseLimitedJson("[1e400]", {.maxBytes = 100, .maxDepth = 4}, tree);
  // In "[1e400]" the last digit is byte 6; the closing bracket is not counted.
  EXPECT_EQ(f.byte, 6u) << "the end of the number";
  EXPECT_NE(f.message.find("1e400"), std::string::npos) << f.message;
}

TEST(JsonLimits, TypeNames) {
  EXPECT_EQ(platform::describeJsonType(nullptr), "null");
  EXPECT_EQ(platform::describeJsonType(true), "a boolean");
  EXPECT_EQ(platform::describeJsonType("x"), "a string");
  EXPECT_EQ(platform::describeJsonType(json::array()), "an array");
  EXPECT_EQ(platform::describeJsonType(json::object()), "an object");
  // The library tells integers from floating-point values, but both share one name here.
  EXPECT_EQ(platform::describeJsonType(3), "a number");
  EXPECT_EQ(platform::describeJsonType(-3), "a number");
  EXPECT_EQ(platform::describeJsonType(2.5), "a number");
}

}  // namespace
