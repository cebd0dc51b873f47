// The level texts as the game checks them.
//   LoadAllLevels  parse and validate every level text of data/levels (the 60 of the table
//                  and levelTest; those not written yet are left out, counter `levels` says
//                  how many were read), texts already in memory; limit 50 ms for all 61
//   ReplayAllSessions  every proof session of data/replays replayed headless as
//                  `wickfen --replay` does (counter `sessions`); limit one minute for all 120
#include "app/Defines.h"
#include "app/GameLaunch.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"
#include "platform/backend/Options.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

void LoadAllLevels(benchmark::State& state) {
  const std::string saved = Defines::DATA_DIR;
  Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
  std::vector<std::pair<std::string, std::string>> texts;
  for (const std::string& path : WorldData::shippedLevelPaths())
    if (auto text = WorldData::readLevelFile(path)) texts.emplace_back(path, std::move(*text));
  Defines::DATA_DIR = saved;
  if (texts.empty()) {
    state.SkipWithError("no level texts in data/levels");
    return;
  }
  for (auto _ : state) {
    int ok = 0;
    for (const auto& [path, text] : texts) ok += LevelParser::parse(text, path).ok();
    if (ok != static_cast<int>(texts.size())) {
      state.SkipWithError("a shipped level text fails its checks");
      return;
    }
    benchmark::DoNotOptimize(ok);
  }
  state.counters["levels"] = static_cast<double>(texts.size());
}

void ReplayAllSessions(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path data = WICKFEN_SOURCE_DATA_DIR;
  std::vector<std::string> logs;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(data / "replays", ec))
    if (e.path().extension() == ".log") logs.push_back(e.path().string());
  if (logs.empty()) {
    state.SkipWithError("no sessions in data/replays");
    return;
  }
  const fs::path saves = fs::temp_directory_path() / "wickfen-bench-replays";
  for (auto _ : state) {
    for (const std::string& log : logs) {
      fs::remove_all(saves, ec);
      std::string error;
      auto p = platform::parseOptions(
          {"--headless", "--replay", log, "--data-dir", data.string(), "--save-dir", saves.string()}, error,
          gameFlags());
      auto o = p ? launchOptions(*p, error) : std::nullopt;
      std::ostringstream out, err;
      if (!o || runGame(*o, out, err) != LAUNCH_OK || out.str().find("complete=yes") == std::string::npos) {
        state.SkipWithError((log + ": does not replay to a completion").c_str());
        return;
      }
    }
  }
  fs::remove_all(saves, ec);
  state.counters["sessions"] = static_cast<double>(logs.size());
}

}  // namespace

BENCHMARK(LoadAllLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplayAllSessions)->Unit(benchmark::kMillisecond)->Iterations(1);
