// The note language of music tracks: note names, lengths that carry over, chords, rests,
// repeats, velocities, bar-line checks, and errors that point at the token.
#include "platform/audio/synth/NotePattern.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

namespace synth = platform::synth;

// A midi of -1 marks a name that must be refused.
struct NameCase {
  const char* name;
  int midi;
};

// GoogleTest finds PrintTo by argument-dependent lookup and shows this text for a parameter in
// place of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class NoteName : public testing::TestWithParam<NameCase> {};

TEST_P(NoteName, MapsToItsMidiNumber) { EXPECT_EQ(synth::parseNoteName(GetParam().name), GetParam().midi); }

// C4 is 60 and an octave is 12, so C-1 lands on 0 and G9 on 127; G#9 would be 128 and is refused.
// An accidental may cross an octave: Cb4 is 60 - 1 = 59, the same key as B3.
INSTANTIATE_TEST_SUITE_P(Names, NoteName,
                         testing::Values(NameCase{"C4", 60}, NameCase{"A4", 69}, NameCase{"C#4", 61},
                                         NameCase{"Db4", 61}, NameCase{"Bb2", 46}, NameCase{"B3", 59},
                                         NameCase{"Cb4", 59}, NameCase{"c4", 60}, NameCase{"C-1", 0},
                                         NameCase{"G9", 127}, NameCase{"G#9", -1}, NameCase{"H4", -1},
                                         NameCase{"C", -1}, NameCase{"C#", -1}, NameCase{"4C", -1},
                                         NameCase{"C4x", -1}, NameCase{"", -1}));

// Each note is {beat, length, midi, velocity}. The beats field is the length of the whole text,
// rests included, so "r:4 |" has no notes but 4 beats.
struct PatternCase {
  const char* text;
  std::vector<synth::PatternNote> notes;
  double beats;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Pattern : public testing::TestWithParam<PatternCase> {};

TEST_P(Pattern, ExpandsToTimedNotes) {
  synth::Pattern p = synth::parsePattern(GetParam().text, 4);
  const auto& want = GetParam().notes;
  // Fatal on a mismatch, because the loop below indexes both lists by the expected size.
  ASSERT_EQ(p.notes.size(), want.size()) << GetParam().text;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(p.notes[i].beat, want[i].beat) << GetParam().text << " #" << i;
    EXPECT_DOUBLE_EQ(p.notes[i].length, want[i].length) << GetParam().text << " #" << i;
    EXPECT_EQ(p.notes[i].midi, want[i].midi) << GetParam().text << " #" << i;
    EXPECT_DOUBLE_EQ(p.notes[i].velocity, want[i].velocity) << GetParam().text << " #" << i;
  }
  EXPECT_DOUBLE_EQ(p.beats, GetParam().beats) << GetParam().text;
}

// A length carries over until another is given, even into a repeat: in "[[C4]x2 D4:2]x2" the
// second pass starts with D4's 2, so its C4s fall at beats 4 and 6 and last 2 each. A velocity
// after a chord applies to all its members, and `x` gives midi -1.
INSTANTIATE_TEST_SUITE_P(
    Texts, Pattern,
    testing::Values(
        PatternCase{"C4 D4:2 E4", {{0, 1, 60, 1}, {1, 2, 62, 1}, {3, 2, 64, 1}}, 5},
        PatternCase{"r:1/2 C4+E4@0.5", {{0.5, 0.5, 60, 0.5}, {0.5, 0.5, 64, 0.5}}, 1},
        PatternCase{"[x:1/2 r]x3", {{0, 0.5, -1, 1}, {1, 0.5, -1, 1}, {2, 0.5, -1, 1}}, 3},
        PatternCase{
            "[[C4]x2 D4:2]x2",
            {{0, 1, 60, 1}, {1, 1, 60, 1}, {2, 2, 62, 1}, {4, 2, 60, 1}, {6, 2, 60, 1}, {8, 2, 62, 1}},
            10},
        PatternCase{"A4:4 | B4:3/2 C5:5/2 |", {{0, 4, 69, 1}, {4, 1.5, 71, 1}, {5.5, 2.5, 72, 1}}, 8},
        PatternCase{"C4:0.25,D4 E4:3/4", {{0, 0.25, 60, 1}, {0.25, 0.25, 62, 1}, {0.5, 0.75, 64, 1}}, 1.25},
        PatternCase{"r:4 |", {}, 4}, PatternCase{"", {}, 0}));

struct ErrorCase {
  const char* text;
  size_t column;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// The fixture has the same name as the exception, so the exception must be written
// synth::PatternError here.
class PatternError : public testing::TestWithParam<ErrorCase> {};

TEST_P(PatternError, PointsAtTheToken) {
  try {
    synth::parsePattern(GetParam().text, 4);
    FAIL() << GetParam().text << ": accepted";
  } catch (const synth::PatternError& e) {
    EXPECT_EQ(e.column, GetParam().column) << GetParam().text << ": " << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Columns count from 1 and give the start of the token. A bad chord member is reported at its
// chord: "C4 D4+Z9" gives 4, not 7. An unclosed bracket is reported where it opens, a bad repeat
// count at the closing bracket.
INSTANTIATE_TEST_SUITE_P(
    Texts, PatternError,
    testing::Values(ErrorCase{"C4 H4", 4, "'H4' is not a note"},
                    ErrorCase{"C4 D4+Z9", 4, "'Z9' is not a note"}, ErrorCase{"C4:0", 1, "length '0'"},
                    ErrorCase{"C4:1/0", 1, "length"}, ErrorCase{"C4:abc", 1, "length"},
                    ErrorCase{"C4@1.5", 1, "velocity '1.5'"}, ErrorCase{"C4@0", 1, "velocity"},
                    ErrorCase{"C4:3 |", 6, "bar line at beat 3"}, ErrorCase{"[C4 D4", 1, "never closed"},
                    ErrorCase{"C4 ]x2", 4, "without a matching"}, ErrorCase{"[C4]x0", 4, "']xN'"},
                    ErrorCase{"[C4]y2", 4, "']xN'"}, ErrorCase{":2", 1, "names no note"}));

// With 4 beats to the bar the first bar line already falls short, at beat 3.
TEST(Pattern, BarLinesCheckAgainstTheBarLength) {
  EXPECT_NO_THROW(synth::parsePattern("C4:3 | D4:3 |", 3));
  EXPECT_THROW(synth::parsePattern("C4:3 | D4:3 |", 4), synth::PatternError);
}

}  // namespace
