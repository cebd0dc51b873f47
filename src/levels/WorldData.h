#pragma once
// The catalogue of level texts: the files <Defines::DATA_DIR>/levels/world1level1.json …
// world5level12.json and levelTest.json, read once on first use and kept for the run. A file
// that cannot be read gives an empty text, which LevelParser reports as missing; nothing here
// fails because of the data.
#include <optional>
#include <string>
#include <vector>

class WorldData {
 public:
  WorldData() = delete;

  using WorldVector = std::vector<std::vector<std::string>>;

  // Defines::WORLD_COUNT worlds of Defines::LEVELS_PER_WORLD texts; entry (w, l), both from 0,
  // is the text of world w + 1, level l + 1. Built on the first call; later calls return the
  // same table. levelTest is not part of it.
  static const WorldVector& getWorldVector();

  // Entry (world, level) of the table, both from 0. Throws std::out_of_range outside 5 × 12.
  static const std::string& levelText(int world, int level);
  // The test level (same content as world 5 level 4; no screen plays it).
  static const std::string& levelTest();

  // "world1level1" for (0, 0); throws std::out_of_range outside 5 × 12.
  static std::string levelName(int world, int level);
  // The file of entry (world, level), under the current Defines::DATA_DIR.
  static std::string levelPath(int world, int level);
  static std::string levelTestPath();
  // The 60 table files in table order, then levelTest's.
  static std::vector<std::string> shippedLevelPaths();

  // The level being played: world Defines::CURRENTWORLD, level Defines::CURRENTLEVEL − 12 ×
  // Defines::CURRENTWORLD. Throws std::out_of_range when the two variables disagree (every
  // screen that starts a level keeps them in step).
  static const std::string& currentLevelText();
  static std::string currentLevelPath();

  // Every level file is read here. The whole file as text; empty when it cannot be opened or
  // read. At most LevelLimits::MAX_BYTES + 1 bytes are read, so an oversized file still fails
  // the size check without being loaded whole.
  static std::optional<std::string> readLevelFile(const std::string& path);

  // Forgets the table and levelTest, so the next call reads the files again (after
  // Defines::DATA_DIR changes).
  static void reload();
};
