/*
 * Computes the repeats of a signal with two delay lines that feed each other, and estimates how
 * long they last. The filter state lives inside process, so calls do not affect one another.
 */
#include "platform/audio/synth/Echo.h"

#include <cmath>
#include <numbers>

namespace platform::synth {

Echo::Echo(const EchoSettings& settings, int sampleRate) : _s(settings), _rate(sampleRate) {}

std::vector<std::vector<float>> Echo::process(const std::vector<float>& in, int channels) const {
  std::vector<std::vector<float>> out(static_cast<size_t>(channels), std::vector<float>(in.size(), 0.0f));
  size_t d = static_cast<size_t>(std::lround(_s.time * _rate));
  // A delay as long as the input or longer would put its first repeat past the end of the output.
  if (d == 0 || d >= in.size()) return out;
  // Two lines take turns: odd[n] = in[n] + feedback × lowpass(even[n - d]) and
  // even[n] = feedback × lowpass(odd[n - d]); odd[n - d] and even[n - d] are the odd and the
  // even repeats.
  std::vector<float> odd(in.size()), even(in.size());
  double c = std::exp(-2 * std::numbers::pi * _s.damp / _rate);
  double lpOdd = 0, lpEven = 0;
  const double s = channels == 2 ? _s.spread : 0.0;
  for (size_t n = 0; n < in.size(); ++n) {
    double a = n >= d ? odd[n - d] : 0.0, b = n >= d ? even[n - d] : 0.0;
    lpOdd = (1 - c) * a + c * lpOdd;
    lpEven = (1 - c) * b + c * lpEven;
    odd[n] = static_cast<float>(in[n] + _s.feedback * lpEven);
    even[n] = static_cast<float>(_s.feedback * lpOdd);
    // The taps are read before the low-pass and feedback, so the first repeat has the input's full
    // level.
    out[0][n] = static_cast<float>(a * (1 + s) + b * (1 - s));
    if (channels == 2) out[1][n] = static_cast<float>(a * (1 - s) + b * (1 + s));
  }
  return out;
}

double Echo::decayTime() const {
  if (_s.time <= 0) return 0;
  if (_s.feedback <= 0.001) return _s.time;
  // With feedback 0.5 the logs give 9.97, rounded up to 10, so a time of 0.25 s yields 2.75 s.
  return _s.time * (1 + std::ceil(std::log(1e-3) / std::log(_s.feedback)));
}

}  // namespace platform::synth
