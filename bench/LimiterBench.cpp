// The output limiter's cost: one device buffer (1024 stereo frames, 23 ms of sound) through
// it, loud enough that it works. Its share of a core while playing is the time per buffer
// over 23.2 ms (the "share" counter).
#include "platform/audio/Limiter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void LimiterBuffer(benchmark::State& state) {
  constexpr int RATE = 44100;
  constexpr size_t FRAMES = 1024;
  platform::Limiter limiter(RATE, 2);
  std::vector<float> source(FRAMES * 2 * 64);
  for (size_t n = 0; n < source.size() / 2; ++n)
    source[2 * n] = source[2 * n + 1] = static_cast<float>(1.3 * std::sin(n * 0.05) * std::sin(n * 0.0007));
  std::vector<float> buffer(FRAMES * 2);
  size_t at = 0;
  for (auto _ : state) {
    std::copy(source.begin() + static_cast<std::ptrdiff_t>(at), source.begin() + static_cast<std::ptrdiff_t>(at + FRAMES * 2),
              buffer.begin());
    limiter.process(buffer.data(), FRAMES);
    benchmark::DoNotOptimize(buffer.data());
    at = (at + FRAMES * 2) % source.size();
  }
  state.counters["share"] = benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES / RATE,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LimiterBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
