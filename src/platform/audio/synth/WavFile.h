#pragma once
// Canonical RIFF/WAVE files: a 16-byte PCM "fmt " chunk and one "data" chunk of 16-bit
// little-endian samples.
#include "platform/audio/synth/Synthesizer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::synth {

std::vector<uint8_t> encodeWav(const PcmSound& sound);

// Writes whole or not at all (writeOutputFile), so a reader never sees half a file.
// Throws std::runtime_error naming the path when it cannot be written.
void writeWavFile(const std::string& path, const PcmSound& sound);

}  // namespace platform::synth
