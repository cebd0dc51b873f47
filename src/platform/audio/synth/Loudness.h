#pragma once
// How loud a sound is heard: K-weighted loudness (ITU-R BS.1770) in LUFS, the measure the
// game's mix is levelled by. A mono sound counts as played on both speakers, as the game's
// stereo mixer plays it, so a mono and a stereo sound of the same signal measure alike.
#include "platform/audio/synth/Synthesizer.h"

#include <cstddef>
#include <vector>

namespace platform::synth {

// Per frame, the K-weighted power summed over the two speakers. A loop is weighted as it
// sounds the second time round (the filters run over it once before they are read).
class LoudnessTrace {
 public:
  LoudnessTrace() = default;
  // Samples in full scale units (±1), one vector per channel (1 or 2).
  LoudnessTrace(const std::vector<std::vector<float>>& channels, int sampleRate, bool loops);
  explicit LoudnessTrace(const PcmSound& sound);

  // Integrated loudness, gated as BS.1770 gates it (400 ms blocks, -70 LUFS absolute and
  // -10 LU relative gates); -200 for silence.
  double integrated() const;
  // The loudest `seconds` window (0.05: the loudest 50 ms; 3: the short-term maximum); a loop's
  // windows run on across its seam. A sound shorter than the window is measured whole.
  double loudest(double seconds) const;
  // The mean over `seconds` from `from` s (windows past the end count as silence).
  double window(double from, double seconds) const;

  size_t frames() const { return _power.size(); }
  int sampleRate() const { return _rate; }

 private:
  double meanSquare(size_t from, size_t count) const;
  std::vector<double> _power;
  std::vector<double> _sum;  // running sum of _power, one longer
  int _rate = 44100;
  bool _loops = false;
};

// The sound as a phone's small speaker gives it: everything below 200 Hz lost (a 4th-order
// Butterworth high-pass).
std::vector<std::vector<float>> throughSmallSpeaker(const std::vector<std::vector<float>>& channels,
                                                    int sampleRate);
// The part (0..1) of a sound's energy below `hz` (a 4th-order Butterworth low-pass).
double energyBelow(const std::vector<std::vector<float>>& channels, int sampleRate, double hz);

// LUFS of a mean K-weighted power; -200 for silence.
double lufs(double meanSquare);

// Samples of a PCM sound in full scale units, one vector per channel.
std::vector<std::vector<float>> toChannels(const PcmSound& sound);

}  // namespace platform::synth
