#pragma once
// A designer's plan: how to leave each planet ("ANGLE" or "ANGLE+AIR" per planet), played
// without search, and how far each of its taps may drift.
#include "Search.h"

#include <string>
#include <vector>

namespace levelbot {

struct PlanStep {
  double angle = 0;
  int air = 0;
};

std::vector<PlanStep> parsePlan(const std::string& text);

struct Step {
  int planet = 0;
  int tapFrame = 0;
  int airFrame = -1;
};

// For each jump of a planned run: whether moving its tap by up to `reach` frames either way
// (and its air tap likewise, relative to the jump) still lands on the next planet having
// gathered as much. One row per jump shift; '#' as much, '+' lands with less, '.' misses.

// For each jump of a planned run: whether moving its tap by up to `reach` frames either way
// (and its air tap likewise, relative to the jump) still lands on the next planet having
// gathered as much. One row per jump shift; '#' as much, '+' lands with less, '.' misses.
void reportTolerance(const Player& player, const std::vector<Step>& steps, int reach);

// Plays the plan; the taps it gave in `taps`, the frames played in `frames`; false when it
// fails.
bool playPlan(const Player& player, const LevelInfo& info, const std::vector<PlanStep>& plan,
              std::vector<int>& taps, std::vector<Step>& steps, int& frames);

}  // namespace levelbot
