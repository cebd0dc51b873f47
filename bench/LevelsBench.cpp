// The level texts as the game checks them.
//   LoadAllLevels  parse and validate every level text of data/levels (the 60 of the table
//                  and levelTest; those not written yet are left out, counter `levels` says
//                  how many were read), texts already in memory; limit 50 ms for all 61
#include "Defines.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK(LoadAllLevels)->Unit(benchmark::kMillisecond);
