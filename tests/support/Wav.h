#pragma once
// Sound files made by the tests themselves: mono 16-bit PCM WAVs.
#include <filesystem>
#include <string>

namespace testsupport {

// The bytes of a mono 16-bit PCM WAV of `milliseconds` at `rate` frames a second: a sine tone
// of `hertz` at amplitude 12000 (of 32767), or silence when `hertz` is 0.
std::string sineWav(int milliseconds, int rate = 22050, double hertz = 440);
inline std::string silentWav(int milliseconds, int rate = 22050) { return sineWav(milliseconds, rate, 0); }

// Write those bytes with writeFile (folders made as needed); return the path.
std::string writeSineWav(const std::filesystem::path& path, int milliseconds, int rate = 22050,
                         double hertz = 440);
std::string writeSilentWav(const std::filesystem::path& path, int milliseconds, int rate = 22050);

}  // namespace testsupport
