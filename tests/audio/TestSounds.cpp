/*
 * Makes real files on disk for audio tests to load. A temporary folder object lends out paths and
 * deletes everything under it when destroyed, so it must outlive the use of its files. The WAV
 * writer assembles the whole file in memory, then hands it to the byte writer, which throws on a
 * failed write.
 */
#include "TestSounds.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace testsounds {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto p = std::filesystem::temp_directory_path() / ("wickfen-audio-" + std::to_string(rd()));
    // Returns false when the folder already exists, so another number is tried and a folder is
    // never shared.
    if (std::filesystem::create_directory(p)) {
      _path = p;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code does not throw for filesystem errors, which matters in a
  // destructor.
  std::filesystem::remove_all(_path, ec);
}

namespace {

void put16(std::string& out, uint16_t v) {
  // Low byte first, as WAV requires, whatever the machine's own byte order.
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string writeSineWav(const std::string& path, int milliseconds, int rate, double hertz) {
  // Widened to 64 bits before multiplying; 22050 * 50 / 1000 gives 1102 frames, rounded down.
  const uint32_t frames = static_cast<uint32_t>(int64_t{rate} * milliseconds / 1000);
  const uint32_t dataBytes = frames * 2;
  std::string out;
  out += "RIFF";
  // Counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data header,
  // then the samples.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(rate));
  put32(out, static_cast<uint32_t>(rate) * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    double s = std::sin(2 * std::numbers::pi * hertz * i / rate);
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 12000))));
  }
  return writeBytes(path, out);
}

std::string writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace testsounds
