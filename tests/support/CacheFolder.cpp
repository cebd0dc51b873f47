// Test executables never write to the user's cache folder: unless the test runner already
// named one, WICKFEN_CACHE_DIR points at a scratch folder of this process, removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

struct ScratchCacheFolder {
  std::filesystem::path made;

  ScratchCacheFolder() {
    if (const char* v = std::getenv("WICKFEN_CACHE_DIR"); v && *v) return;
    std::error_code ec;
    made = std::filesystem::temp_directory_path(ec) / ("wickfen-test-cache-" + std::to_string(getpid()));
    setenv("WICKFEN_CACHE_DIR", made.c_str(), 1);
  }
  ~ScratchCacheFolder() {
    std::error_code ec;
    if (!made.empty()) std::filesystem::remove_all(made, ec);
  }
};

const ScratchCacheFolder scratchCacheFolder;

}  // namespace
