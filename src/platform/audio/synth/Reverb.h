#pragma once
// A small room: eight damped feedback combs in parallel and four all-passes in series per
// output channel (Schroeder-Moorer), each channel tuned slightly apart for width.
#include "platform/audio/synth/Score.h"

#include <vector>

namespace platform::synth {

class Reverb {
 public:
  Reverb(const ReverbSettings& settings, int sampleRate);
  // The reverberation of a mono input for `channels` outputs (1 or 2), dry not included.
  std::vector<std::vector<float>> process(const std::vector<float>& in, int channels) const;
  // Seconds until the tail has fallen below -60 dB (from the longest comb).
  double decayTime() const;

 private:
  double feedback() const;
  ReverbSettings _s;
  int _rate;
};

}  // namespace platform::synth
