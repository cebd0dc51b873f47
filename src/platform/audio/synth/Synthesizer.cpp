/*
 * Turns a score into sound in two stages. The first mixes each note's voice into a dry bus and two
 * effect sends, adds echo and reverb back, removes DC, then folds a loop or trims a one-shot. The
 * second measures the peak of that finished mix and scales it to 16 bits, so folding and trimming
 * have already shaped the level it sees.
 */
#include "platform/audio/synth/Synthesizer.h"

#include "platform/audio/synth/Echo.h"
#include "platform/audio/synth/Reverb.h"
#include "platform/audio/synth/Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::synth {

namespace {

constexpr double SILENCE_DB = -70;  // one-shots end where they stay below this, relative to peak
constexpr double END_FADE = 0.01;   // s, linear fade on the last frames of a one-shot
constexpr double DC_CUTOFF = 20;    // Hz, high-pass on the whole mix
constexpr double MAX_TAIL = 30;     // s

// Each step can be undone modulo 2^64, so different note indices give different seeds. Adding 1
// keeps the first note from hashing zero to zero.
uint64_t noteSeed(size_t index) {
  uint64_t z = (index + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void removeDc(std::vector<float>& x, int rate) {
  // One-pole coefficient: at 44100 Hz it is about 0.99715, so a constant input dies away while
  // audible pitches pass almost unchanged.
  double r = 1 - 2 * std::numbers::pi * DC_CUTOFF / rate;
  double x1 = 0, y1 = 0;
  for (float& v : x) {
    double y = v - x1 + r * y1;
    x1 = v;
    y1 = y;
    v = static_cast<float>(y);
  }
}

}  // namespace

std::vector<std::vector<float>> renderMix(const Score& score) {
  const int rate = score.sampleRate;
  const int channels = score.channels;
  Echo echo(score.echo, rate);
  Reverb reverb(score.reverb, rate);

  std::vector<Voice> voices;
  // The voices keep references into the score, so the score must outlive them. Their order matches
  // the notes, which the mixing loop below relies on.
  voices.reserve(score.notes.size());
  double soundEnd = score.length;
  for (size_t i = 0; i < score.notes.size(); ++i) {
    const Note& n = score.notes[i];
    voices.emplace_back(score.instruments[n.instrument], n, rate, noteSeed(i));
    soundEnd = std::max(soundEnd, n.start + static_cast<double>(voices.back().frames()) / rate);
  }
  double effectsTail = echo.decayTime() + reverb.decayTime();
  // An explicit tail fixes the length. Otherwise a 4 s score whose last note ends at 4.5 s, with 2
  // s of effects, renders 6.51 s.
  double total = score.tail > 0 ? score.length + score.tail
                                : std::min(soundEnd + effectsTail, score.length + MAX_TAIL) + 0.01;
  size_t frames = static_cast<size_t>(std::ceil(total * rate));

  Bus bus;
  bus.dry.assign(channels, std::vector<float>(frames, 0.0f));
  bus.echo.assign(frames, 0.0f);
  bus.reverb.assign(frames, 0.0f);
  for (size_t i = 0; i < voices.size(); ++i)
    voices[i].mixInto(bus, static_cast<size_t>(std::lround(score.notes[i].start * rate)));

  std::vector<std::vector<float>> out = std::move(bus.dry);
  if (score.echo.time > 0 && score.echo.mix > 0) {
    std::vector<std::vector<float>> wet = echo.process(bus.echo, channels);
    for (int c = 0; c < channels; ++c)
      for (size_t n = 0; n < frames; ++n) out[c][n] += static_cast<float>(wet[c][n] * score.echo.mix);
  }
  if (score.reverb.mix > 0) {
    std::vector<std::vector<float>> wet = reverb.process(bus.reverb, channels);
    for (int c = 0; c < channels; ++c)
      for (size_t n = 0; n < frames; ++n) out[c][n] += wet[c][n];
  }
  // Runs before the fold so that the filter's own settling past the loop end is wrapped round as
  // well.
  for (auto& ch : out) removeDc(ch, rate);

  if (score.loop) {
    // One period of the piece played for ever: frame n of the period hears frame n + kL of
    // the single rendering for every k.
    size_t period = static_cast<size_t>(std::lround(score.length * rate));
    for (auto& ch : out) {
      // With a period of 100 frames, frame 250 is added to frame 50. Sources lie past the period
      // and targets inside it, so no source is changed before it is read.
      for (size_t n = period; n < ch.size(); ++n) ch[n % period] += ch[n];
      ch.resize(period);
    }
    return out;
  }

  float peak = 0;
  for (const auto& ch : out)
    for (float v : ch) peak = std::max(peak, std::fabs(v));
  float floor = peak * static_cast<float>(std::pow(10.0, SILENCE_DB / 20));
  size_t last = 0;
  // Each channel is searched backwards only down to the latest loud frame found so far, so the
  // longest channel decides. An all-zero mix leaves this at 0.
  for (const auto& ch : out)
    for (size_t n = ch.size(); n-- > last;)
      if (std::fabs(ch[n]) > floor) {
        last = n;
        break;
      }
  size_t keep = std::min(frames, last + 1 + static_cast<size_t>(END_FADE * rate));
  size_t fade = std::min(static_cast<size_t>(END_FADE * rate), keep);
  for (auto& ch : out) {
    ch.resize(keep);
    // The last frame is multiplied by 0 and the one before it by 1/fade, so the sound ends exactly
    // on zero.
    for (size_t i = 0; i < fade; ++i) ch[keep - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  return out;
}

PcmSound render(const Score& score) {
  std::vector<std::vector<float>> mix = renderMix(score);
  PcmSound pcm;
  pcm.sampleRate = score.sampleRate;
  pcm.channels = score.channels;
  pcm.loops = score.loop;
  float peak = 0;
  for (const auto& ch : mix)
    for (float v : ch) peak = std::max(peak, std::fabs(v));
  // With peakDb at -6 the loudest sample lands near 16422. A silent mix gets gain 0 rather than a
  // division by zero.
  double gain = peak > 0 ? std::pow(10.0, score.peakDb / 20) * 32767.0 / peak : 0.0;
  size_t frames = mix.empty() ? 0 : mix[0].size();
  pcm.samples.resize(frames * static_cast<size_t>(pcm.channels));
  for (size_t n = 0; n < frames; ++n)
    for (int c = 0; c < pcm.channels; ++c) {
      double v = std::clamp(std::round(mix[c][n] * gain), -32767.0, 32767.0);
      pcm.samples[n * pcm.channels + c] = static_cast<int16_t>(v);
    }
  return pcm;
}

}  // namespace platform::synth
