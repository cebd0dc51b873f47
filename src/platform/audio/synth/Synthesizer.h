#pragma once
// Renders a Score to 16-bit PCM. Loops come out exactly one period long with everything
// that rings past the end (releases, echo, reverb) folded back onto the start, so the last
// frame flows into the first. One-shots are cut where they have fallen silent and end on a
// short fade. Either way the result is normalised to the score's peak level.
#include "platform/audio/synth/Score.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::synth {

struct PcmSound {
  int sampleRate = 44100;
  int channels = 1;
  bool loops = false;
  std::vector<int16_t> samples;  // interleaved by channel
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

// Deterministic: the same score always gives the same samples.
PcmSound render(const Score& score);

// The rendered mix before normalisation and quantisation, one vector per channel, already
// folded (loops) or trimmed (one-shots).
std::vector<std::vector<float>> renderMix(const Score& score);

}  // namespace platform::synth
