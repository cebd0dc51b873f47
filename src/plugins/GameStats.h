#pragma once
// The player's progress record: for every global level index (world × 12 + level within the
// world, both from 0) the best apple and rabbit counts of a completed run, the all-flowers
// mark, and whether the level is open. The arrays hold six worlds of twelve entries; entries
// 60 to 71 belong to no level (60 opens when the last level is completed).
#include <array>

class GameStats {
 public:
  static constexpr int LEVEL_COUNT = 72;
  static constexpr int CLOSED = -1;
  // Per level: three apples and one rabbit.
  static constexpr int MAX_APPLES = 3;
  static constexpr int MAX_RABBITS = 1;

  // −1: closed. 0 to 3: open, and the most apples gathered in one completed run.
  std::array<int, LEVEL_COUNT> level_apples;
  // 1 once the level was completed with every flower gathered in the same run, else 0.
  std::array<int, LEVEL_COUNT> level_flowers;
  // The most rabbits gathered in one completed run, 0 or 1.
  std::array<int, LEVEL_COUNT> level_rabbits;

  // A fresh record: the first level open, every other level closed, nothing gathered.
  GameStats();

  // Totals over the record in force (SharedObjectSaver::DATA), whatever record they are
  // called on. Entries of −1 and 0 add nothing.
  static int totalApples();
  static int totalRabits();
  static int totalFlowers();

  // The update at the completion of `level` (0..71): keeps the better apple and rabbit
  // counts (clamped to 0..MAX), sets the flower mark when every flower was gathered, and
  // opens the next level. Values only grow; an open level never closes. Throws
  // std::logic_error for a level index outside 0..71.
  void recordCompletion(int level, int apples, int rabbits, bool allFlowers);

  bool isOpen(int level) const;

  bool operator==(const GameStats&) const = default;
};
