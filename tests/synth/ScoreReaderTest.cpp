// Reading sources: timings of a valid score, and bad sources rejected with a message that
// names the file and the field.
#include "platform/audio/synth/ScoreReader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

namespace synth = platform::synth;

// A fragment without outer braces. Its one instrument, `i`, has A4 (440 Hz) as its own note.
const char* const INSTRUMENTS = R"("instruments": {"i": {"wave": "sine", "note": "A4"}})";

// Makes a whole JSON object; `rest` holds the further fields, with neither outer braces nor a
// leading comma.
std::string withInstruments(const std::string& rest) {
  return std::string("{") + INSTRUMENTS + ", " + rest + "}";
}

// In beats, the text puts A3 at 0, `x` at 0.5, the chord at 4 and B3 at 7.5. Swing moves only the
// two off-beat eighths, by 0.1 beat: `x` starts at 0.6 * 0.5 = 0.3 s and B3 at 7.6 * 0.5 = 3.8 s,
// while the chord stays at 2 s.
TEST(ScoreReader, TracksBecomeTimedNotes) {
  // 120 beats a minute: a beat is 0.5 s. Gate 0.5 halves each note; swing delays off-beat
  // eighths; transpose and chords apply per note; `x` is the instrument's own note.
  synth::Score s = synth::readScore(withInstruments(R"(
    "tempo": 120, "bars": 2, "loop": true,
    "tracks": [{"instrument": "i", "gate": 0.5, "swing": 0.1, "transpose": 12,
                "notes": "A3:1/2 x r:3 | C4+E4:2 r:3/2 B3:1/2@0.5 |"}])"),
                                    "ok.json");
  ASSERT_EQ(s.notes.size(), 5u);
  // Two bars of four beats at 0.5 s each. The last note stops sounding at 3.925 s, so the length
  // is that of the piece and not the end of its last note.
  EXPECT_DOUBLE_EQ(s.length, 4.0);
  // The transpose of 12 doubles each frequency, the instrument's own note included: A3 is 220 Hz
  // and comes out at 440, `x` goes from 440 to 880. An eighth lasts 0.25 s and the gate leaves
  // 0.125; the chord's 1 s becomes 0.5.
  struct {
    double start, length, freq, velocity;
  } want[] = {{0, 0.125, 440, 1},
              {(0.5 + 0.1) * 0.5, 0.125, 880, 1},
              {1.0 * 0.5 * 4, 0.5, 523.25, 1},
              {1.0 * 0.5 * 4, 0.5, 659.26, 1},
              {(7.5 + 0.1) * 0.5, 0.125, 493.88, 0.5}};
  for (size_t k = 0; k < 5; ++k) {
    // Chord members keep their order, so the sorted list matches the written one.
    EXPECT_NEAR(s.notes[k].start, want[k].start, 1e-9) << k;
    EXPECT_NEAR(s.notes[k].length, want[k].length, 1e-9) << k;
    // The expected frequencies are rounded to two decimals, hence the wider tolerance.
    EXPECT_NEAR(s.notes[k].freq, want[k].freq, 0.01) << k;
    EXPECT_DOUBLE_EQ(s.notes[k].velocity, want[k].velocity) << k;
  }
}

// A player's hand: each note off the grid and off its level by no more than asked, the same
// at every reading, another performance with another seed.
TEST(ScoreReader, HumanizedNotesStayWithinTheirBoundsAndRepeatWithTheSeed) {
  // The two eighths repeated 16 times give 32 notes. A velocity, unlike a length, does not carry
  // over: the first of each pair is written at 0.5 and the second at the full 1.
  auto read = [](int seed) {
    return synth::readScore(withInstruments(R"("tempo": 120, "seed": )" + std::to_string(seed) +
                                            R"(, "tracks": [{"instrument": "i", "humanize": {"timing": 0.01, "velocity": 0.2},
                                                "notes": "[A4:1/2@0.5 A4:1/2]x16"}])"),
                            "h.json");
  };
  const synth::Score a = read(1), again = read(1), other = read(2);
  ASSERT_EQ(a.notes.size(), 32u);
  bool offGrid = false, differs = false;
  // Shifts of at most 0.01 s cannot reorder notes that are 0.25 s apart, so index k is still the
  // k-th written note.
  for (size_t k = 0; k < a.notes.size(); ++k) {
    const double grid = 0.25 * static_cast<double>(k), written = k % 2 ? 1.0 : 0.5;
    EXPECT_LE(std::fabs(a.notes[k].start - grid), 0.01 + 1e-9) << k;
    // The velocity bound is a share of the written value: 0.5 may come out from 0.4 to 0.6. A note
    // written at 1 may drop to 0.8 but not rise, since velocity is capped at 1.
    EXPECT_GE(a.notes[k].velocity, written * 0.8 - 1e-9) << k;
    EXPECT_LE(a.notes[k].velocity, std::min(1.0, written * 1.2) + 1e-9) << k;
    // The bounds above would also hold if nothing had moved at all, so at least one note must be
    // clearly off the grid.
    offGrid = offGrid || std::fabs(a.notes[k].start - grid) > 1e-4;
    // Compared exactly, with no tolerance: the same seed must give the very same doubles.
    EXPECT_EQ(a.notes[k].start, again.notes[k].start);
    EXPECT_EQ(a.notes[k].velocity, again.notes[k].velocity);
    // One differing start is enough, since single notes may happen to agree under two seeds.
    differs = differs || a.notes[k].start != other.notes[k].start;
  }
  EXPECT_TRUE(offGrid) << "the notes moved";
  EXPECT_TRUE(differs) << "another seed plays it otherwise";
}

// Repeat k starts k * 0.25 s later, 12 * k semitones higher and at 0.5 to the power k of the
// velocity: 440, 880 and 1760 Hz at 1, 0.5 and 0.25. The step raises both ends of the glide alike.
// The source also gives one pitch as a note name and the other as a number, so both forms are
// read.
TEST(ScoreReader, EventRepeatsStepAndFade) {
  synth::Score s = synth::readScore(withInstruments(R"(
    "events": [{"instrument": "i", "at": 0.1, "length": 0.2, "freq": "A4", "to": 880,
                "repeat": {"count": 3, "every": 0.25, "step": 12, "fade": 0.5}}])"),
                                    "ok.json");
  ASSERT_EQ(s.notes.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(s.notes[k].start, 0.1 + 0.25 * k, 1e-12);
    EXPECT_NEAR(s.notes[k].freq, 440 * std::pow(2, k), 1e-9);
    EXPECT_NEAR(s.notes[k].freqTo, 880 * std::pow(2, k), 1e-9);
    EXPECT_NEAR(s.notes[k].velocity, std::pow(0.5, k), 1e-12);
  }
  // With no bars given, the length runs to the end of the last repeat: it starts at 0.1 + 2 * 0.25
  // = 0.6 s and lasts 0.2 s, which makes 0.8 s.
  EXPECT_NEAR(s.length, 0.1 + 0.5 + 0.2, 1e-12);
  EXPECT_FALSE(s.loop);
}

// The text is a std::string because most cases are joined from the fragments below, while `what`
// is a short label for the test output.
struct BadCase {
  const char* what;
  std::string text;
  const char* field;    // must follow "bad.json: "
  const char* message;  // must appear after the field
};

// Prints the label alone, which keeps the JSON source out of the test's description.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadSource : public testing::TestWithParam<BadCase> {};

TEST_P(BadSource, IsRejectedNamingFileAndField) {
  const BadCase& c = GetParam();
  try {
    synth::readScore(c.text, "data/audio/bad.json");
    FAIL() << c.what << ": accepted";
  } catch (const synth::ScoreError& e) {
    std::string msg = e.what();
    std::string head = std::string("data/audio/bad.json: ") + c.field + ": ";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the file and the field.
    EXPECT_EQ(msg.rfind(head, 0), 0u) << c.what << ": " << msg;
    // The search starts after the head, so that words in the file name or the field cannot pass
    // for the reason.
    EXPECT_NE(msg.find(c.message, head.size()), std::string::npos) << c.what << ": " << msg;
  }
}

// Twenty arrays, one inside the other, all closed again: the JSON is well formed, so only its
// depth can be refused.
std::string deep() {
  std::string s = R"({"comment": )";
  for (int i = 0; i < 20; ++i) s += "[";
  for (int i = 0; i < 20; ++i) s += "]";
  return s + "}";
}

// Fields that are valid beside an instrument `i`, leaving the fault to what a case puts around
// them.
const std::string TRACK = R"("tempo": 100, "tracks": [{"instrument": "i", "notes": "A4"}])";
const std::string EVENT = R"("events": [{"instrument": "i", "length": 0.1, "freq": 440}])";

// A field is a dotted path with array indexes from 0, or (syntax), (file) or (top) when the fault
// lies in the source as a whole. Cases that define only `lead` still use EVENT, which plays the
// undefined `i`: they expect the fault in `lead`, so instruments must be checked before events.
// Sources are mono unless channels says otherwise, so a pan or spread is refused even where
// channels is absent. A bar has 4 beats by default: "A4:8" overruns one bar, and "A4:3 |" meets
// its bar line at beat 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSource,
    testing::Values(
        BadCase{"syntax", "{\n  \"tempo\": 100,\n  \"bars\" 4\n}", "(syntax)", "near line 3"},
        BadCase{"nesting", deep(), "(file)", "nested deeper than 8 levels"},
        BadCase{"not an object", "[1, 2]", "(top)", "JSON object"},
        BadCase{"no instruments", "{" + TRACK + "}", "instruments", "is missing"},
        BadCase{"unknown top field", withInstruments(TRACK + R"(, "tempp": 3)"), "tempp", "unknown field"},
        BadCase{"unknown wave", R"({"instruments": {"lead": {"wave": "sawtooth"}}, )" + EVENT + "}",
                "instruments.lead.wave", "not 'sawtooth'"},
        BadCase{"misspelt envelope field",
                R"({"instruments": {"lead": {"env": {"attak": 0.1}}}, )" + EVENT + "}",
                "instruments.lead.env.attak", "unknown field"},
        BadCase{"attack out of range", R"({"instruments": {"lead": {"env": {"attack": -1}}}, )" + EVENT + "}",
                "instruments.lead.env.attack", "must be from 0.001 to 30"},
        BadCase{"number as text", R"({"instruments": {"lead": {"gain": "loud"}}, )" + EVENT + "}",
                "instruments.lead.gain", "must be a number"},
        BadCase{
            "fm on a saw",
            R"({"instruments": {"lead": {"wave": "saw", "fm": {"ratio": 2, "index": 1}}}, )" + EVENT + "}",
            "instruments.lead.fm", "needs a sine wave"},
        BadCase{"filter without type",
                R"({"instruments": {"lead": {"filter": {"cutoff": 300}}}, )" + EVENT + "}",
                "instruments.lead.filter.type", "is missing"},
        BadCase{"unknown instrument",
                withInstruments(R"("tempo": 100, "tracks": [{"instrument": "pda", "notes": "A4"}])"),
                "tracks[0].instrument", "no instrument named 'pda'"},
        BadCase{"bad note name",
                withInstruments(R"("tempo": 100, "tracks": [{"instrument": "i", "notes": "A4 H4"}])"),
                "tracks[0].notes", "column 4: 'H4' is not a note"},
        BadCase{"misplaced bar line",
                withInstruments(R"("tempo": 100, "tracks": [{"instrument": "i", "notes": "A4:3 |"}])"),
                "tracks[0].notes", "bar line at beat 3"},
        BadCase{"track without tempo", withInstruments(R"("tracks": [{"instrument": "i", "notes": "A4"}])"),
                "tempo", "is missing"},
        BadCase{"loop without bars", withInstruments(R"("loop": true, )" + TRACK), "bars", "is missing"},
        BadCase{
            "track longer than the piece",
            withInstruments(R"("tempo": 100, "bars": 1, "tracks": [{"instrument": "i", "notes": "A4:8"}])"),
            "tracks[0].notes", "8 beats, longer than the piece's 4"},
        BadCase{"fractional bars", withInstruments(R"("bars": 1.5, )" + TRACK), "bars", "whole number"},
        BadCase{"peak too hot", withInstruments(R"("peak": 0, )" + EVENT), "peak", "must be from -40 to -1"},
        BadCase{"three channels", withInstruments(R"("channels": 3, )" + EVENT), "channels",
                "must be from 1 to 2"},
        BadCase{
            "pan in a mono track",
            withInstruments(R"("tempo": 100, "tracks": [{"instrument": "i", "pan": 0.3, "notes": "A4"}])"),
            "tracks[0].pan", "needs a stereo source"},
        BadCase{
            "pan in a mono event",
            withInstruments(
                R"("channels": 1, "events": [{"instrument": "i", "length": 0.1, "freq": 440, "pan": -1}])"),
            "events[0].pan", "needs a stereo source"},
        BadCase{"echo beats without tempo", withInstruments(R"("echo": {"beats": 1}, )" + EVENT),
                "echo.beats", "needs a tempo"},
        BadCase{"echo spread in mono", withInstruments(R"("echo": {"time": 0.2, "spread": 1}, )" + EVENT),
                "echo.spread", "needs a stereo source"},
        BadCase{"unison spread in mono",
                R"({"instruments": {"pad": {"voices": 3, "spread": 0.5}}, "events": [{"instrument": "pad", "length": 0.1, "freq": 440}]})",
                "instruments.pad.spread", "needs a stereo source"},
        BadCase{"unknown vowel", R"({"instruments": {"v": {"formant": {"vowel": "y"}}}, )" + EVENT + "}",
                "instruments.v.formant.vowel", "must be a, e, i, o or u"},
        BadCase{"misspelt humanize field",
                withInstruments(R"("tempo": 100, "tracks": [{"instrument": "i", "notes": "A4", "humanize": {"time": 0.01}}])"),
                "tracks[0].humanize.time", "unknown field"},
        BadCase{"humanize too loose",
                withInstruments(R"("tempo": 100, "tracks": [{"instrument": "i", "notes": "A4", "humanize": {"timing": 0.2}}])"),
                "tracks[0].humanize.timing", "must be from 0 to 0.05"},
        BadCase{"fractional seed", withInstruments(R"("seed": 1.5, )" + TRACK), "seed", "whole number"},
        BadCase{"event note name",
                withInstruments(R"("events": [{"instrument": "i", "length": 0.1, "freq": "Q4"}])"),
                "events[0].freq", "'Q4' is not a note name"},
        BadCase{"event without length", withInstruments(R"("events": [{"instrument": "i", "freq": 440}])"),
                "events[0].length", "is missing"},
        BadCase{
            "repeat count zero",
            withInstruments(
                R"("events": [{"instrument": "i", "length": 0.1, "freq": 440, "repeat": {"count": 0, "every": 0.1}}])"),
            "events[0].repeat.count", "must be from 1 to 64"},
        BadCase{"no notes", withInstruments(R"("tempo": 90, "tracks": [])"), "tracks", "plays no note"}));

TEST(ScoreReader, AMissingFileIsAnErrorNamingIt) {
  try {
    synth::readScoreFile("/nonexistent/wickfen/nothing.json");
    FAIL();
  } catch (const synth::ScoreError& e) {
    // Only the path is looked for; the wording of the reason is left open.
    EXPECT_NE(std::string(e.what()).find("/nonexistent/wickfen/nothing.json"), std::string::npos);
  }
}

// Three paths that exist but cannot be read as a score: a number too large, a FIFO and a folder.
// Opening a FIFO for reading normally blocks until a writer appears, so a reader that opened the
// path before looking at its type would hang this test instead of failing it.
TEST(ScoreReader, ANumberBeyondARealOrAFifoIsAnErrorNamingTheFile) {
  testsupport::TempDir dir;
  // The text is valid JSON, but a double ends near 1.8e308, so 1e400 cannot be held.
  const std::string big = dir.write("big.json", "{\"tempo\": 1e400}");
  // file() only forms the path; mkfifo below creates the FIFO, and it is removed along with the
  // folder.
  const std::string fifo = dir.file("fifo.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {big, "number '1e400' is beyond the range of a real"},
      {fifo, "is not a regular file"},
      {dir.str(), "is not a regular file"},
  };
  for (const auto& [path, why] : cases) {
    try {
      synth::readScoreFile(path);
      // ADD_FAILURE records the failure and goes on, where FAIL would return from the test and
      // skip the remaining paths.
      ADD_FAILURE() << path;
    } catch (const synth::ScoreError& e) {
      // The message must start with the full path as it was passed in, followed by a colon.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
}

}  // namespace
