/*
 * Measures loudness by filtering each channel, squaring the result into a power per frame and
 * keeping a running sum of it. The integrated, loudest and window measures all take their averages
 * from that sum through meanSquare and turn them into LUFS at the end. Averaging is done on
 * powers, never on LUFS values. The small-speaker and low-energy helpers work on the samples
 * directly with a separate pair of filters.
 */
#include "platform/audio/synth/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

namespace {

// A second-order filter with its coefficients already divided by a0. It remembers two inputs and
// two outputs, so every channel needs an instance of its own.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double process(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K-weighting at any sample rate: a +4 dB shelf above about 1.7 kHz
// (the head) and a high-pass at 38 Hz (the ear's loss of bass), as BS.1770 defines them.
Biquad headShelf(double rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  // The tangent makes up for the frequency warping of the bilinear transform, so the corner stays
  // at f0 at any sample rate.
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  Biquad f;
  f.b0 = (vh + vb * k / q + k * k) / a0;
  f.b1 = 2 * (k * k - vh) / a0;
  f.b2 = (vh - vb * k / q + k * k) / a0;
  f.a1 = 2 * (k * k - 1) / a0;
  f.a2 = (1 - k / q + k * k) / a0;
  return f;
}

Biquad bassCut(double rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1 + k / q + k * k;
  Biquad f;
  // These three sum to 0, so a constant offset in the samples adds nothing to the loudness once
  // the filter has settled.
  f.b0 = 1;
  f.b1 = -2;
  f.b2 = 1;
  f.a1 = 2 * (k * k - 1) / a0;
  f.a2 = (1 - k / q + k * k) / a0;
  return f;
}

// In seconds: successive blocks overlap by three quarters.
constexpr double BLOCK = 0.4, BLOCK_STEP = 0.1;

// A second-order Butterworth section (RBJ's cookbook).
Biquad butterworth(double cutoff, double rate, bool highpass) {
  // This is sin(w) / (2Q) with the Butterworth Q of 1/√2.
  const double w = 2 * std::numbers::pi * cutoff / rate, alpha = std::sin(w) / std::sqrt(2.0),
               c = std::cos(w);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b0 = (highpass ? (1 + c) / 2 : (1 - c) / 2) / a0;
  f.b1 = (highpass ? -(1 + c) : 1 - c) / a0;
  f.b2 = f.b0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

std::vector<std::vector<float>> fourthOrder(const std::vector<std::vector<float>>& channels, double rate,
                                            double cutoff, bool highpass) {
  std::vector<std::vector<float>> out = channels;
  for (auto& x : out) {
    // Two equal sections in series double the slope; each is 3 dB down at the cutoff, so together
    // they are 6 dB down there.
    Biquad a = butterworth(cutoff, rate, highpass), b = butterworth(cutoff, rate, highpass);
    for (float& v : x) v = static_cast<float>(b.process(a.process(v)));
  }
  return out;
}

double energy(const std::vector<std::vector<float>>& channels) {
  double e = 0;
  for (const auto& x : channels)
    for (float v : x) e += static_cast<double>(v) * v;
  return e;
}

}  // namespace

std::vector<std::vector<float>> throughSmallSpeaker(const std::vector<std::vector<float>>& channels,
                                                    int rate) {
  return fourthOrder(channels, rate, 200, true);
}

double energyBelow(const std::vector<std::vector<float>>& channels, int rate, double hz) {
  const double all = energy(channels);
  // Silence gives 0 rather than 0 / 0.
  return all > 0 ? energy(fourthOrder(channels, rate, hz, false)) / all : 0;
}

// The logarithm of 0 is minus infinity, hence the fixed floor. A mean square of 0.01 gives
// -20.691.
double lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }

std::vector<std::vector<float>> toChannels(const PcmSound& sound) {
  const size_t ch = static_cast<size_t>(std::max(1, sound.channels));
  std::vector<std::vector<float>> out(ch, std::vector<float>(sound.frames()));
  // Samples are interleaved: in stereo, sample 5 goes to channel 1, frame 2.
  for (size_t i = 0; i < sound.frames() * ch; ++i) out[i % ch][i / ch] = sound.samples[i] / 32768.0f;
  return out;
}

LoudnessTrace::LoudnessTrace(const PcmSound& sound)
    : LoudnessTrace(toChannels(sound), sound.sampleRate, sound.loops) {}

LoudnessTrace::LoudnessTrace(const std::vector<std::vector<float>>& channels, int sampleRate, bool loops)
    : _rate(sampleRate), _loops(loops) {
  // The first channel sets the length, so the others must be at least as long.
  const size_t frames = channels.empty() ? 0 : channels[0].size();
  _power.assign(frames, 0.0);
  // A mono sound comes out of both speakers.
  const double speakers = channels.size() == 1 ? 2.0 : 1.0;
  for (const auto& x : channels) {
    Biquad shelf = headShelf(sampleRate), cut = bassCut(sampleRate);
    for (int pass = loops ? 0 : 1; pass < 2; ++pass)
      for (size_t n = 0; n < frames; ++n) {
        double y = cut.process(shelf.process(x[n]));
        // The first pass of a loop writes no power; it just leaves the filters in the state they
        // have at the seam.
        if (pass == 1) _power[n] += speakers * y * y;
      }
  }
  // With the leading 0, the power of frames a up to but not including b is _sum[b] - _sum[a],
  // whatever the window's length.
  _sum.assign(frames + 1, 0.0);
  for (size_t n = 0; n < frames; ++n) _sum[n + 1] = _sum[n] + _power[n];
}

double LoudnessTrace::meanSquare(size_t from, size_t count) const {
  const size_t frames = _power.size();
  if (count == 0 || frames == 0) return 0;
  double total = 0;
  if (_loops) {
    from %= frames;
    size_t left = count;
    // A window may go round the loop more than once: with 10 frames, from 8 and count 15, it takes
    // 2, 10 and 3 frames.
    while (left > 0) {
      size_t take = std::min(left, frames - from);
      total += _sum[from + take] - _sum[from];
      left -= take;
      from = 0;
    }
  } else if (from < frames) {
    size_t to = std::min(frames, from + count);
    total = _sum[to] - _sum[from];
  }
  // Dividing by the count asked for, not the frames found, is what makes the part past the end
  // count as silence.
  return total / static_cast<double>(count);
}

double LoudnessTrace::integrated() const {
  const size_t frames = _power.size();
  const size_t block = static_cast<size_t>(std::lround(BLOCK * _rate));
  const size_t step = static_cast<size_t>(std::lround(BLOCK_STEP * _rate));
  std::vector<double> blocks;
  if (frames <= block) {
    blocks.push_back(meanSquare(0, std::max<size_t>(frames, 1)));
  } else {
    // Without a loop the last block must still fit. One second at 44100 Hz has blocks of 17640
    // frames every 4410, so 7 of them.
    size_t end = _loops ? frames : frames - block + 1;
    for (size_t s = 0; s < end; s += step) blocks.push_back(meanSquare(s, block));
  }
  auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    size_t n = 0;
    for (double z : blocks)
      if (lufs(z) > gateLufs) sum += z, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  double ungated = gatedMean(-70);
  if (ungated <= 0) return -200;
  // The second gate lies 10 below the mean of the blocks that passed the first: a mean of -20
  // drops blocks at -30 or quieter.
  return lufs(gatedMean(lufs(ungated) - 10));
}

double LoudnessTrace::loudest(double seconds) const {
  const size_t frames = _power.size();
  size_t win = static_cast<size_t>(std::lround(seconds * _rate));
  if (frames == 0) return -200;
  if (win >= frames && !_loops) return lufs(meanSquare(0, frames));
  win = std::max<size_t>(win, 1);
  // Windows start a tenth of their length apart, which saves work but can miss the exact peak
  // position slightly.
  const size_t hop = std::max<size_t>(1, win / 10);
  const size_t end = _loops ? frames : frames - win + 1;
  double best = 0;
  for (size_t s = 0; s < end; s += hop) best = std::max(best, meanSquare(s, win));
  return lufs(best);
}

double LoudnessTrace::window(double from, double seconds) const {
  size_t start = static_cast<size_t>(std::lround(std::max(0.0, from) * _rate));
  size_t count = static_cast<size_t>(std::lround(seconds * _rate));
  return lufs(meanSquare(start, count));
}

}  // namespace platform::synth
