#pragma once
// The level validator, shared by the play state and the `--check-levels` command: one parse
// that checks a level text completely and either yields LevelData or lists every fault.
#include "levels/LevelData.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class LevelParser {
 public:
  LevelParser() = delete;

  // Parses and checks one level text; `sourceName` (the file) is carried into every error.
  // Checked, with every fault reported (up to MAX_ERRORS):
  // - the text: not empty, at most LevelLimits::MAX_BYTES, nested at most
  //   LevelLimits::MAX_DEPTH deep, valid JSON (line and column of the fault), numbers that
  //   fit a 64-bit real;
  // - the top level is an object with `planets`, an array of at least LevelLimits::MIN_PLANETS;
  //   `coins`, `apples`, `wolfs`, `spiders`, `wasps`, `bats`, `blackWidows`, `smokeBombs`,
  //   `crows`, `bees` are arrays when present; no array exceeds LevelLimits::MAX_ELEMENTS;
  //   every element is an object;
  // - each element's required keys are there, numbers are numbers within the limits of
  //   LevelLimits, whole where whole (planet indices, spikesAmount, quantity: 3 and 3.0 alike),
  //   flags are true or false, and every `planet` names an element of `planets`.
  // Keys the game does not read (`jumpingPoints`, `index`, unknown keys, `spikesAmount`
  // without `isSpiked`, `spikesDelay` without both) are accepted unchecked.
  static LevelResult parse(std::string_view text, const std::string& sourceName);

  // After this many errors the rest of a text is summed up in one last error.
  static constexpr std::size_t MAX_ERRORS = 100;
};

// Exit codes of runCheckLevels.
inline constexpr int CHECK_LEVELS_OK = 0;       // every level valid
inline constexpr int CHECK_LEVELS_BROKEN = 1;   // at least one file present but invalid or unreadable
inline constexpr int CHECK_LEVELS_NO_DATA = 2;  // no files given and Defines::DATA_DIR is empty
inline constexpr int CHECK_LEVELS_MISSING = 3;  // none broken, but some files do not exist

// The `wickfen --check-levels [FILES]` command. Checks the given files, or with none the 60
// table files and levelTest under Defines::DATA_DIR (the caller sets it). Writes one line per
// file, "<file>: ok" or "<file>: missing", or one line per fault (LevelError::toString), then a
// summary line "<n> level files: <a> ok, <b> broken, <c> missing". Returns an exit code above.
int runCheckLevels(const std::vector<std::string>& files, std::ostream& out);
