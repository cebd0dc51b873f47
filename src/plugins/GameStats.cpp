/*
 * Folds a completed run into the record entry by entry. level_apples doubles as the open flag,
 * with CLOSED (−1) below any real count, so the sums and comparisons have to allow for it.
 */
#include "plugins/GameStats.h"

#include "plugins/SharedObjectSaver.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Skips closed levels, whose −1 would lower the total: 3, 2, 0, −1 gives 5.
int sumPositive(const std::array<int, GameStats::LEVEL_COUNT>& entries) {
  int sum = 0;
  for (int v : entries)
    if (v > 0) sum += v;
  return sum;
}

}  // namespace

GameStats::GameStats() {
  level_apples.fill(CLOSED);
  level_apples[0] = 0;
  level_flowers.fill(0);
  level_rabbits.fill(0);
}

int GameStats::totalApples() { return sumPositive(SharedObjectSaver::DATA.level_apples); }

int GameStats::totalRabits() { return sumPositive(SharedObjectSaver::DATA.level_rabbits); }

int GameStats::totalFlowers() { return sumPositive(SharedObjectSaver::DATA.level_flowers); }

void GameStats::recordCompletion(int level, int apples, int rabbits, bool allFlowers) {
  if (level < 0 || level >= LEVEL_COUNT)
    throw std::logic_error("GameStats: level index " + std::to_string(level) + " is outside 0.." +
                           std::to_string(LEVEL_COUNT - 1));
  apples = std::clamp(apples, 0, MAX_APPLES);
  rabbits = std::clamp(rabbits, 0, MAX_RABBITS);
  // Clamped apples are at least 0, so even a run without apples opens a level that was CLOSED.
  if (apples > level_apples[level]) level_apples[level] = apples;
  if (rabbits > level_rabbits[level]) level_rabbits[level] = rabbits;
  if (allFlowers && level_flowers[level] != 1) level_flowers[level] = 1;
  // Only a closed entry becomes 0; replaying a level must not wipe the next one's apples.
  if (level + 1 < LEVEL_COUNT && level_apples[level + 1] == CLOSED) level_apples[level + 1] = 0;
}

bool GameStats::isOpen(int level) const {
  return level >= 0 && level < LEVEL_COUNT && level_apples[level] != CLOSED;
}
