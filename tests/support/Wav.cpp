/*
 * Builds WAV files in memory, a 44-byte header and then the samples, and saves them through
 * writeFile.
 */
#include "support/Wav.h"

#include "support/TempDir.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace testsupport {

namespace {

// `bytes` bytes of `v`, least significant first.
void put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::string sineWav(int milliseconds, int rate, double hertz) {
  // Multiplied in 64 bits before the division; 100 ms at 22050 gives 2205 frames, and a part frame
  // is dropped.
  const uint32_t frames = static_cast<uint32_t>(int64_t{rate} * milliseconds / 1000);
  const uint32_t dataBytes = frames * 2;
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, static_cast<uint32_t>(rate), 4);
  put(out, static_cast<uint32_t>(rate) * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out += "data";
  put(out, dataBytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const double s = std::sin(2 * std::numbers::pi * hertz * i / rate);
    // A negative sample keeps its two's complement bits: -1 goes out as ff ff.
    put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 12000))), 2);
  }
  return out;
}

std::string writeSineWav(const std::filesystem::path& path, int milliseconds, int rate, double hertz) {
  return writeFile(path, sineWav(milliseconds, rate, hertz));
}

std::string writeSilentWav(const std::filesystem::path& path, int milliseconds, int rate) {
  return writeFile(path, silentWav(milliseconds, rate));
}

}  // namespace testsupport
