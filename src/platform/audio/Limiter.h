#pragma once
// The look-ahead limiter on the game's output: the sound is delayed by a few milliseconds
// while its gain follows the highest true peak ahead (the peaks between samples too,
// estimated at four times the sample rate), so no peak passes the ceiling (-1 dBTP) and
// whatever stays under it passes exactly as it was, only delayed. The gain falls in time for
// a peak (over the look-ahead) and comes back smoothly after it.
//
// The mixer's audio thread runs it on every buffer; the session mix runs it on a whole
// recording, so what --mix renders is what the game plays.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

inline constexpr double LIMITER_CEILING_DBTP = -1;

class Limiter {
 public:
  static constexpr double LOOKAHEAD_SECONDS = 0.005;
  static constexpr double RELEASE_SECONDS = 0.1;  // the gain's way back towards 1 (time constant)
  // The gain the limiter aims at sits this far under the ceiling, for the estimate's error.
  static constexpr double MARGIN_DB = 0.2;

  Limiter(int sampleRate, int channels, double ceilingDb = LIMITER_CEILING_DBTP);
  // Limits `frames` frames of interleaved samples in place; the output lags the input by
  // latency() frames (silence comes out first).
  void process(float* samples, size_t frames);
  size_t latency() const { return _delayFrames; }
  // The lowest gain applied so far (1 when the sound never reached the ceiling).
  double lowestGain() const { return _lowest; }

 private:
  double truePeak(const float* frame);

  int _channels;
  size_t _lookahead;    // frames the gain takes to fall
  size_t _delayFrames;  // the look-ahead and the interpolator's own lag
  double _limit;     // linear, the ceiling less the margin
  double _release;   // per-frame recovery factor of the gain's distance to 1
  double _env = 1;   // the gain before smoothing
  double _lowest = 1;
  size_t _frame = 0;  // frames taken in
  // The last input frames, for the peaks between samples, per channel, newest last.
  std::vector<std::vector<float>> _history;
  size_t _historyPos = 0;
  std::vector<float> _delay;  // interleaved, _delayFrames frames
  size_t _delayPos = 0;
  std::deque<std::pair<size_t, double>> _minimum;  // (frame, wanted gain), increasing gains
  std::vector<double> _box;                        // the last _lookahead smoothed gains
  size_t _boxPos = 0;
  double _boxSum = 0;
};

// Limits a whole recording (one vector per channel) as the game's output does, with the
// latency taken out so the result lines up with the input. Returns the lowest gain applied.
double limitRecording(std::vector<std::vector<float>>& channels, int sampleRate,
                    double ceilingDb = LIMITER_CEILING_DBTP);

}  // namespace platform
