// The `--check-levels` command: output per file, the summary and the exit codes.
#include "LevelTestSupport.h"

#include "app/Defines.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using leveltest::DataDirTest;
using leveltest::fixture;
using leveltest::fixturePath;

struct CheckRun {
  int code;
  std::string out;
};

CheckRun check(const std::vector<std::string>& files) {
  std::ostringstream out;
  int code = runCheckLevels(files, out);
  return {code, out.str()};
}

TEST(CheckLevels, GivenFilesAreReportedOneByOne) {
  const std::string good = fixturePath("good.json");
  const std::string compact = fixturePath("goodCompact.json");
  const std::string syntax = fixturePath("syntaxError.json");
  const std::string fields = fixturePath("badFields.json");
  const std::string absent = fixturePath("absent.json");

  CheckRun all = check({good, compact});
  EXPECT_EQ(all.code, CHECK_LEVELS_OK);
  EXPECT_EQ(all.out, good + ": ok\n" + compact + ": ok\n2 level files: 2 ok, 0 broken, 0 missing\n");

  CheckRun mixed = check({good, syntax, fields, absent});
  EXPECT_EQ(mixed.code, CHECK_LEVELS_BROKEN);
  const std::string syntaxLine =
      syntax + ":6:13: syntax error while parsing object - unexpected string literal";
  EXPECT_EQ(mixed.out.substr(0, good.size() + 5 + syntaxLine.size()), good + ": ok\n" + syntaxLine)
      << mixed.out;
  EXPECT_NE(mixed.out.find("\n" + fields + ": planets[0].diameter: missing\n" + fields +
                           ": wolfs[0].planet: 9 is out of range (the level has 2 planets)\n" + absent +
                           ": missing\n4 level files: 1 ok, 2 broken, 1 missing\n"),
            std::string::npos)
      << mixed.out;

  // Missing but nothing broken has its own exit code, so a half-designed set is told apart.
  CheckRun gaps = check({good, absent});
  EXPECT_EQ(gaps.code, CHECK_LEVELS_MISSING);
  EXPECT_EQ(gaps.out, good + ": ok\n" + absent + ": missing\n2 level files: 1 ok, 0 broken, 1 missing\n");

  // A folder exists but is no level file: broken, not missing.
  CheckRun folder = check({std::string(WICKFEN_TEST_DIR) + "/fixtures"});
  EXPECT_EQ(folder.code, CHECK_LEVELS_BROKEN);
  EXPECT_EQ(folder.out, std::string(WICKFEN_TEST_DIR) +
                            "/fixtures: cannot be read\n1 level files: 0 ok, 1 broken, 0 missing\n");
}

class CheckShippedLevels : public DataDirTest {};

TEST_F(CheckShippedLevels, WithoutFilesTheTableAndTheTestLevelAreChecked) {
  writeLevel("world1level1", fixture("good.json"));
  writeLevel("world5level12", fixture("badFields.json"));
  writeLevel("levelTest", fixture("goodCompact.json"));
  CheckRun run = check({});
  EXPECT_EQ(run.code, CHECK_LEVELS_BROKEN);

  std::istringstream lines(run.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 63u) << run.out;  // 2 ok, 58 missing, 2 faults, the summary
  EXPECT_EQ(got[0], WorldData::levelPath(0, 0) + ": ok");
  EXPECT_EQ(got[1], WorldData::levelPath(0, 1) + ": missing");
  EXPECT_EQ(got[58], WorldData::levelPath(4, 10) + ": missing");
  EXPECT_EQ(got[59], WorldData::levelPath(4, 11) + ": planets[0].diameter: missing");
  EXPECT_EQ(got[60],
            WorldData::levelPath(4, 11) + ": wolfs[0].planet: 9 is out of range (the level has 2 planets)");
  EXPECT_EQ(got[61], WorldData::levelTestPath() + ": ok");
  EXPECT_EQ(got[62], "61 level files: 2 ok, 1 broken, 58 missing");

  Defines::DATA_DIR.clear();
  CheckRun noData = check({});
  EXPECT_EQ(noData.code, CHECK_LEVELS_NO_DATA);
  EXPECT_EQ(noData.out, "no data folder to find the levels in\n");
}

}  // namespace
