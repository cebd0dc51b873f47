#include "platform/audio/Limiter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr int TAPS = 16;        // per phase of the interpolator
constexpr int OVERSAMPLE = 4;   // the peaks between samples at 1/4, 2/4 and 3/4

// Windowed-sinc interpolation weights for the points 1/4, 2/4 and 3/4 of the way from the
// sample TAPS/2 - 1 of the history to the next one.
const std::array<std::array<double, TAPS>, OVERSAMPLE - 1>& phases() {
  static const auto table = [] {
    std::array<std::array<double, TAPS>, OVERSAMPLE - 1> t{};
    for (int p = 1; p < OVERSAMPLE; ++p) {
      const double frac = static_cast<double>(p) / OVERSAMPLE;
      double sum = 0;
      for (int k = 0; k < TAPS; ++k) {
        const double x = (k - (TAPS / 2 - 1)) - frac;  // distance of tap k from the point
        const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double w = 0.42 + 0.5 * std::cos(std::numbers::pi * x / (TAPS / 2)) +
                         0.08 * std::cos(2 * std::numbers::pi * x / (TAPS / 2));  // Blackman
        t[p - 1][k] = sinc * w;
        sum += t[p - 1][k];
      }
      for (double& v : t[p - 1]) v /= sum;
    }
    return t;
  }();
  return table;
}

}  // namespace

Limiter::Limiter(int sampleRate, int channels, double ceilingDb)
    : _channels(std::max(1, channels)),
      _lookahead(std::max<size_t>(1, static_cast<size_t>(std::lround(LOOKAHEAD_SECONDS * sampleRate)))),
      _delayFrames(_lookahead + TAPS / 2),
      _limit(std::pow(10.0, (ceilingDb - MARGIN_DB) / 20)),
      _release(std::exp(-1.0 / (RELEASE_SECONDS * sampleRate))),
      _history(static_cast<size_t>(_channels), std::vector<float>(TAPS, 0.0f)),
      _delay(_delayFrames * static_cast<size_t>(_channels), 0.0f),
      _box(_lookahead, 1.0),
      _boxSum(static_cast<double>(_lookahead)) {}

double Limiter::truePeak(const float* frame) {
  const auto& w = phases();
  double peak = 0;
  for (int c = 0; c < _channels; ++c) {
    std::vector<float>& h = _history[static_cast<size_t>(c)];
    h[_historyPos] = frame[c];
    // The sample TAPS/2 - 1 back from the newest: between it and the next, the points.
    const size_t oldest = (_historyPos + 1) % TAPS;
    const double mid = h[(oldest + TAPS / 2 - 1) % TAPS];
    peak = std::max(peak, std::fabs(static_cast<double>(frame[c])));
    peak = std::max(peak, std::fabs(mid));
    for (const auto& phase : w) {
      double v = 0;
      for (int k = 0; k < TAPS; ++k) v += phase[static_cast<size_t>(k)] * h[(oldest + static_cast<size_t>(k)) % TAPS];
      peak = std::max(peak, std::fabs(v));
    }
  }
  _historyPos = (_historyPos + 1) % TAPS;
  return peak;
}

void Limiter::process(float* samples, size_t frames) {
  const size_t ch = static_cast<size_t>(_channels);
  for (size_t n = 0; n < frames; ++n) {
    float* frame = samples + n * ch;
    // The gain this frame needs, kept as the lowest over the look-ahead window.
    const double peak = truePeak(frame);
    const double wanted = peak > _limit ? _limit / peak : 1.0;
    // The interpolator finds a peak up to TAPS/2 frames after its sample came in: the window
    // is that much longer, and so is the delay.
    while (!_minimum.empty() && _minimum.back().second >= wanted) _minimum.pop_back();
    _minimum.emplace_back(_frame, wanted);
    while (_minimum.front().first + _delayFrames + 1 <= _frame) _minimum.pop_front();
    const double lowest = _minimum.front().second;
    // Down at once, back up slowly; then averaged over the look-ahead, so the gain has
    // reached its low before the peak leaves the delay.
    _env = lowest < _env ? lowest : std::min(lowest, 1 - (1 - _env) * _release);
    if (_env > 1 - 1e-9 && lowest >= 1) _env = 1;
    _boxSum += _env - _box[_boxPos];
    _box[_boxPos] = _env;
    _boxPos = (_boxPos + 1) % _lookahead;
    double gain = _boxSum / static_cast<double>(_lookahead);
    if (gain > 1 - 1e-9) gain = 1;  // exactly transparent once every gain of the box is 1
    _lowest = std::min(_lowest, gain);
    // Out comes the frame taken in _delayFrames frames ago, at the gain.
    float* delayed = _delay.data() + _delayPos * ch;
    for (size_t c = 0; c < ch; ++c) {
      const float in = frame[c];
      frame[c] = static_cast<float>(delayed[c] * gain);
      delayed[c] = in;
    }
    _delayPos = (_delayPos + 1) % _delayFrames;
    ++_frame;
  }
}

double limitRecording(std::vector<std::vector<float>>& channels, int sampleRate, double ceilingDb) {
  if (channels.empty()) return 1;
  const size_t ch = channels.size(), frames = channels[0].size();
  Limiter limiter(sampleRate, static_cast<int>(ch), ceilingDb);
  const size_t lag = limiter.latency();
  std::vector<float> buffer((frames + lag) * ch, 0.0f);
  for (size_t n = 0; n < frames; ++n)
    for (size_t c = 0; c < ch; ++c) buffer[n * ch + c] = channels[c][n];
  limiter.process(buffer.data(), frames + lag);
  for (size_t n = 0; n < frames; ++n)
    for (size_t c = 0; c < ch; ++c) channels[c][n] = buffer[(n + lag) * ch + c];
  return limiter.lowestGain();
}

}  // namespace platform
