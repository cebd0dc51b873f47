#pragma once
// Shared pieces of the engine tests: a host whose millisecond timer the test moves, a
// scripted random source, and a fixture that builds a stage and a game root headlessly.
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FakeHost : public platform::Host {
 public:
  uint64_t now = 0;
  int exits = 0;
  int pointerShows = 0;
  uint64_t timerMs() const override { return now; }
  bool openURL(const std::string&) override { return false; }
  void exitApplication() override { ++exits; }
  bool exitRequested() const override { return exits > 0; }
  void showPointer(bool visible) override { pointerShows += visible ? 1 : 0; }
};

// Returns the scripted values in turn, then repeats the last one.
class ScriptedRandom : public platform::RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> v) : values(std::move(v)) {}
  double next() override {
    double v = values[std::min(index, values.size() - 1)];
    ++index;
    return v;
  }
  std::vector<double> values;
  size_t index = 0;
};

// Resets the engine's statics and owns a stage and (once made) a game root on it.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Host::setCurrent(&host);
    platform::seedRandom(1234);
    platform::Tweens::killAll();
    platform::Tweens::setTimeScale(1);
    platform::SoundManager::instance().setMuted(false);
    QBGlobals::DEBUGGER_ENABLED = false;
    QBGlobals::elapsed = 0.016;
    QBGlobals::timeScale = 1;
    stage = std::make_shared<platform::Stage>(800, 480);
    savedClock = QBGlobals::animationClock;
    savedTimeScale = QBGlobals::animationTimeScale;
    savedCacheReset = QBGlobals::resetFactoryCacheHook;
  }

  void TearDown() override {
    if (game) game->removeFromParent();
    game = nullptr;
    stage = nullptr;
    platform::Tweens::killAll();
    QBGlobals::animationClock = savedClock;
    QBGlobals::animationTimeScale = savedTimeScale;
    QBGlobals::resetFactoryCacheHook = savedCacheReset;
    QBGlobals::DEBUGGER_ENABLED = false;
    platform::setRandomSource(nullptr);
    platform::Host::setCurrent(nullptr);
  }

  // Builds the root and attaches it; the next frame() starts the loop.
  void makeGame(QBGame::StateFactory initial, unsigned stepRate = 60, unsigned frameRate = 60) {
    game = std::make_shared<QBGame>(800, 480, std::move(initial), stepRate, frameRate);
    stage->addChild(game);
  }

  // One display frame `ms` after the previous one.
  void frame(uint64_t ms) {
    host.now += ms;
    stage->enterFrame(static_cast<uint32_t>(ms));
  }

  // The engine's wiring to the animation clock and the factory cache, put back after a
  // test that replaces it.
  std::function<void(double)> savedClock, savedTimeScale;
  std::function<void()> savedCacheReset;
  FakeHost host;
  std::shared_ptr<platform::Stage> stage;
  std::shared_ptr<QBGame> game;
};
