/*
 * Loads level texts through readLevelFile and keeps them in two caches filled on first use, one
 * for the table and one for the test level. Calls that take a position go through checkPosition
 * before they index the table or name a file, so a bad pair throws. Paths are built from
 * Defines::DATA_DIR at each call, while cached texts stay as read until reload.
 */
#include "levels/WorldData.h"

#include "platform/DataFile.h"

#include "app/Defines.h"
#include "levels/LevelData.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<WorldData::WorldVector> worlds;
std::unique_ptr<std::string> testText;

void checkPosition(int world, int level) {
  if (world < 0 || world >= Defines::WORLD_COUNT || level < 0 || level >= Defines::LEVELS_PER_WORLD)
    throw std::out_of_range("no level at world " + std::to_string(world) + ", level " +
                            std::to_string(level) + " (worlds 0 to 4, levels 0 to 11)");
}

std::string levelFile(const std::string& name) {
  return (std::filesystem::path(Defines::DATA_DIR) / "levels" / (name + ".json")).string();
}

int currentLevelInWorld() {
  // CURRENTLEVEL counts on through the worlds: with 12 levels per world, level 27 in world 2 gives
  // 27 - 24 = 3. The result is not checked here; levelText and levelPath reject one outside the
  // world.
  return Defines::CURRENTLEVEL - Defines::LEVELS_PER_WORLD * Defines::CURRENTWORLD;
}

}  // namespace

const WorldData::WorldVector& WorldData::getWorldVector() {
  if (!worlds) {
    auto table = std::make_unique<WorldVector>(Defines::WORLD_COUNT);
    for (int w = 0; w < Defines::WORLD_COUNT; ++w) {
      (*table)[w].reserve(Defines::LEVELS_PER_WORLD);
      // An unreadable file still takes its slot, as an empty string, so [w][l] stays valid for
      // each position.
      for (int l = 0; l < Defines::LEVELS_PER_WORLD; ++l)
        (*table)[w].push_back(readLevelFile(levelPath(w, l)).value_or(std::string()));
    }
    // Stored only when complete: if a read throws, worlds stays null and the next call starts
    // over.
    worlds = std::move(table);
  }
  return *worlds;
}

const std::string& WorldData::levelText(int world, int level) {
  checkPosition(world, level);
  return getWorldVector()[world][level];
}

const std::string& WorldData::levelTest() {
  if (!testText)
    testText = std::make_unique<std::string>(readLevelFile(levelTestPath()).value_or(std::string()));
  return *testText;
}

std::string WorldData::levelName(int world, int level) {
  checkPosition(world, level);
  return "world" + std::to_string(world + 1) + "level" + std::to_string(level + 1);
}

std::string WorldData::levelPath(int world, int level) { return levelFile(levelName(world, level)); }

std::string WorldData::levelTestPath() { return levelFile("levelTest"); }

std::vector<std::string> WorldData::shippedLevelPaths() {
  std::vector<std::string> paths;
  for (int w = 0; w < Defines::WORLD_COUNT; ++w)
    for (int l = 0; l < Defines::LEVELS_PER_WORLD; ++l) paths.push_back(levelPath(w, l));
  paths.push_back(levelTestPath());
  return paths;
}

const std::string& WorldData::currentLevelText() {
  return levelText(Defines::CURRENTWORLD, currentLevelInWorld());
}

std::string WorldData::currentLevelPath() { return levelPath(Defines::CURRENTWORLD, currentLevelInWorld()); }

std::optional<std::string> WorldData::readLevelFile(const std::string& path) {
  std::string text;
  const platform::FileFault fault = platform::readDataFile(path, LevelLimits::MAX_BYTES, text);
  // Unread, an oversized file still fails the parser's size check, which names the limit.
  if (fault.kind == platform::FileFault::Kind::TooLarge) return std::string(LevelLimits::MAX_BYTES + 1, ' ');
  // The other faults lose their kind here, so callers cannot tell a missing file from an
  // unreadable one.
  if (fault) return std::nullopt;
  return text;
}

void WorldData::reload() {
  // References handed out earlier by getWorldVector, levelText or levelTest dangle from here on.
  worlds.reset();
  testText.reset();
}
