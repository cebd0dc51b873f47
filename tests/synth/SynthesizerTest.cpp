// Rendering small scores: pitch, sweeps, envelopes, filters, echo, panning, normalisation,
// loop folding and repeatability.
#include "SoundMeasures.h"

#include "platform/audio/synth/ScoreReader.h"
#include "platform/audio/synth/Synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using namespace synthtest;

// A one-instrument score; `instrument` and `body` are spliced into the JSON.
std::string score(const std::string& instrument, const std::string& body, const std::string& top = "") {
  return R"({)" + top + R"("instruments": {"i": )" + instrument + "}, " + body + "}";
}

const std::string SINE =
    R"({"wave": "sine", "env": {"attack": 0.01, "decay": 0.1, "sustain": 1, "release": 0.05}})";

struct PitchCase {
  const char* notes;
  double hz;
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.notes; }

class TrackPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(TrackPitch, NotesSoundAtTheirEqualTemperedFrequency) {
  std::string inst = R"({"wave": "sine", "note": "E4", "env": {"attack": 0.01, "sustain": 1}})";
  synth::PcmSound s = renderText(score(inst, R"("tempo": 60, "tracks": [{"instrument": "i", "notes": ")" +
                                                 std::string(GetParam().notes) + R"("}])"));
  std::vector<double> x = channel(s);
  // Measured over the steady middle of a 2 s note.
  EXPECT_NEAR(crossingRate(x, 44100, 22050, 66150), GetParam().hz, GetParam().hz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Notes, TrackPitch,
                         testing::Values(PitchCase{"A4:2", 440}, PitchCase{"C4:2", 261.63},
                                         PitchCase{"A2:2", 110}, PitchCase{"F#5:2", 739.99},
                                         PitchCase{"Bb3:2", 233.08}, PitchCase{"x:2", 329.63}));

TEST(Synthesizer, TransposeShiftsEveryNoteBySemitones) {
  synth::PcmSound s = renderText(
      score(SINE, R"("tempo": 60, "tracks": [{"instrument": "i", "transpose": -12, "notes": "A4:2"}])"));
  EXPECT_NEAR(crossingRate(channel(s), 44100, 22050, 66150), 220, 2.2);
}

TEST(Synthesizer, AFrequencySweepGlidesFromItsStartToItsEnd) {
  synth::PcmSound s = renderText(
      score(SINE, R"("events": [{"instrument": "i", "length": 1, "freq": 200, "to": 800, "time": 0.5}])"));
  std::vector<double> x = channel(s);
  EXPECT_NEAR(crossingRate(x, 44100, 441, 2646), 205, 15);     // 10..60 ms: still near 200 Hz
  EXPECT_NEAR(crossingRate(x, 44100, 11025, 12348), 400, 25);  // 0.25 s: half way in pitch
  EXPECT_NEAR(crossingRate(x, 44100, 26460, 39690), 800, 8);   // 0.6..0.9 s: holding 800 Hz
}

TEST(Synthesizer, AnInstrumentPitchGlideFallsOntoTheNote) {
  std::string kick =
      R"({"wave": "sine", "pitch": {"from": 24, "time": 0.2}, "env": {"attack": 0.001, "sustain": 1}})";
  synth::PcmSound s =
      renderText(score(kick, R"("tempo": 60, "tracks": [{"instrument": "i", "notes": "A3:1"}])"));
  std::vector<double> x = channel(s);
  EXPECT_GT(crossingRate(x, 44100, 0, 2205), 500);            // first 50 ms: well above A3
  EXPECT_NEAR(crossingRate(x, 44100, 13230, 39690), 220, 3);  // after the glide
}

TEST(Synthesizer, EnvelopeStartsSilentHoldsForTheNoteAndReleasesToZero) {
  std::string inst =
      R"({"wave": "sine", "env": {"attack": 0.05, "decay": 0.05, "sustain": 0.5, "release": 0.2}})";
  synth::PcmSound s =
      renderText(score(inst, R"("events": [{"instrument": "i", "length": 0.5, "freq": 440}])"));
  std::vector<double> x = channel(s);
  EXPECT_EQ(x.front(), 0);
  EXPECT_EQ(x.back(), 0);
  EXPECT_NEAR(s.seconds(), 0.5 + 0.2, 0.03);
  double sustain = rms(x, 13230, 19845);      // 0.30..0.45 s
  double attack = rms(x, 0, 441);             // first 10 ms, still rising
  double lateRelease = rms(x, 28665, 29988);  // 0.65..0.68 s
  EXPECT_LT(attack, sustain * 0.5);
  EXPECT_LT(lateRelease, sustain * 0.1);
}

TEST(Synthesizer, PercussiveNotesEndWhenTheirDecayDoesEvenIfHeldLonger) {
  std::string inst =
      R"({"wave": "sine", "env": {"attack": 0.002, "decay": 0.1, "sustain": 0, "release": 0.5}})";
  synth::PcmSound s = renderText(score(inst, R"("events": [{"instrument": "i", "length": 2, "freq": 440}])"));
  EXPECT_LT(s.seconds(), 0.15);
}

struct FilterCase {
  const char* filter;
  double passHz, stopHz;  // a tone the filter lets through and one it holds back
  double maxRatio;        // the held-back tone's level relative to the passed one
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.filter << " " << c.passHz << "/" << c.stopHz; }

class ToneFilter : public testing::TestWithParam<FilterCase> {};

// Two sine notes through the same filter, one after the other in one sound, so normalisation
// leaves their ratio alone.
TEST_P(ToneFilter, PassesItsBandAndHoldsBackTheRest) {
  const FilterCase& c = GetParam();
  std::string inst =
      std::string(R"({"wave": "sine", "env": {"attack": 0.01, "sustain": 1}, "filter": )") + c.filter + "}";
  synth::PcmSound s = renderText(score(inst, R"("events": [
      {"instrument": "i", "at": 0, "length": 0.5, "freq": )" +
                                                 std::to_string(c.passHz) + R"(},
      {"instrument": "i", "at": 0.6, "length": 0.5, "freq": )" +
                                                 std::to_string(c.stopHz) + "}]"));
  std::vector<double> x = channel(s);
  double passed = rms(x, 8820, 19845), held = rms(x, 35280, 46305);  // 0.2..0.45 s, 0.8..1.05 s
  EXPECT_GT(held, 0) << "the held-back tone vanished entirely";
  EXPECT_LT(held / passed, c.maxRatio);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ToneFilter,
    testing::Values(FilterCase{R"({"type": "lowpass", "cutoff": 800})", 200, 3200, 0.08},
                    FilterCase{R"({"type": "highpass", "cutoff": 800})", 3200, 200, 0.08},
                    FilterCase{R"({"type": "bandpass", "cutoff": 2000, "q": 4})", 2000, 500, 0.09},
                    FilterCase{R"({"type": "bandpass", "cutoff": 2000, "q": 4})", 2000, 8000, 0.09}));

TEST(Synthesizer, KeytrackMovesTheCutoffWithThePitch) {
  // Cutoff 300 Hz at C4; with full keytrack a C6 note hears it at 1200 Hz and passes.
  synth::PcmSound s = renderText(R"({"instruments": {
      "fixed": {"env": {"attack": 0.01, "sustain": 1}, "filter": {"type": "lowpass", "cutoff": 300}},
      "tracked": {"env": {"attack": 0.01, "sustain": 1},
                  "filter": {"type": "lowpass", "cutoff": 300, "keytrack": 1}}},
    "events": [{"instrument": "fixed", "at": 0, "length": 0.5, "freq": "C6"},
               {"instrument": "tracked", "at": 0.6, "length": 0.5, "freq": "C6"}]})");
  std::vector<double> x = channel(s);
  EXPECT_GT(rms(x, 35280, 46305), 5 * rms(x, 8820, 19845));
}

TEST(Synthesizer, AFilterSweepDarkensASawAsItCloses) {
  std::string inst = R"({"wave": "saw", "env": {"attack": 0.005, "sustain": 1},
                          "filter": {"type": "lowpass", "cutoff": 8000, "to": 300, "time": 0.5}})";
  synth::PcmSound s = renderText(score(inst, R"("events": [{"instrument": "i", "length": 1, "freq": 220}])"));
  std::vector<double> x = channel(s);
  // RMS of the first difference over RMS weighs each partial by its frequency: a measure of
  // brightness.
  auto brightness = [&](size_t a, size_t b) {
    double d = 0;
    for (size_t i = a + 1; i < b; ++i) d += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    return std::sqrt(d / static_cast<double>(b - a)) / rms(x, a, b);
  };
  EXPECT_GT(brightness(441, 2205), 3 * brightness(30870, 39690));
}

TEST(Synthesizer, EchoRepeatsFallByTheFeedback) {
  std::string blip =
      R"({"wave": "sine", "env": {"attack": 0.002, "decay": 0.03, "sustain": 0, "release": 0.01}})";
  synth::PcmSound s =
      renderText(score(blip, R"("events": [{"instrument": "i", "length": 0.03, "freq": 1000, "echo": 1}])",
                       R"("echo": {"time": 0.25, "feedback": 0.5, "damp": 20000, "mix": 1}, )"));
  std::vector<double> x = channel(s);
  double first = peak(std::vector<double>(x.begin() + 11025, x.begin() + 13230));   // 0.25..0.30 s
  double second = peak(std::vector<double>(x.begin() + 22050, x.begin() + 24255));  // 0.50..0.55 s
  double between = peak(std::vector<double>(x.begin() + 4410, x.begin() + 10584));  // 0.10..0.24 s
  EXPECT_NEAR(second / first, 0.5, 0.05);
  EXPECT_LT(between, first * 0.01);
}

TEST(Synthesizer, StereoPanPutsANoteOnOneSide) {
  synth::PcmSound s =
      renderText(score(SINE, R"("events": [{"instrument": "i", "length": 0.5, "freq": 440, "pan": -0.9}])",
                       R"("channels": 2, )"));
  ASSERT_EQ(s.channels, 2);
  EXPECT_GT(rms(channel(s, 0)), 5 * rms(channel(s, 1)));
}

class Normalise : public testing::TestWithParam<double> {};

TEST_P(Normalise, ThePeakLandsOnTheScoresLevel) {
  std::string top = R"("peak": )" + std::to_string(GetParam()) + ", ";
  synth::PcmSound s =
      renderText(score(SINE, R"("events": [{"instrument": "i", "length": 0.3, "freq": 330}])", top));
  EXPECT_NEAR(dbfs(peak(channel(s))), GetParam(), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Levels, Normalise, testing::Values(-1.0, -6.0, -20.0));

// A sustained note that starts one beat before the end of a four-beat loop rings on past
// it: the loop must carry that part over to its start.
const std::string LOOPING =
    score(R"({"wave": "triangle", "env": {"attack": 0.05, "sustain": 1, "release": 0.3}})",
          R"("tempo": 120, "bars": 1, "loop": true, "tracks": [{"instrument": "i", "notes": "r:3 A3:1"}])",
          R"("reverb": {"size": 0.5, "mix": 1}, )");

TEST(Synthesizer, ALoopIsExactlyItsBarsLong) {
  synth::PcmSound s = renderText(LOOPING);
  EXPECT_TRUE(s.loops);
  EXPECT_EQ(s.frames(), 88200u);  // 4 beats at 120 a minute
}

TEST(Synthesizer, ALoopCarriesWhatRingsPastItsEndIntoItsStart) {
  std::vector<double> x = channel(renderText(LOOPING));
  // The note (beat 3, i.e. 1.5 s) is released at the loop's end; its release and the reverb
  // are heard at the start, and the last frame flows into the first.
  EXPECT_GT(rms(x, 0, 2205), 0.05 * rms(x, 66150, 88200));
  double typical = 0;
  for (size_t i = x.size() - 200; i < x.size(); ++i) typical = std::max(typical, std::fabs(x[i] - x[i - 1]));
  EXPECT_LE(std::fabs(x.front() - x.back()), 1.5 * typical + 1);
}

TEST(Synthesizer, RenderingIsRepeatable) {
  std::string noisy = R"({"wave": "saw", "voices": 3, "detune": 20, "noise": 0.5,
                           "env": {"attack": 0.01, "sustain": 1}})";
  std::string text = score(noisy, R"("events": [{"instrument": "i", "length": 0.2, "freq": 300,
                                       "repeat": {"count": 3, "every": 0.1}}])");
  EXPECT_EQ(renderText(text).samples, renderText(text).samples);
}

TEST(Synthesizer, RepeatsStepInPitchAndFade) {
  std::string inst = R"({"wave": "sine", "env": {"attack": 0.005, "sustain": 1, "release": 0.01}})";
  synth::PcmSound s = renderText(score(inst, R"("events": [{"instrument": "i", "length": 0.3, "freq": 440,
                "repeat": {"count": 2, "every": 0.5, "step": 12, "fade": 0.5}}])"));
  std::vector<double> x = channel(s);
  EXPECT_NEAR(crossingRate(x, 44100, 2205, 11025), 440, 6);
  EXPECT_NEAR(crossingRate(x, 44100, 24255, 33075), 880, 9);
  EXPECT_NEAR(rms(x, 24255, 33075) / rms(x, 2205, 11025), 0.5, 0.03);
}

}  // namespace

namespace {

using namespace synthtest;

// The energy of a signal in a band (Hz), by a plain DFT over its middle 0.2 s.
double bandEnergy(const std::vector<double>& x, double lo, double hi) {
  const size_t n = 8820, from = x.size() / 2 - n / 2;
  double e = 0;
  for (double f = lo; f <= hi; f += 5) {
    double c = 0, s = 0;
    for (size_t k = 0; k < n; ++k) {
      c += x[from + k] * std::cos(2 * M_PI * f * static_cast<double>(k) / 44100);
      s += x[from + k] * std::sin(2 * M_PI * f * static_cast<double>(k) / 44100);
    }
    e += c * c + s * s;
  }
  return e;
}

// A voice through the formants of "a" is loud around 800-1150 Hz; through those of "u", around
// 300-700 Hz and quiet above 1 kHz.
TEST(Synthesizer, AFormantShapesASawLikeTheVowelItNames) {
  auto vowel = [](const char* v) {
    return channel(renderText(std::string(R"({"instruments": {"voice": {"wave": "saw", "formant": {"vowel": ")") + v +
                              R"("}}}, "events": [{"instrument": "voice", "length": 0.6, "freq": 110}]})"));
  };
  const std::vector<double> a = vowel("a"), u = vowel("u");
  EXPECT_GT(bandEnergy(a, 750, 1200), 3 * bandEnergy(a, 280, 380)) << "a";
  EXPECT_GT(bandEnergy(u, 280, 380), 3 * bandEnergy(u, 750, 1200)) << "u";
}

// Unison copies spread apart make the two sides differ; an echo's spread puts its first repeat
// on the left and its second on the right.
TEST(Synthesizer, SpreadCopiesAndAPingPongEchoWidenAStereoSound) {
  auto sides = [](const std::string& json) {
    const synth::PcmSound s = renderText(json);
    return std::make_pair(channel(s, 0), channel(s, 1));
  };
  const auto [narrowL, narrowR] = sides(
      R"({"channels": 2, "instruments": {"pad": {"wave": "saw", "voices": 4, "detune": 20}}, "events": [{"instrument": "pad", "length": 0.5, "freq": 220}]})");
  EXPECT_EQ(narrowL, narrowR);
  const auto [wideL, wideR] = sides(
      R"({"channels": 2, "instruments": {"pad": {"wave": "saw", "voices": 4, "detune": 20, "spread": 1}}, "events": [{"instrument": "pad", "length": 0.5, "freq": 220}]})");
  double diff = 0, sum = 0;
  for (size_t k = 0; k < wideL.size(); ++k) diff += std::fabs(wideL[k] - wideR[k]), sum += std::fabs(wideL[k]);
  EXPECT_GT(diff, 0.3 * sum);

  const auto [l, r] = sides(
      R"({"channels": 2, "echo": {"time": 0.2, "feedback": 0.5, "spread": 1}, "instruments": {"b": {"env": {"decay": 0.02, "sustain": 0}}},
          "events": [{"instrument": "b", "length": 0.02, "freq": 880, "echo": 1}]})");
  auto window = [](const std::vector<double>& x, double at) { return rms(x, static_cast<size_t>(at * 44100), static_cast<size_t>((at + 0.05) * 44100)); };
  EXPECT_GT(window(l, 0.2), 10 * window(r, 0.2)) << "the first repeat on the left";
  EXPECT_GT(window(r, 0.4), 10 * window(l, 0.4)) << "the second on the right";
}

}  // namespace
