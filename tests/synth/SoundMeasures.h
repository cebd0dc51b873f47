#pragma once
// Measurements the synthesizer tests make on rendered sound, in plain sample arithmetic so
// they do not lean on the code under test: levels in dBFS, pitch from zero crossings.
#include "platform/audio/synth/ScoreReader.h"
#include "platform/audio/synth/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace synthtest {

namespace synth = platform::synth;

inline double dbfs(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

// One channel of an interleaved sound.
inline std::vector<double> channel(const synth::PcmSound& s, int ch = 0) {
  std::vector<double> out;
  for (size_t i = static_cast<size_t>(ch); i < s.samples.size(); i += static_cast<size_t>(s.channels))
    out.push_back(s.samples[i]);
  return out;
}

inline double peak(const std::vector<double>& x) {
  double p = 0;
  for (double v : x) p = std::max(p, std::fabs(v));
  return p;
}

inline double rms(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  if (from >= to) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// The loudest 50 ms of a sound (RMS), a rough stand-in for how loud it is heard.
inline double loudest50ms(const std::vector<double>& x, int rate) {
  size_t win = static_cast<size_t>(rate / 20), hop = win / 5;
  if (x.size() <= win) return rms(x);
  double best = 0;
  for (size_t s = 0; s + win <= x.size(); s += hop) best = std::max(best, rms(x, s, s + win));
  return best;
}

// Frequency (Hz) from the number of upward zero crossings between two frames.
inline double crossingRate(const std::vector<double>& x, int rate, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  int ups = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (x[i - 1] < 0 && x[i] >= 0) ++ups;
  return to > from ? ups * static_cast<double>(rate) / static_cast<double>(to - from) : 0;
}

// The true peak of a signal (full scale 1 or 32768 alike), from the samples and the points
// between them at 8 times the rate (windowed-sinc interpolation over 64 samples).
inline double truePeak(const std::vector<double>& x) {
  constexpr int UP = 8, HALF = 32;
  static const auto weights = [] {
    std::vector<std::vector<double>> w(UP, std::vector<double>(2 * HALF));
    for (int p = 0; p < UP; ++p)
      for (int k = 0; k < 2 * HALF; ++k) {
        const double d = (k - HALF + 1) - static_cast<double>(p) / UP;
        const double sinc = d == 0 ? 1.0 : std::sin(M_PI * d) / (M_PI * d);
        const double win = 0.5 + 0.5 * std::cos(M_PI * d / HALF);
        w[p][k] = sinc * win;
      }
    return w;
  }();
  double top = 0;
  for (size_t n = HALF; n + HALF < x.size(); ++n)
    for (int p = 0; p < UP; ++p) {
      double v = 0;
      for (int k = 0; k < 2 * HALF; ++k) v += weights[p][k] * x[n - HALF + 1 + k];
      top = std::max(top, std::fabs(v));
    }
  return top;
}

// The level music of the five chapters, all played as "music-game"; the flower chime's steps
// and the count's tick: the arrangements the game registers beside its eighteen sounds.
inline const std::vector<std::string> LEVEL_MUSIC{"music-game", "music-game-autumn", "music-game-night",
                                                  "music-game-volcano", "music-game-caves"};
inline const std::vector<std::string> FLOWER_CHIMES{"flower",   "flower-2", "flower-3", "flower-4",
                                                    "flower-5", "flower-6", "flower-7", "flower-8"};

inline const std::string& audioDir() {
  static const std::string dir = std::string(WICKFEN_SOURCE_DATA_DIR) + "/audio";
  return dir;
}

// One of the game's sounds rendered from its source in data/audio/, once per test run.
inline const synth::PcmSound& gameSound(const std::string& name) {
  static std::map<std::string, synth::PcmSound> rendered;
  auto it = rendered.find(name);
  if (it == rendered.end())
    it = rendered.emplace(name, synth::render(synth::readScoreFile(audioDir() + "/" + name + ".json"))).first;
  return it->second;
}

inline synth::PcmSound renderText(const std::string& json) {
  return synth::render(synth::readScore(json, "test.json"));
}

}  // namespace synthtest
