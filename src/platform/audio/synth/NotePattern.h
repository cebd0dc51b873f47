#pragma once
// The note language of a music track (docs/sound-format.md, "Notes"): whitespace-separated
// tokens such as `C4:1/2`, `F3+A3+C4:4@0.7`, `r:2`, `x`, bar lines `|` and repeats
// `[ ... ]x4`. Lengths are in beats and carry over to the next token until changed.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::synth {

// A pattern that cannot be read; `column` (from 1) points at the offending token.
class PatternError : public std::runtime_error {
 public:
  PatternError(const std::string& what, size_t column) : std::runtime_error(what), column(column) {}
  size_t column;
};

struct PatternNote {
  double beat = 0;    // start, beats from the pattern's start
  double length = 1;  // beats
  int midi = -1;      // MIDI note number; -1 for `x` (the instrument's own note)
  double velocity = 1;
};

struct Pattern {
  std::vector<PatternNote> notes;  // in start order; a chord gives one entry per pitch
  double beats = 0;                // total length including rests
};

// Reads a pattern. `beatsPerBar` is what a bar line checks against: a `|` must fall on a
// whole bar. Throws PatternError.
Pattern parsePattern(std::string_view text, double beatsPerBar);

// MIDI note number of a name such as "C4" (60), "F#3", "Bb2"; -1 when it is none.
int parseNoteName(std::string_view name);

}  // namespace platform::synth
