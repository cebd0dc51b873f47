#pragma once
// A session's sounds mixed into one stereo recording as the game's mixer would play them:
// each sound from its start time at its effective volume, through the same fade-in, fade-out
// and gain curve (SoundShape), loops repeating until stopped, mono sounds on both speakers.
#include "platform/audio/SoundLog.h"
#include "platform/audio/synth/Synthesizer.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::synth {

// The rendered sound of a name, or null when there is none (its plays are then skipped).
using SoundLookup = std::function<const PcmSound*(const std::string&)>;

// Two channels in full scale units (±1; a loud mix may pass 1), `log.length` s long.
std::vector<std::vector<float>> mixSession(const SoundLog& log, const SoundLookup& sounds,
                                           int sampleRate = 44100);

// Rounds a mix to 16 bits; `clipped` counts the samples that had to be held at full scale.
PcmSound toPcm(const std::vector<std::vector<float>>& mix, int sampleRate, size_t& clipped);

}  // namespace platform::synth
