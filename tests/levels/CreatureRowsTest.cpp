// The level checker on the rows of the walking creatures, bees and smoke bombs: each bad field
// named by file and field path; and the bestiary level, checked on request, never counted among
// the shipped texts.
#include "app/Defines.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Two planets and one row of `key` holding `element`.
std::vector<std::string> errorsWith(const char* key, const json& element) {
  json level = {{"planets",
                 {{{"x", 100}, {"y", 200}, {"diameter", 160}, {"rotateSpeed", -45}},
                  {{"x", 500}, {"y", 100}, {"diameter", 120}, {"rotateSpeed", 30}}}}};
  level[key] = {element};
  LevelResult r = LevelParser::parse(level.dump(4), "test.json");
  std::vector<std::string> out;
  for (const LevelError& e : r.errors) out.push_back(e.toString());
  EXPECT_EQ(r.ok(), out.empty());
  return out;
}

struct RowCase {
  const char* key;
  json element;
  const char* error;  // empty: the row is good
};

TEST(CreatureRows, EveryFieldOfTheWalkingCreaturesBeesAndSmokeBombsIsChecked) {
  const RowCase cases[] = {
      {"wolfs", {{"planet", 1}, {"rotation", -162}}, ""},
      {"wolfs",
       {{"planet", 1}, {"rotation", "up"}},
       "test.json: wolfs[0].rotation: must be a number, not a string"},
      {"wolfs",
       {{"planet", 1}, {"rotation", 3601}},
       "test.json: wolfs[0].rotation: 3601 is out of range (-3600 to 3600)"},
      {"wolfs",
       {{"planet", 2}, {"rotation", 0}},
       "test.json: wolfs[0].planet: 2 is out of range (the level has 2 planets)"},
      {"crows", {{"planet", 0}, {"rotation", 0}, {"velocity", -70}, {"distance", 0}}, ""},
      {"crows",
       {{"planet", 0}, {"rotation", 0}, {"velocity", -70}, {"distance", -1}},
       "test.json: crows[0].distance: -1 is out of range (0 to 1000000)"},
      {"crows",
       {{"planet", 0}, {"rotation", 0}, {"velocity", 3700}, {"distance", 30}},
       "test.json: crows[0].velocity: 3700 is out of range (-3600 to 3600)"},
      {"crows",
       {{"planet", 0}, {"rotation", nullptr}, {"velocity", 10}, {"distance", 30}},
       "test.json: crows[0].rotation: must be a number, not null"},
      {"bees", {{"planet", 1}, {"quantity", 0}}, ""},
      {"bees",
       {{"planet", 1}, {"quantity", -1}},
       "test.json: bees[0].quantity: -1 is out of range (0 to 100)"},
      {"bees",
       {{"planet", "1"}, {"quantity", 3}},
       "test.json: bees[0].planet: must be a number, not a string"},
      {"blackWidows", {{"planet", 1}, {"speed", 0}, {"delay", 1.75}}, ""},
      {"blackWidows",
       {{"planet", 1}, {"speed", 1}, {"delay", -0.5}},
       "test.json: blackWidows[0].delay: -0.5 is out of range (0 to 3600)"},
      {"blackWidows",
       {{"planet", 1}, {"speed", true}, {"delay", 1}},
       "test.json: blackWidows[0].speed: must be a number, not a boolean"},
      {"blackWidows",
       {{"planet", 1}, {"speed", 101}, {"delay", 1}},
       "test.json: blackWidows[0].speed: 101 is out of range (0 to 100)"},
      {"smokeBombs", {{"x", -20}, {"y", 0.5}}, ""},
      {"smokeBombs", {{"x", 1}, {"y", false}}, "test.json: smokeBombs[0].y: must be a number, not a boolean"},
      {"smokeBombs", {{"y", 1}}, "test.json: smokeBombs[0].x: missing"},
      {"smokeBombs",
       {{"x", 1e7}, {"y", 1}},
       "test.json: smokeBombs[0].x: 10000000 is out of range (-1000000 to 1000000)"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.key + std::string(" ") + c.element.dump());
    const std::vector<std::string> errors = errorsWith(c.key, c.element);
    if (std::string(c.error).empty())
      EXPECT_TRUE(errors.empty()) << errors.front();
    else
      EXPECT_EQ(errors, std::vector<std::string>{c.error});
  }
}

TEST(CreatureRows, TheBestiaryIsCheckedOnRequestAndIsNoShippedLevel) {
  const std::string saved = Defines::DATA_DIR;
  Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
  const std::string bestiary = Defines::DATA_DIR + "/levels/dev/bestiary.json";
  std::ostringstream out;
  EXPECT_EQ(runCheckLevels({bestiary}, out), CHECK_LEVELS_OK);
  EXPECT_EQ(out.str(), bestiary + ": ok\n1 level files: 1 ok, 0 broken, 0 missing\n");
  // One of every kind a level can hold.
  LevelResult level = LevelParser::parse(*WorldData::readLevelFile(bestiary), bestiary);
  ASSERT_TRUE(level.ok()) << level.describe();
  const LevelData& l = *level.level;
  for (size_t n : {l.coins.size(), l.apples.size(), l.wolfs.size(), l.spiders.size(), l.wasps.size(),
                   l.bats.size(), l.blackWidows.size(), l.smokeBombs.size(), l.crows.size(), l.bees.size()})
    EXPECT_GE(n, 1u);
  const auto planets = l.planets;
  EXPECT_TRUE(std::any_of(planets.begin(), planets.end(), [](const PlanetData& p) { return p.isShadow; }));
  EXPECT_TRUE(std::any_of(planets.begin(), planets.end(), [](const PlanetData& p) { return p.isSpiked; }));
  EXPECT_TRUE(
      std::any_of(planets.begin(), planets.end(), [](const PlanetData& p) { return p.rabbit.has_value(); }));

  const std::vector<std::string> shipped = WorldData::shippedLevelPaths();
  EXPECT_EQ(shipped.size(), 61u);
  EXPECT_EQ(std::find(shipped.begin(), shipped.end(), bestiary), shipped.end());
  Defines::DATA_DIR = saved;
}

}  // namespace
