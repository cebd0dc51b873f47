// Trimming the folder of rasterized pictures, as the game does on its background thread at
// start-up: a scan of a folder under its limit (the usual start), and a trim of a folder
// over its limit by an eighth (removing the least recently used), for folders of entries of
// level-picture size and of many small entries. Arguments: entries, KiB per entry.
#include <benchmark/benchmark.h>

#include "platform/backend/PictureCacheTrim.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path pictures;
  std::vector<fs::path> entries;  // oldest first
  std::string bytes;

  Folder(int count, int kib) : bytes(static_cast<size_t>(kib) << 10, 'p') {
    pictures = fs::temp_directory_path() / ("wickfen-bench-cache-" + std::to_string(getpid())) / "pictures";
    fs::create_directories(pictures);
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "%016llx.px", 0x9e3779b97f4a7c15ull * (i + 1));
      entries.push_back(pictures / name);
      write(i);
    }
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(pictures.parent_path(), ec);
  }
  // Entry i, used i minutes after the oldest.
  void write(int i) {
    if (!fs::exists(entries[i])) std::ofstream(entries[i], std::ios::binary) << bytes;
    fs::last_write_time(entries[i], fs::file_time_type::clock::now() - std::chrono::minutes(entries.size() - i));
  }
  uint64_t total() const { return entries.size() * bytes.size(); }
};

void TrimScanUnderLimit(benchmark::State& state) {
  Folder f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    auto t = platform::trimPictureFolder(f.pictures.string(), f.total(), f.total());
    benchmark::DoNotOptimize(t);
  }
  state.counters["entries"] = static_cast<double>(f.entries.size());
  state.counters["MB"] = f.total() / 1048576.0;
}

void TrimOverLimit(benchmark::State& state) {
  Folder f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const uint64_t limit = f.total() - f.total() / 8;
  int removed = 0;
  for (auto _ : state) {
    auto t = platform::trimPictureFolder(f.pictures.string(), limit, limit - limit / 16);
    removed = t.removed;
    state.PauseTiming();
    for (int i = 0; i < t.removed; ++i) f.write(i);
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(f.entries.size());
  state.counters["MB"] = f.total() / 1048576.0;
  state.counters["removed"] = removed;
}

}  // namespace

BENCHMARK(TrimScanUnderLimit)->Args({400, 640})->Args({2000, 64})->Unit(benchmark::kMillisecond);
BENCHMARK(TrimOverLimit)->Args({400, 640})->Args({2000, 64})->Unit(benchmark::kMillisecond);
