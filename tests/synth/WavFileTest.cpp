// The WAV files the build writes: a canonical RIFF/WAVE header whose sizes match the data,
// little-endian samples, and files that appear whole or not at all.
#include "platform/audio/synth/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace synth = platform::synth;

// Builds the value lowest byte first, so 44 AC 00 00 (hex) reads as 44100. The top byte is widened
// before its shift because a uint8_t promotes to signed int, where 0x80 or more shifted by 24 does
// not fit. Indexing is unchecked: at + 3 must lie inside the buffer.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string tag(const std::vector<uint8_t>& b, size_t at) {
  return std::string(b.begin() + at, b.begin() + at + 4);
}

// One sound to encode; the samples are interleaved, so a stereo case needs an even number of them.
struct Format {
  int channels, rate;
  std::vector<int16_t> samples;
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.channels << " ch " << f.rate << " Hz"; }

class WavHeader : public testing::TestWithParam<Format> {};

TEST_P(WavHeader, DescribesTheDataExactly) {
  synth::PcmSound s;
  s.channels = GetParam().channels;
  s.sampleRate = GetParam().rate;
  s.samples = GetParam().samples;
  std::vector<uint8_t> b = synth::encodeWav(s);
  const uint32_t data = static_cast<uint32_t>(s.samples.size() * 2);
  // An assertion that stops the test, since the reads below index without bounds checks. Six mono
  // samples give 12 data bytes, 56 in all, and a RIFF size of 48.
  ASSERT_EQ(b.size(), 44 + data);
  EXPECT_EQ(tag(b, 0), "RIFF");
  EXPECT_EQ(u32(b, 4), b.size() - 8);
  EXPECT_EQ(tag(b, 8), "WAVE");
  EXPECT_EQ(tag(b, 12), "fmt ");
  EXPECT_EQ(u32(b, 16), 16u);
  EXPECT_EQ(u16(b, 20), 1);  // integer PCM
  EXPECT_EQ(u16(b, 22), s.channels);
  EXPECT_EQ(u32(b, 24), static_cast<uint32_t>(s.sampleRate));
  EXPECT_EQ(u32(b, 28), static_cast<uint32_t>(s.sampleRate * s.channels * 2));
  EXPECT_EQ(u16(b, 32), s.channels * 2);
  EXPECT_EQ(u16(b, 34), 16);
  EXPECT_EQ(tag(b, 36), "data");
  EXPECT_EQ(u32(b, 40), data);
  // The cast restores the sign: -2 is stored as FE FF, which u16 returns as 65534.
  for (size_t i = 0; i < s.samples.size(); ++i)
    EXPECT_EQ(static_cast<int16_t>(u16(b, 44 + 2 * i)), s.samples[i]);
}

// 256 shows up swapped bytes, the values near the 16-bit limits show up clipping, and the empty
// sound must still yield a 44-byte header with a data size of 0.
INSTANTIATE_TEST_SUITE_P(Formats, WavHeader,
                         testing::Values(Format{1, 44100, {0, 1, -2, 32767, -32767, 256}},
                                         Format{2, 44100, {100, -100, 3000, -3000}}, Format{1, 22050, {}}));

TEST(WavFile, WritesTheEncodedBytesAndLeavesNoPartFile) {
  // The random suffix keeps test runs that share the temp folder out of each other's files.
  auto dir =
      std::filesystem::temp_directory_path() / ("wickfen-wav-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  synth::PcmSound s;
  s.samples = {1, 2, 3, -4};
  std::string path = (dir / "x.wav").string();
  synth::writeWavFile(path, s);
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, synth::encodeWav(s));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  std::filesystem::remove_all(dir);
}

TEST(WavFile, AnUnwritablePathIsAnErrorNamingIt) {
  synth::PcmSound s;
  s.samples = {1};
  try {
    // FAIL is reached only if the write returns normally. An exception that is not a runtime_error
    // escapes the catch, and gtest reports that as a failure too.
    synth::writeWavFile("/nonexistent/wickfen/x.wav", s);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/wickfen/x.wav"), std::string::npos);
  }
}

}  // namespace
