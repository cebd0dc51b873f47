#include "platform/audio/synth/Echo.h"

#include <cmath>
#include <numbers>

namespace platform::synth {

Echo::Echo(const EchoSettings& settings, int sampleRate) : _s(settings), _rate(sampleRate) {}

std::vector<float> Echo::process(const std::vector<float>& in) const {
  std::vector<float> out(in.size(), 0.0f);
  size_t d = static_cast<size_t>(std::lround(_s.time * _rate));
  if (d == 0 || d >= in.size()) return out;
  // line[n] = in[n] + feedback × lowpass(line[n - d]); the output is line[n - d].
  std::vector<float> line(in.size());
  double c = std::exp(-2 * std::numbers::pi * _s.damp / _rate);
  double lp = 0;
  for (size_t n = 0; n < in.size(); ++n) {
    double back = n >= d ? line[n - d] : 0.0;
    lp = (1 - c) * back + c * lp;
    line[n] = static_cast<float>(in[n] + _s.feedback * lp);
    out[n] = static_cast<float>(back);
  }
  return out;
}

double Echo::decayTime() const {
  if (_s.time <= 0) return 0;
  if (_s.feedback <= 0.001) return _s.time;
  return _s.time * (1 + std::ceil(std::log(1e-3) / std::log(_s.feedback)));
}

}  // namespace platform::synth
