/*
 * Makes and removes a randomly named folder, and writes and reads whole files in binary mode so
 * that their bytes pass unchanged; TempDir's own write goes through writeFile.
 */
#include "support/TempDir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto p = std::filesystem::temp_directory_path() / ("wickfen-test-" + std::to_string(rd()));
    // create_directory returns false when the folder already exists, so an existing folder is not
    // adopted; the next attempt draws a new number.
    if (std::filesystem::create_directory(p)) {
      _path = p;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(_path, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& text) const {
  return writeFile(_path / relative, text);
}

std::string writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path.string());
  return path.string();
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::string bytes;
  if (f) bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace testsupport
