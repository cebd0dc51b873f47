#pragma once
// Sound files made by the tests themselves: a temporary folder holding 16-bit PCM sine WAVs.
#include <cstdint>
#include <filesystem>
#include <string>

namespace testsounds {

// A fresh folder under the system's temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return _path; }
  std::string file(const std::string& name) const { return (_path / name).string(); }

 private:
  std::filesystem::path _path;
};

// Writes a mono 16-bit PCM WAV of a sine tone; returns the path.
std::string writeSineWav(const std::string& path, int milliseconds, int rate = 22050, double hertz = 440);
// Writes any bytes to a file; returns the path.
std::string writeBytes(const std::string& path, const std::string& bytes);

}  // namespace testsounds
