// EngineStep: one engine step of a state holding 1,000 moving, turning objects with two
// bounds each, plus one overlap of an object against a group of 300. The `allocs` counter
// is the number of heap allocations per step once warmed up (AllocCounter.h); it should be 0.
#include "AllocCounter.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"
#include "engine/QBObject.h"
#include "engine/QBState.h"
#include "engine/collisions/QBBCircle.h"
#include "engine/collisions/QBBPoint.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::shared_ptr<QBObject> mover(double x, double y) {
  auto o = std::make_shared<QBObject>(x, y);
  o->addBound(std::make_shared<QBBCircle>(0, -10, 12, "body"));
  o->addBound(std::make_shared<QBBPoint>(0, 8, "foot"));
  o->velocity.make(platform::random() * 200 - 100, platform::random() * 200 - 100);
  o->acceleration.y = 50;
  o->maxVelocity.make(300, 300);
  o->setAngularVelocity(platform::random() * 90 - 45);
  return o;
}

class BenchState : public QBState {
 public:
  void create() override {
    for (int i = 0; i < 1000; ++i) add(mover(platform::random() * 800, platform::random() * 480));
  }
};

void EngineStep(benchmark::State& st) {
  platform::seedRandom(7);
  auto game = std::make_shared<QBGame>(
      800, 480, [] { return std::make_shared<BenchState>(); }, 60, 60);
  auto hero = mover(400, 240);
  auto targets = std::make_shared<QBGroup>();
  for (int i = 0; i < 300; ++i) {
    auto t = mover(platform::random() * 800, platform::random() * 480);
    t->velocity.make(0, 0);
    targets->add(t);
  }
  for (int i = 0; i < 20; ++i) {  // builds the state and warms every path
    game->step();
    QBGlobals::overlap(hero, targets);
  }
  size_t allocs = 0;
  for (auto _ : st) {
    benchalloc::start();
    game->step();
    QBGlobals::overlap(hero, targets);
    allocs += benchalloc::stop();
  }
  st.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
  targets->destroy();
  hero->destroy();
}
BENCHMARK(EngineStep);

}  // namespace
