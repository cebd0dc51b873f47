// The level validator: every fault of a broken level named by file and field (or line and
// column), the defaults and the keys the game ignores, and a full level read field by field.
#include "LevelTestSupport.h"

#include "levels/LevelCheck.h"
#include "levels/LevelData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using leveltest::fixture;
using nlohmann::json;

const json PLANET_A = {{"x", 100}, {"y", 200}, {"diameter", 160}, {"rotateSpeed", -45}};
const json PLANET_B = {{"x", 500}, {"y", 100}, {"diameter", 120}, {"rotateSpeed", 30}};

// A valid two-planet level with `extra` merged into its top level.
std::string levelWith(const json& extra = json::object()) {
  json level = {{"planets", {PLANET_A, PLANET_B}}};
  level.update(extra);
  return level.dump(4);
}

// The first planet with `fields` merged in (null removes a key).
std::string planetWith(const json& fields) {
  json p = PLANET_A;
  p.merge_patch(fields);
  return json{{"planets", {p, PLANET_B}}}.dump();
}

LevelData parseOk(const std::string& text) {
  LevelResult r = LevelParser::parse(text, "test.json");
  EXPECT_TRUE(r.ok()) << r.describe();
  EXPECT_TRUE(r.errors.empty());
  return r.level.value_or(LevelData{});
}

std::vector<std::string> errorsOf(const std::string& text) {
  LevelResult r = LevelParser::parse(text, "test.json");
  EXPECT_FALSE(r.ok());
  std::vector<std::string> out;
  for (const LevelError& e : r.errors) out.push_back(e.toString());
  return out;
}

struct BrokenCase {
  const char* name;
  std::string text;
  std::vector<std::string> errors;  // toString of each, in order
};

TEST(LevelParser, BrokenLevelsNameTheFileAndTheFault) {
  const std::vector<BrokenCase> cases = {
      {"empty text", "", {"test.json: file missing or empty"}},
      {"top level not an object", "[1, 2]", {"test.json: must be an object, not an array"}},
      {"no planets", "{\"coins\": []}", {"test.json: planets: missing"}},
      {"planets not an array",
       "{\"planets\": {\"x\": 1}}",
       {"test.json: planets: must be an array, not an object"}},
      {"no planet at all", "{\"planets\": []}", {"test.json: planets: 0 planets, a level needs at least 2"}},
      {"one planet",
       json{{"planets", {PLANET_A}}}.dump(),
       {"test.json: planets: 1 planet, a level needs at least 2"}},
      {"planet not an object",
       json{{"planets", {PLANET_A, 3}}}.dump(),
       {"test.json: planets[1]: must be an object, not a number"}},
      {"optional array of the wrong kind",
       levelWith({{"coins", {{"x", 1}}}}),
       {"test.json: coins: must be an array, not an object"}},
      {"optional array null",
       levelWith({{"smokeBombs", nullptr}}),
       {"test.json: smokeBombs: must be an array, not null"}},
      {"element of an optional array not an object",
       levelWith({{"bats", {json::array()}}}),
       {"test.json: bats[0]: must be an object, not an array"}},
      {"diameter as text",
       planetWith({{"diameter", "160"}}),
       {"test.json: planets[0].diameter: must be a number, not a string"}},
      {"flag as number",
       planetWith({{"isSpiked", 1}}),
       {"test.json: planets[0].isSpiked: must be true or false, not a number"}},
      {"shadow flag as text",
       planetWith({{"isShadow", "yes"}}),
       {"test.json: planets[0].isShadow: must be true or false, not a string"}},
      {"rabbit as boolean",
       planetWith({{"rabbit", true}}),
       {"test.json: planets[0].rabbit: must be a number, not a boolean"}},
      {"spike count not whole",
       planetWith({{"isSpiked", true}, {"spikesAmount", 2.5}}),
       {"test.json: planets[0].spikesAmount: must be a whole number, not 2.5"}},
      {"planet index as boolean",
       levelWith({{"wolfs", {{{"planet", true}, {"rotation", 0}}}}}),
       {"test.json: wolfs[0].planet: must be a number, not a boolean"}},
      {"planet index not whole",
       levelWith({{"blackWidows", {{{"planet", 1.5}, {"speed", 1}, {"delay", 0}}}}}),
       {"test.json: blackWidows[0].planet: must be a whole number, not 1.5"}},
      {"bee count not whole",
       levelWith({{"bees", {{{"planet", 1}, {"quantity", 0.5}}}}}),
       {"test.json: bees[0].quantity: must be a whole number, not 0.5"}},
      {"wolf on a planet past the last",
       levelWith({{"wolfs", {{{"planet", 9}, {"rotation", 0}}}}}),
       {"test.json: wolfs[0].planet: 9 is out of range (the level has 2 planets)"}},
      {"crow on the planet just past the last",
       levelWith({{"crows", {{{"planet", 2}, {"rotation", 0}, {"velocity", 1}, {"distance", 30}}}}}),
       {"test.json: crows[0].planet: 2 is out of range (the level has 2 planets)"}},
      {"negative planet index",
       levelWith({{"bees", {{{"planet", -1}, {"quantity", 3}}}}}),
       {"test.json: bees[0].planet: -1 is out of range (the level has 2 planets)"}},
      {"huge planet index",
       levelWith({{"blackWidows", {{{"planet", 1e300}, {"speed", 1}, {"delay", 0}}}}}),
       {"test.json: blackWidows[0].planet: 1e+300 is out of range (the level has 2 planets)"}},
      {"zero diameter",
       planetWith({{"diameter", 0}}),
       {"test.json: planets[0].diameter: 0 is out of range (more than 0, at most 2000)"}},
      {"negative diameter",
       planetWith({{"diameter", -160}}),
       {"test.json: planets[0].diameter: -160 is out of range (more than 0, at most 2000)"}},
      {"absurd diameter",
       planetWith({{"diameter", 2000.5}}),
       {"test.json: planets[0].diameter: 2000.5 is out of range (more than 0, at most 2000)"}},
      {"far-off planet",
       planetWith({{"x", 2e6}}),
       {"test.json: planets[0].x: 2000000 is out of range (-1000000 to 1000000)"}},
      {"planet spinning absurdly",
       planetWith({{"rotateSpeed", 1e9}}),
       {"test.json: planets[0].rotateSpeed: 1000000000 is out of range (-3600 to 3600)"}},
      {"no spikes",
       planetWith({{"isSpiked", true}, {"spikesAmount", 0}}),
       {"test.json: planets[0].spikesAmount: 0 is out of range (1 to 100)"}},
      {"too many spikes",
       planetWith({{"isSpiked", true}, {"spikesAmount", 101}}),
       {"test.json: planets[0].spikesAmount: 101 is out of range (1 to 100)"}},
      {"negative spike delay",
       planetWith({{"isSpiked", true}, {"spikesAmount", 5}, {"spikesDelay", -1}}),
       {"test.json: planets[0].spikesDelay: -1 is out of range (0 to 3600)"}},
      {"spider without time to drop",
       levelWith({{"spiders", {{{"x", 0}, {"y", 0}, {"distance", 100}, {"delay", 0}, {"duration", 0}}}}}),
       {"test.json: spiders[0].duration: 0 is out of range (more than 0, at most 3600)"}},
      {"too many bees at once",
       levelWith({{"bees", {{{"planet", 0}, {"quantity", 101}}}}}),
       {"test.json: bees[0].quantity: 101 is out of range (0 to 100)"}},
      {"spider climbing above its thread",
       levelWith({{"spiders", {{{"x", 0}, {"y", 0}, {"distance", -100}, {"delay", 0}, {"duration", 2}}}}}),
       {"test.json: spiders[0].distance: -100 is out of range (0 to 1000000)"}},
      {"crow inside its planet",
       levelWith({{"crows", {{{"planet", 1}, {"rotation", 0}, {"velocity", 1}, {"distance", -30}}}}}),
       {"test.json: crows[0].distance: -30 is out of range (0 to 1000000)"}},
      {"negative wasp range",
       levelWith({{"wasps", {{{"x", 0}, {"y", 0}, {"activationRange", -5}}}}}),
       {"test.json: wasps[0].activationRange: -5 is out of range (more than 0, at most 1000000)"}},
      {"widow crawling backwards",
       levelWith({{"blackWidows", {{{"planet", 1}, {"speed", -1}, {"delay", 0}}}}}),
       {"test.json: blackWidows[0].speed: -1 is out of range (0 to 100)"}},
      {"several faults at once",
       planetWith({{"x", nullptr}, {"diameter", "big"}, {"isShadow", 0}}),
       {"test.json: planets[0].x: missing", "test.json: planets[0].diameter: must be a number, not a string",
        "test.json: planets[0].isShadow: must be true or false, not a number"}},
  };
  for (const BrokenCase& c : cases) EXPECT_EQ(errorsOf(c.text), c.errors) << c.name;
}

// Bats, spiders and wasps: each field of their rows, with its path, in the level checker.
TEST(LevelParser, FlyingCreatureRowsAreCheckedFieldByField) {
  const json spider = {{"x", 700}, {"y", -300}, {"distance", 150}, {"delay", 2}, {"duration", 3}};
  auto spiderWith = [&](const json& fields) {
    json s = spider;
    s.merge_patch(fields);
    return levelWith({{"spiders", {spider, s}}});
  };
  const std::vector<BrokenCase> cases = {
      {"bat x as text", levelWith({{"bats", {{{"x", "1"}, {"y", 2}}}}}),
       {"test.json: bats[0].x: must be a number, not a string"}},
      {"bat without y", levelWith({{"bats", {{{"x", 1}}}}}), {"test.json: bats[0].y: missing"}},
      {"bat far off", levelWith({{"bats", {{{"x", 1}, {"y", -1e7}}}}}),
       {"test.json: bats[0].y: -10000000 is out of range (-1000000 to 1000000)"}},
      {"spider climbing above its top", spiderWith({{"distance", -150}}),
       {"test.json: spiders[1].distance: -150 is out of range (0 to 1000000)"}},
      {"spider distance as boolean", spiderWith({{"distance", true}}),
       {"test.json: spiders[1].distance: must be a number, not a boolean"}},
      {"spider waiting a negative time", spiderWith({{"delay", -1}}),
       {"test.json: spiders[1].delay: -1 is out of range (0 to 3600)"}},
      {"spider without a delay", spiderWith({{"delay", nullptr}}), {"test.json: spiders[1].delay: missing"}},
      {"spider dropping for ever", spiderWith({{"duration", 1e5}}),
       {"test.json: spiders[1].duration: 100000 is out of range (more than 0, at most 3600)"}},
      {"spider x as null", spiderWith({{"x", nullptr}}), {"test.json: spiders[1].x: missing"}},
      {"wasp that can never wake", levelWith({{"wasps", {{{"x", 0}, {"y", 0}, {"activationRange", 0}}}}}),
       {"test.json: wasps[0].activationRange: 0 is out of range (more than 0, at most 1000000)"}},
      {"wasp range as text", levelWith({{"wasps", {{{"x", 0}, {"y", 0}, {"activationRange", "75"}}}}}),
       {"test.json: wasps[0].activationRange: must be a number, not a string"}},
      {"wasp without x", levelWith({{"wasps", {{{"y", 0}}}}}), {"test.json: wasps[0].x: missing"}},
  };
  for (const BrokenCase& c : cases) EXPECT_EQ(errorsOf(c.text), c.errors) << c.name;
  // The edges that stay playable.
  const LevelData edge = parseOk(levelWith({{"spiders", {{{"x", 0}, {"y", 0}, {"distance", 0}, {"delay", 0},
                                                           {"duration", 0.01}}}},
                                            {"wasps", {{{"x", 0}, {"y", 0}, {"activationRange", 0.5}}}}}));
  EXPECT_EQ(edge.spiders.at(0).distance, 0);
  EXPECT_EQ(edge.wasps.at(0).activationRange, 0.5);
}

TEST(LevelParser, TextFaultsCarryLineAndColumn) {
  struct Case {
    const char* name;
    std::string text;
    int line, column;
    std::string message;  // the start of it
  };
  std::string deep17 = "{\n  \"notes\": " + std::string(15, '[') + "[" + std::string(16, ']') + "\n}";
  const std::vector<Case> cases = {
      {"trailing comma", "{\n  \"planets\": [\n    {\"x\": 1,}\n  ]\n}", 3, 13,
       "syntax error while parsing object key - unexpected '}'"},
      {"a misplaced token is shown where it starts", "{\"a\" 12}", 1, 6,
       "syntax error while parsing object separator - unexpected number literal"},
      {"a misplaced string, quotes escaped inside", "{\"a\": 1 \"b\\\"c\"}", 1, 9,
       "syntax error while parsing object - unexpected string literal"},
      {"columns count characters, not bytes", "{\"ä€\": x}", 1, 8,
       "syntax error while parsing value - invalid literal"},
      {"cut short", "{\"planets\": [", 1, 14, "syntax error while parsing value - unexpected end of input"},
      {"bad byte in a string", "{\n\"a\": \"\xff\"}", 2, 7,
       "syntax error while parsing value - invalid string: ill-formed UTF-8"},
      {"NaN is no JSON", "{\"planets\": [{\"x\": NaN}]}", 1, 20,
       "syntax error while parsing value - invalid literal"},
      {"number beyond a real", "{\n  \"planets\": [{\"x\": 1e400}]\n}", 2, 21, "number 1e400 is too large"},
      {"negative number beyond a real", "{\"a\": \"-1e999\", \"b\": -1e999}", 1, 22,
       "number -1e999 is too large"},
      {"nested 17 deep", deep17, 2, 27, "nested deeper than 16 levels"},
      {"brackets inside strings do not count", "{\"a\": \"[[[[[[[[[[[[[[[[[[[[\", \"b\": tru}", 1, 39,
       "syntax error while parsing value - invalid literal"},
  };
  for (const Case& c : cases) {
    LevelResult r = LevelParser::parse(c.text, "dir/level.json");
    ASSERT_EQ(r.errors.size(), 1u) << c.name << "\n" << r.describe();
    const LevelError& e = r.errors[0];
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(e.file, "dir/level.json") << c.name;
    EXPECT_EQ(e.path, "") << c.name;
    EXPECT_EQ(std::pair(e.line, e.column), std::pair(c.line, c.column)) << c.name << ": " << e.message;
    EXPECT_EQ(e.message.substr(0, c.message.size()), c.message) << c.name;
    EXPECT_EQ(e.message.find("last read"), std::string::npos) << c.name;
    EXPECT_EQ(e.toString(),
              "dir/level.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + e.message);
  }
}

TEST(LevelParser, SyntaxErrorInAPrettyPrintedFile) {
  LevelResult r = LevelParser::parse(fixture("syntaxError.json"), "syntaxError.json");
  ASSERT_EQ(r.errors.size(), 1u) << r.describe();
  EXPECT_EQ(r.errors[0].line, 6);
  EXPECT_EQ(r.errors[0].column, 13);
}

TEST(LevelParser, NestingAndSizeLimitsAreExact) {
  // 16 levels is allowed: the level itself and 15 arrays.
  std::string deep16 = levelWith({{"notes", json::parse(std::string(15, '[') + std::string(15, ']'))}});
  parseOk(deep16);

  std::string text = levelWith();
  std::string atLimit = text + std::string(LevelLimits::MAX_BYTES - text.size(), ' ');
  parseOk(atLimit);
  EXPECT_EQ(errorsOf(atLimit + " "), std::vector<std::string>{"test.json: larger than 1 MiB"});
}

TEST(LevelParser, EveryRequiredKeyOfEveryKindIsChecked) {
  struct Kind {
    const char* key;
    json element;  // valid, every key required
  };
  const std::vector<Kind> kinds = {
      {"planets", PLANET_A},
      {"coins", {{"x", 1}, {"y", 2}}},
      {"apples", {{"x", 1}, {"y", 2}}},
      {"bats", {{"x", 1}, {"y", 2}}},
      {"smokeBombs", {{"x", 1}, {"y", 2}}},
      {"wasps", {{"x", 1}, {"y", 2}}},
      {"wolfs", {{"planet", 1}, {"rotation", 90}}},
      {"spiders", {{"x", 1}, {"y", 2}, {"distance", 100}, {"delay", 1}, {"duration", 2}}},
      {"blackWidows", {{"planet", 1}, {"speed", 1}, {"delay", 0.5}}},
      {"crows", {{"planet", 1}, {"rotation", 0}, {"velocity", 40}, {"distance", 30}}},
      {"bees", {{"planet", 0}, {"quantity", 3}}},
  };
  for (const Kind& k : kinds) {
    // Two elements, the second missing a key, so the path shows the element's position.
    for (const auto& [field, value] : k.element.items()) {
      json broken = k.element;
      broken.erase(field);
      json level = {{"planets", {PLANET_A, PLANET_B}}};
      level[k.key] = {k.element, broken};
      if (std::string(k.key) == "planets") level[k.key].push_back(PLANET_B);
      EXPECT_EQ(errorsOf(level.dump()),
                std::vector<std::string>{"test.json: " + std::string(k.key) + "[1]." + field + ": missing"})
          << k.key << "." << field;
    }
    json level = {{"planets", {PLANET_A, PLANET_B}}};
    level[k.key] = {k.element, k.element};
    parseOk(level.dump());
  }
}

TEST(LevelParser, BoundsOfTheLevelAsAWhole) {
  json coins = json::array();
  for (int i = 0; i < 1001; ++i) coins.push_back({{"x", i}, {"y", 0}});
  EXPECT_EQ(errorsOf(levelWith({{"coins", coins}})),
            std::vector<std::string>{"test.json: coins: 1001 elements, at most 1000"});
  coins.erase(coins.size() - 1);
  EXPECT_EQ(parseOk(levelWith({{"coins", coins}})).coins.size(), 1000u);

  json bees = json::array();
  for (int i = 0; i < 10; ++i) bees.push_back({{"planet", 0}, {"quantity", 100}});
  EXPECT_EQ(parseOk(levelWith({{"bees", bees}})).bees.size(), 10u);
  bees.push_back({{"planet", 1}, {"quantity", 1}});
  EXPECT_EQ(errorsOf(levelWith({{"bees", bees}})),
            std::vector<std::string>{"test.json: bees: 1001 bees in all, at most 1000"});

  // A text with a fault in every element reports the first MAX_ERRORS and says there are more.
  json bats = json::array();
  for (int i = 0; i < 150; ++i) bats.push_back({{"y", 0}});
  std::vector<std::string> errors = errorsOf(levelWith({{"bats", bats}}));
  ASSERT_EQ(errors.size(), LevelParser::MAX_ERRORS + 1);
  EXPECT_EQ(errors[0], "test.json: bats[0].x: missing");
  EXPECT_EQ(errors[99], "test.json: bats[99].x: missing");
  EXPECT_EQ(errors[100], "test.json: more errors not listed");
}

TEST(LevelParser, IndicesAreNotJudgedWhenThePlanetsAreUnknown) {
  // With `planets` missing there is no count to check against: only the planets are reported.
  json level = {{"wolfs", {{{"planet", 5}, {"rotation", 0}}}}};
  EXPECT_EQ(errorsOf(level.dump()), std::vector<std::string>{"test.json: planets: missing"});
  // With a single planet, index 1 is out of range as well.
  level["planets"] = {PLANET_A};
  level["wolfs"][0]["planet"] = 1;
  EXPECT_EQ(
      errorsOf(level.dump()),
      (std::vector<std::string>{"test.json: planets: 1 planet, a level needs at least 2",
                                "test.json: wolfs[0].planet: 1 is out of range (the level has 1 planet)"}));
}

TEST(LevelParser, DefaultsOfOptionalKeys) {
  struct Case {
    const char* name;
    json fields;
    bool spiked;
    int amount;
    double delay;
  };
  const std::vector<Case> cases = {
      {"not spiked", json::object(), false, 10, 3},
      {"spiked, nothing else", {{"isSpiked", true}}, true, 10, 3},
      {"delay ignored without amount", {{"isSpiked", true}, {"spikesDelay", 0.5}}, true, 10, 3},
      {"amount alone", {{"isSpiked", true}, {"spikesAmount", 5}}, true, 5, 3},
      {"all three", {{"isSpiked", true}, {"spikesAmount", 15}, {"spikesDelay", 0.5}}, true, 15, 0.5},
      {"spiked false still reads the counts",
       {{"isSpiked", false}, {"spikesAmount", 7}, {"spikesDelay", 6}},
       false,
       7,
       6},
      // Keys the game never reads are not judged.
      {"unread count without the flag", {{"spikesAmount", "lots"}, {"spikesDelay", -4}}, false, 10, 3},
      {"unread delay without a count", {{"isSpiked", true}, {"spikesDelay", "soon"}}, true, 10, 3},
  };
  for (const Case& c : cases) {
    LevelData level = parseOk(planetWith(c.fields));
    ASSERT_EQ(level.planets.size(), 2u) << c.name;
    const PlanetData& p = level.planets[0];
    EXPECT_EQ(p.isSpiked, c.spiked) << c.name;
    EXPECT_EQ(p.spikesAmount, c.amount) << c.name;
    EXPECT_EQ(p.spikesDelay, c.delay) << c.name;
    EXPECT_FALSE(p.isShadow) << c.name;
    EXPECT_FALSE(p.rabbit.has_value()) << c.name;
  }

  LevelData level =
      parseOk(levelWith({{"wasps", {{{"x", 1}, {"y", 2}}, {{"x", 3}, {"y", 4}, {"activationRange", 25}}}}}));
  ASSERT_EQ(level.wasps.size(), 2u);
  EXPECT_EQ(level.wasps[0].activationRange, 75);
  EXPECT_EQ(level.wasps[1].activationRange, 25);
  EXPECT_TRUE(level.coins.empty());
  EXPECT_TRUE(level.apples.empty());
  EXPECT_TRUE(level.wolfs.empty());
  EXPECT_TRUE(level.spiders.empty());
  EXPECT_TRUE(level.bats.empty());
  EXPECT_TRUE(level.blackWidows.empty());
  EXPECT_TRUE(level.smokeBombs.empty());
  EXPECT_TRUE(level.crows.empty());
  EXPECT_TRUE(level.bees.empty());
}

TEST(LevelParser, AFullLevelIsReadFieldByField) {
  LevelData level = parseOk(fixture("good.json"));

  ASSERT_EQ(level.planets.size(), 3u);
  EXPECT_EQ(level.planets[0], (PlanetData{264, 200, 160, -45, std::nullopt, false, 10, 3, false}));
  EXPECT_EQ(level.planets[1], (PlanetData{620.5, -147, 90, 30, -179.0, true, 5, 0.75, false}));
  EXPECT_EQ(level.planets[2], (PlanetData{980, 678, 260, -150, std::nullopt, true, 10, 3, true}));
  EXPECT_EQ(level.coins, (std::vector<PointData>{{300.25, 80.5}, {410, 60}}));
  EXPECT_EQ(level.apples, (std::vector<PointData>{{450, 20}}));
  EXPECT_EQ(level.wolfs, (std::vector<WolfData>{{1, 178}}));
  EXPECT_EQ(level.spiders, (std::vector<SpiderData>{{700, -300, 150, 2, 3}}));
  EXPECT_EQ(level.wasps, (std::vector<WaspData>{{800, 100, 216}, {820, 120, 75}}));
  EXPECT_EQ(level.bats, (std::vector<PointData>{{500, 300}}));
  EXPECT_EQ(level.blackWidows, (std::vector<BlackWidowData>{{2, 1.5, 1.75}}));
  EXPECT_EQ(level.smokeBombs, (std::vector<PointData>{{900, 400}}));
  EXPECT_EQ(level.crows, (std::vector<CrowData>{{2, -90, -60, 30}}));
  EXPECT_EQ(level.bees, (std::vector<BeesData>{{1, 4}}));
}

TEST(LevelParser, KeyOrderDecimalsAndIgnoredKeysChangeNothing) {
  // The compact fixture is good.json with every key order reversed, whole numbers written as
  // 160.0, and no jumpingPoints or index keys.
  LevelData pretty = parseOk(fixture("good.json"));
  EXPECT_EQ(parseOk(fixture("goodCompact.json")), pretty);

  // Ignored and unknown keys may hold anything, even what would be a fault elsewhere.
  json level = json::parse(fixture("good.json"));
  level["jumpingPoints"] = "not even an array";
  level["planets"][0]["index"] = {{"nested", true}};
  level["planets"][1]["index"] = 99;
  level["designer"] = {{"notes", {1, 2, 3}}};
  level["coins"][0]["comment"] = nullptr;
  EXPECT_EQ(parseOk(level.dump()), pretty);
}

}  // namespace
