// The settings reader on any file: it never throws and keeps only known settings.
#include "FuzzCheck.h"
#include "services/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::cerr.rdbuf(nullptr);  // what it ignores is said on stderr
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = (std::filesystem::temp_directory_path() /
                                   ("wickfen-fuzz-settings-" + std::to_string(::getpid()) + ".json"))
                                      .string();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto settings = services::Settings::load(file, [](const char*) -> const char* { return nullptr; });
  for (const std::string& name : services::Settings::names()) {
    const std::string value = settings.get(name);
    FUZZ_CHECK(value.size() <= size);
  }
  return 0;
}
