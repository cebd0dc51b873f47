/*
 * Replays a log of play and stop events offline and adds each sound into a stereo float mix. Each
 * play is matched to its end by a forward scan of the log, then read frame by frame through its
 * own gain shape, so overlapping sounds simply sum. The sum is left unlimited; the conversion to
 * 16 bits is where overshoot is held and counted.
 */
#include "platform/audio/synth/SessionMix.h"

#include "platform/audio/SoundShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::synth {

namespace {

using Kind = NullAudioBackend::Event::Kind;

// When the sound started by the play at `index` is stopped: its stop, or the next stop-all.
double stopTime(const SoundLog& log, size_t index) {
  const auto& play = log.events[index];
  for (size_t i = index + 1; i < log.events.size(); ++i) {
    const auto& e = log.events[i];
    if (e.kind == Kind::StopAll || (e.kind == Kind::Stop && e.handle == play.handle)) return e.time;
  }
  return std::numeric_limits<double>::infinity();
}

}  // namespace

std::vector<std::vector<float>> mixSession(const SoundLog& log, const SoundLookup& sounds, int rate) {
  const size_t frames = static_cast<size_t>(std::ceil(log.length * rate));
  std::vector<std::vector<float>> out(2, std::vector<float>(frames, 0.0f));
  for (size_t i = 0; i < log.events.size(); ++i) {
    const auto& e = log.events[i];
    if (e.kind != Kind::Play) continue;
    const PcmSound* s = sounds(e.name);
    if (!s || s->frames() == 0) continue;
    // A play that starts at or past the log's end adds nothing, because the frame loop below never
    // runs.
    const size_t start = static_cast<size_t>(std::lround(e.time * rate));
    const double stopAt = stopTime(log, i);
    const size_t stop = std::isfinite(stopAt) ? static_cast<size_t>(std::lround(stopAt * rate)) : frames;
    const size_t len = s->frames();
    const size_t ch = static_cast<size_t>(s->channels);
    SoundShape shape(rate, e.volume);
    for (size_t n = start, pos = 0; n < frames && !shape.silent(); ++n, ++pos) {
      if (!e.loop && pos >= len) break;
      // Stopping only begins the fade-out; the loop goes on until the shape reports silence, so
      // the tail sounds after the stop frame.
      if (n == stop) shape.stop();
      const float g = shape.next() / 32768.0f;
      const size_t at = (pos % len) * ch;
      // With one channel both indices name the same sample; with two, the second is the right one.
      const float l = s->samples[at] * g, r = s->samples[at + ch - 1] * g;
      out[0][n] += l;
      out[1][n] += r;
    }
  }
  return out;
}

PcmSound toPcm(const std::vector<std::vector<float>>& mix, int rate, size_t& clipped) {
  PcmSound pcm;
  pcm.sampleRate = rate;
  pcm.channels = static_cast<int>(mix.size());
  const size_t frames = mix.empty() ? 0 : mix[0].size();
  pcm.samples.resize(frames * mix.size());
  clipped = 0;
  for (size_t n = 0; n < frames; ++n)
    for (size_t c = 0; c < mix.size(); ++c) {
      // A value of 1.0 becomes 32768, is held at 32767 and counts as clipped, while -1.0 becomes
      // -32768 and fits.
      double v = std::round(mix[c][n] * 32768.0);
      if (v > 32767 || v < -32768) ++clipped;
      pcm.samples[n * mix.size() + c] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
  return pcm;
}

}  // namespace platform::synth
