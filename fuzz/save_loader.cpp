// The save loader on any file: loading never throws, the record in force always keeps the
// first level open and every entry in range, and what it saves loads back equal.
#include "FuzzCheck.h"
#include "platform/store/Store.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// A folder of its own, on a memory file system where there is one (every save is fsync'd).
const std::string& folder() {
  static const std::string dir = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / ("wickfen-fuzz-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

bool inRange(const GameStats& s) {
  if (!s.isOpen(0)) return false;
  for (int i = 0; i < GameStats::LEVEL_COUNT; ++i) {
    if (s.level_apples[i] < GameStats::CLOSED || s.level_apples[i] > GameStats::MAX_APPLES) return false;
    if (s.level_rabbits[i] < 0 || s.level_rabbits[i] > GameStats::MAX_RABBITS) return false;
    if (s.level_flowers[i] < 0 || s.level_flowers[i] > 1) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loader's repairs are said on stderr; the fuzzer's own output matters here.
  std::cerr.rdbuf(nullptr);
  folder();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Store::setFolder(folder());
  const std::string path = platform::Store::pathOf("wickfen5");
  std::filesystem::remove_all(folder());
  std::filesystem::create_directories(folder());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  SharedObjectSaver saver;
  saver.loadData();
  FUZZ_CHECK(inRange(SharedObjectSaver::DATA));
  const GameStats loaded = SharedObjectSaver::DATA;
  if (!saver.saveData()) return 0;
  const GameStats saved = SharedObjectSaver::DATA;
  FUZZ_CHECK(saved == SharedObjectSaver::merged(saved, loaded));  // saving loses nothing

  SharedObjectSaver again;
  FUZZ_CHECK(again.loadData());
  FUZZ_CHECK(SharedObjectSaver::DATA == saved);
  return 0;
}
