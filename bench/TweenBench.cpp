// One display frame of the tween clock with 10,000 running tweens (target: at most 2 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace {

using platform::DisplayObject;
using platform::Ease;
using platform::Prop;
using platform::rel;
using platform::Tween;
using platform::Tweens;

void TweenFrame(benchmark::State& state) {
  constexpr int kTweens = 10000;
  constexpr double kFrame = 1.0 / 60;
  std::vector<std::shared_ptr<DisplayObject>> nodes;
  nodes.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    auto node = std::make_shared<DisplayObject>();
    node->setPosition(i % 800, i % 480);
    // A mix like the game's: moves, fades and pulses, each looping so all stay running.
    switch (i % 3) {
      case 0:
        Tween::to(node, 1 + (i % 7) * 0.1, {{Prop::X, rel(50)}, {Prop::Y, rel(-20)}},
                  {.ease = Ease::SineInOut, .repeat = -1, .yoyo = true});
        break;
      case 1:
        Tween::to(node, 0.5 + (i % 5) * 0.1, {{Prop::Alpha, 0}}, {.repeat = -1, .yoyo = true});
        break;
      default:
        Tween::to(node, 0.8, {{Prop::Scale, 1.2}, {Prop::Rotation, rel(30)}},
                  {.ease = Ease::BackOut, .repeat = -1});
        break;
    }
    nodes.push_back(std::move(node));
  }
  Tweens::advance(kFrame);  // every tween starts here; the frames measured are the steady state
  for (auto _ : state) Tweens::advance(kFrame);
  state.counters["tweens"] = static_cast<double>(Tweens::activeCount());
  Tweens::killAll();
  Tweens::advance(0);
}

BENCHMARK(TweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
