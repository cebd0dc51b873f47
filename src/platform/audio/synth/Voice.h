#pragma once
// Renders one note of an instrument: unison oscillators (or FM, or noise), pitch glide and
// vibrato, the amplitude envelope, tremolo and a swept filter.
#include "platform/audio/synth/Score.h"

#include <cstdint>
#include <vector>

namespace platform::synth {

// Where rendered notes go: the dry signal per output channel and the mono sends to the echo
// and the reverb. All buffers have the same length (frames).
struct Bus {
  std::vector<std::vector<float>> dry;
  std::vector<float> echo;
  std::vector<float> reverb;
};

class Voice {
 public:
  // `seed` makes the noise and the unison phases of this note repeatable.
  Voice(const Instrument& instrument, const Note& note, int sampleRate, uint64_t seed);
  // Frames from the note's start until it is silent (end of release or of a percussive decay).
  size_t frames() const { return _frames; }
  // Adds the note into `bus` from frame `start`; whatever falls past the bus's end is dropped.
  void mixInto(Bus& bus, size_t start) const;

 private:
  const Instrument& _ins;
  const Note& _note;
  int _rate;
  uint64_t _seed;
  size_t _gateFrames;
  size_t _frames;
};

}  // namespace platform::synth
