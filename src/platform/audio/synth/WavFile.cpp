/*
 * Lays out a 44-byte header followed by the samples in memory, then hands the whole buffer to the
 * file writer in one piece.
 */
#include "platform/audio/synth/WavFile.h"

#include "platform/OutputFile.h"

#include <cstring>
#include <stdexcept>

namespace platform::synth {

namespace {

// Storing byte by byte gives little-endian output whatever the machine's own byte order.
void put16(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v & 0xff);
  at[1] = static_cast<uint8_t>((v >> 8) & 0xff);
}

void put32(uint8_t* at, uint32_t v) {
  put16(at, v & 0xffff);
  put16(at + 2, v >> 16);
}

// Copies exactly four characters without a terminator, which is why "fmt " needs its trailing
// space.
void putTag(uint8_t* at, const char* tag) { std::memcpy(at, tag, 4); }

}  // namespace

std::vector<uint8_t> encodeWav(const PcmSound& sound) {
  const uint32_t channels = static_cast<uint32_t>(sound.channels);
  const uint32_t rate = static_cast<uint32_t>(sound.sampleRate);
  const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  uint8_t* h = out.data();
  putTag(h, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes plus the data.
  put32(h + 4, 36 + dataBytes);
  putTag(h + 8, "WAVE");
  putTag(h + 12, "fmt ");
  put32(h + 16, 16);
  put16(h + 20, 1);  // PCM
  put16(h + 22, channels);
  put32(h + 24, rate);
  put32(h + 28, rate * channels * 2);  // bytes per second
  put16(h + 32, channels * 2);         // bytes per frame
  put16(h + 34, 16);                   // bits per sample
  putTag(h + 36, "data");
  put32(h + 40, dataBytes);
  // The unsigned cast keeps the two's complement bits, so -1 is stored as FF FF.
  for (size_t i = 0; i < sound.samples.size(); ++i)
    put16(h + 44 + 2 * i, static_cast<uint16_t>(sound.samples[i]));
  return out;
}

void writeWavFile(const std::string& path, const PcmSound& sound) {
  const std::vector<uint8_t> bytes = encodeWav(sound);
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (std::optional<std::string> failed = writeOutputFile(path, view, {.sync = false}))
    throw std::runtime_error(*failed);
}

}  // namespace platform::synth
