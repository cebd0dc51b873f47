#pragma once
// Files of the tests' own: a temporary folder that removes itself, a writer and a reader of any bytes.
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with all it holds by the
// destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::string str() const { return _path.string(); }
  // The path of `name` in the folder; nothing is made.
  std::string file(const std::string& name) const { return (_path / name).string(); }
  // Writes `text` to the file at `relative` in the folder, making its folders; returns its path.
  std::string write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path _path;
};

// Writes `bytes` to `path`, replacing any file there and making its folders; returns the path.
// Throws std::runtime_error when it cannot.
std::string writeFile(const std::filesystem::path& path, const std::string& bytes);

// The whole file at `path` as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace testsupport
