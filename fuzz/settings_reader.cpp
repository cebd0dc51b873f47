// The settings reader on any file: it never throws and keeps only known settings.
#include "FuzzCheck.h"
#include "services/Settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// The file each input is written to, removed at exit.
const std::string& file() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("wickfen-fuzz-settings-" + std::to_string(::getpid()) + ".json"))
                                      .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::cerr.rdbuf(nullptr);  // what it ignores is said on stderr
  file();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove(file(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(file(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto settings = services::Settings::load(file(), [](const char*) -> const char* { return nullptr; });
  for (const std::string& name : services::Settings::names()) FUZZ_CHECK(settings.get(name).size() <= size);
  return 0;
}
