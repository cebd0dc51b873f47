#pragma once
// A feedback delay: each repeat comes `time` seconds after the last, `feedback` times as
// loud and a little darker (a one-pole low-pass at `damp` Hz inside the loop).
#include "platform/audio/synth/Score.h"

#include <vector>

namespace platform::synth {

class Echo {
 public:
  Echo(const EchoSettings& settings, int sampleRate);
  // The echoes of `in` (the dry signal is not included) for `channels` outputs (1 or 2), each
  // the length of `in`. In stereo the odd repeats lean to the left and the even ones to the
  // right by the settings' spread.
  std::vector<std::vector<float>> process(const std::vector<float>& in, int channels) const;
  // Seconds until the repeats have fallen below -60 dB.
  double decayTime() const;

 private:
  EchoSettings _s;
  int _rate;
};

}  // namespace platform::synth
