// The catalogue of level texts: table layout and file names, the current level's position,
// missing and oversized files.
#include "LevelTestSupport.h"

#include "app/Defines.h"
#include "levels/LevelCheck.h"
#include "levels/LevelData.h"
#include "levels/WorldData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using leveltest::DataDirTest;

// Checks the level catalogue against a scratch data folder. Each test writes the level files it
// needs first and then reads them back through WorldData, because the table is filled on first use
// after the fixture's reload() and keeps its texts until the next one. File names count worlds and
// levels from 1, while the lookups count from 0. The tests of the current position set the globals
// in Defines directly or through setCurrentLevel(), and the fixture restores them.
class WorldDataTest : public DataDirTest {
 protected:
  // Every table file, holding its own name as its text.
  void writeAllLevels() {
    for (int w = 1; w <= 5; ++w)
      for (int l = 1; l <= 12; ++l) {
        // With its own name as its text, a file that lands in the wrong slot shows up by name in
        // the failure.
        std::string name = "world" + std::to_string(w) + "level" + std::to_string(l);
        writeLevel(name, name);
      }
    writeLevel("levelTest", "levelTest");
  }
};

TEST_F(WorldDataTest, TableHoldsFiveWorldsOfTwelveInFileOrder) {
  writeAllLevels();
  const WorldData::WorldVector& table = WorldData::getWorldVector();
  // Fatal, like the row check below, since the loops index the table without bounds checks.
  ASSERT_EQ(table.size(), 5u);
  for (int w = 0; w < 5; ++w) {
    ASSERT_EQ(table[w].size(), 12u);
    for (int l = 0; l < 12; ++l) {
      std::string name = "world" + std::to_string(w + 1) + "level" + std::to_string(l + 1);
      EXPECT_EQ(table[w][l], name);
      EXPECT_EQ(WorldData::levelName(w, l), name);
      EXPECT_EQ(WorldData::levelPath(w, l), (dir / "levels" / (name + ".json")).string());
      // Equal addresses, not just equal texts: levelText() hands out a reference into the table,
      // not a copy.
      EXPECT_EQ(&WorldData::levelText(w, l), &table[w][l]);
    }
  }
  EXPECT_EQ(table[0][0], "world1level1");
  EXPECT_EQ(table[4][11], "world5level12");
  EXPECT_EQ(WorldData::levelTest(), "levelTest");
  EXPECT_EQ(WorldData::levelTestPath(), (dir / "levels" / "levelTest.json").string());
  for (const auto& world : table)
    for (const std::string& text : world) EXPECT_NE(text, "levelTest");

  std::vector<std::string> shipped = WorldData::shippedLevelPaths();
  // 5 * 12 table levels plus the test level. Slot 59 is 4 * 12 + 11, so the test level comes last.
  ASSERT_EQ(shipped.size(), 61u);
  EXPECT_EQ(shipped[0], WorldData::levelPath(0, 0));
  EXPECT_EQ(shipped[59], WorldData::levelPath(4, 11));
  EXPECT_EQ(shipped[60], WorldData::levelTestPath());
}

TEST_F(WorldDataTest, TheOneSetterDerivesTheWorldFromTheLevelAsEachCallerMeansIt) {
  writeAllLevels();
  using Move = Defines::LevelMove;
  struct Case {
    int before, level;  // CURRENTLEVEL before (CURRENTWORLD its world), the setter's level
    Move move;
    int world, current;  // after
    const char* text;    // the level a play state then loads; empty: none may load
  };
  const Case cases[] = {
      {5, 29, Move::Play, 2, 29, "world3level6"},
      {0, 0, Move::Play, 0, 0, "world1level1"},
      {0, 59, Move::Play, 4, 59, "world5level12"},
      {3, 3, Move::Completed, 0, 4, "world1level5"},
      // A world's last level: the next level, on the world just played, until one is chosen.
      {11, 11, Move::Completed, 0, 12, ""},
      {59, 59, Move::Completed, 4, 60, ""},
      {12, 24, Move::ShowWorld, 2, 12, ""},
      {12, 0, Move::ShowWorld, 0, 12, ""},
      {12, 99, Move::ShowWorld, 0, 12, ""},
  };
  // For example, playing level 29 gives world 29 / 12 = 2, and its text is slot 29 - 2 * 12 = 5,
  // "world3level6". ShowWorld changes only the world: with 24 it becomes 2 while the level stays
  // 12, and 99, beyond the table, gives world 0.
  for (const Case& c : cases) {
    Defines::CURRENTLEVEL = c.before;
    Defines::CURRENTWORLD = std::min(c.before, 59) / Defines::LEVELS_PER_WORLD;
    Defines::setCurrentLevel(c.level, c.move);
    EXPECT_EQ(Defines::CURRENTWORLD, c.world) << c.level;
    EXPECT_EQ(Defines::CURRENTLEVEL, c.current) << c.level;
    // Rows without a text leave a level outside its world, such as level 12 in world 0, where
    // currentLevelText() would throw.
    if (*c.text)
      EXPECT_EQ(WorldData::currentLevelText(), c.text) << c.level;
  }
  EXPECT_THROW(Defines::setCurrentLevel(60), std::out_of_range);
  // The argument itself is checked, not the result: -1 completed would otherwise move on to a
  // valid level 0.
  EXPECT_THROW(Defines::setCurrentLevel(-1, Move::Completed), std::out_of_range);
}

TEST_F(WorldDataTest, TableIsBuiltOnceAndRebuiltOnlyOnReload) {
  writeLevel("world1level1", "first");
  const WorldData::WorldVector* first = &WorldData::getWorldVector();
  EXPECT_EQ(WorldData::levelText(0, 0), "first");
  writeLevel("world1level1", "second");
  // The file has changed on disk by now, but the same table object still serves the old text.
  EXPECT_EQ(&WorldData::getWorldVector(), first);
  EXPECT_EQ(WorldData::levelText(0, 0), "first");
  WorldData::reload();
  EXPECT_EQ(WorldData::levelText(0, 0), "second");
}

TEST_F(WorldDataTest, CurrentLevelIsTheGlobalIndexWithinTheWorld) {
  writeAllLevels();
  Defines::CURRENTWORLD = 2;
  Defines::CURRENTLEVEL = 29;
  EXPECT_EQ(WorldData::currentLevelText(), "world3level6");
  EXPECT_EQ(WorldData::currentLevelPath(), WorldData::levelPath(2, 5));

  struct Position {
    int world, level;
    const char* text;
  };
  // Both sides of a world boundary (11 and 12) and both ends of the table.
  for (const Position& p : {Position{0, 0, "world1level1"}, Position{0, 11, "world1level12"},
                            Position{1, 12, "world2level1"}, Position{4, 59, "world5level12"}}) {
    Defines::CURRENTWORLD = p.world;
    Defines::CURRENTLEVEL = p.level;
    EXPECT_EQ(WorldData::currentLevelText(), p.text) << p.world << " " << p.level;
  }

  // Positions outside the table are programming errors, not levels.
  for (const Position& p :
       {Position{0, 12, ""}, Position{1, 11, ""}, Position{5, 60, ""}, Position{-1, -12, ""}}) {
    // Level minus world * 12 gives 12, -1, 0 and 0 here. The last two slots look valid, so only a
    // check of the world itself rejects them.
    Defines::CURRENTWORLD = p.world;
    Defines::CURRENTLEVEL = p.level;
    EXPECT_THROW(WorldData::currentLevelText(), std::out_of_range) << p.world << " " << p.level;
  }
  EXPECT_THROW(WorldData::levelText(5, 0), std::out_of_range);
  EXPECT_THROW(WorldData::levelText(0, -1), std::out_of_range);
  EXPECT_THROW(WorldData::levelPath(0, 12), std::out_of_range);
}

TEST_F(WorldDataTest, MissingFilesGiveEmptyTextsThatTheParserRejects) {
  writeLevel("world2level3", "{}");
  const WorldData::WorldVector& table = WorldData::getWorldVector();
  // A missing file leaves its slot empty and shifts nothing: world 2, level 3 is still [1][2].
  EXPECT_EQ(table[1][2], "{}");
  EXPECT_EQ(table[0][0], "");
  EXPECT_EQ(WorldData::levelTest(), "");

  // The path passed in labels the error, so the message names the file to look for.
  LevelResult r = LevelParser::parse(WorldData::levelText(0, 0), WorldData::levelPath(0, 0));
  EXPECT_FALSE(r.ok());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].toString(), WorldData::levelPath(0, 0) + ": file missing or empty");
}

TEST_F(WorldDataTest, ReadingAFile) {
  EXPECT_FALSE(WorldData::readLevelFile((dir / "levels" / "nothing.json").string()).has_value());
  EXPECT_FALSE(WorldData::readLevelFile((dir / "levels").string()).has_value());  // a folder

  writeLevel("empty", "");
  // An empty file is a value, unlike a missing one: an optional without a value would not equal an
  // empty string.
  EXPECT_EQ(WorldData::readLevelFile((dir / "levels" / "empty.json").string()), std::string());

  // A CR LF pair and a two-byte UTF-8 character must come back byte for byte, without newline
  // translation.
  std::string text = "{\"planets\": []}\r\n\xc3\xa4";
  writeLevel("bytes", text);
  EXPECT_EQ(WorldData::readLevelFile((dir / "levels" / "bytes.json").string()), text);

  // An oversized file is read only just past the limit, and fails the size check.
  writeLevel("world1level1", std::string(3 * LevelLimits::MAX_BYTES, ' '));
  auto big = WorldData::readLevelFile(WorldData::levelPath(0, 0));
  ASSERT_TRUE(big.has_value());
  // The one byte past the limit is what lets the parser tell a cut-off file from one of exactly
  // the allowed size.
  EXPECT_EQ(big->size(), LevelLimits::MAX_BYTES + 1);
  LevelResult r = LevelParser::parse(WorldData::levelText(0, 0), "world1level1.json");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].message, "larger than 1 MiB");
}

}  // namespace
