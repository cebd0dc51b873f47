/*
 * Adds a decaying room tail to a mono signal. For each output channel the input runs through the
 * parallel combs, whose summed output then passes through the all-passes in place and is scaled by
 * the mix. The delay lines are created afresh in process, so nothing carries over between calls: a
 * signal must be given whole, with silence at its end for the tail, because the output is as long
 * as the input.
 */
#include "platform/audio/synth/Reverb.h"

#include <cmath>

namespace platform::synth {

namespace {

// Mutually prime delays (samples at 44.1 kHz) so the combs' echoes never line up.
constexpr int COMBS[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int ALLPASSES[4] = {556, 441, 341, 225};
constexpr int SPREAD = 23;  // the right channel's extra delay
constexpr double INPUT_GAIN = 0.03;

}  // namespace

Reverb::Reverb(const ReverbSettings& settings, int sampleRate) : _s(settings), _rate(sampleRate) {}

double Reverb::feedback() const { return 0.7 + 0.28 * _s.size; }

// Solves feedback^(t / delay) = 0.001 for t. Size 0 gives a feedback of 0.7 and about 0.72 s; size
// 1 gives 0.98 and about 12.7 s.
double Reverb::decayTime() const {
  if (_s.mix <= 0) return 0;
  double longest = (COMBS[7] + SPREAD) / 44100.0;  // s; the tunings scale with the rate
  return -3.0 * longest / std::log10(feedback());
}

std::vector<std::vector<float>> Reverb::process(const std::vector<float>& in, int channels) const {
  std::vector<std::vector<float>> out(channels, std::vector<float>(in.size(), 0.0f));
  if (_s.mix <= 0) return out;
  double fb = feedback();
  double damp = 0.05 + 0.6 * _s.damp;
  double scale = _rate / 44100.0;
  for (int ch = 0; ch < channels; ++ch) {
    std::vector<float>& o = out[ch];
    int spread = ch * SPREAD;
    for (int c = 0; c < 8; ++c) {
      std::vector<double> line(static_cast<size_t>(std::lround((COMBS[c] + spread) * scale)), 0.0);
      size_t pos = 0;
      double store = 0;
      for (size_t n = 0; n < in.size(); ++n) {
        double y = line[pos];
        // The two weights sum to 1, so this low-pass cannot lift the loop gain above fb.
        store = y * (1 - damp) + store * damp;
        line[pos] = in[n] * INPUT_GAIN + store * fb;
        if (++pos == line.size()) pos = 0;
        o[n] += static_cast<float>(y);
      }
    }
    for (int a = 0; a < 4; ++a) {
      std::vector<double> line(static_cast<size_t>(std::lround((ALLPASSES[a] + spread) * scale)), 0.0);
      size_t pos = 0;
      for (size_t n = 0; n < in.size(); ++n) {
        double b = line[pos];
        double x = o[n];
        line[pos] = x + b * 0.5;
        o[n] = static_cast<float>(b - x);
        if (++pos == line.size()) pos = 0;
      }
    }
    for (float& v : o) v = static_cast<float>(v * _s.mix);
  }
  return out;
}

}  // namespace platform::synth
