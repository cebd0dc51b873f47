#pragma once
// Shared pieces of the element tests: the test figures installed as the shared game figures, a
// state that builds its scene when it becomes current, and a fixture that runs a game root
// headlessly (16 ms frames: one engine step and 16 ms of the tween clock each) with the real
// art, every sound name registered and every game-wide static put back afterwards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/QBState.h"
#include "platform/backend/HeadlessBackend.h"

class QBGame;

namespace elementstest {

// Puts the figures of tests/elements/fixtures/ into the factory cache under the shared game
// figures' key, so ResourceData::commonGameResources() hands them out (armature names as in
// the game, each one coloured part; animation lengths as in fixtures/skeleton.json).
void installTestFigures();

// A state whose scene is built by `build` when it becomes current (the engine's current state
// is then this one).
class SceneState : public QBState {
 public:
  explicit SceneState(std::function<void(SceneState&)> b = nullptr) : build(std::move(b)) {}
  void create() override {
    if (build) build(*this);
  }
  std::function<void(SceneState&)> build;
};

class ElementsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the root with `state` as its first state and runs frames until that state is the
  // current one (its create has run).
  void startGame(std::shared_ptr<QBState> state);
  // Takes the root off the stage and frees it (and its state).
  void stopGame();
  // n frames of 16 ms.
  void frames(int n);
  // Moves the tween clock alone by `seconds`, in steps of `dt`.
  static void advanceTweens(double seconds, double dt = 0.001);
  // Names of the sounds played since the start (or the last clearSounds), in order.
  std::vector<std::string> soundsPlayed();
  void clearSounds();

  std::unique_ptr<platform::HeadlessBackend> backend;
  std::shared_ptr<QBGame> game;

 private:
  std::string _savedDataDir;
  int _savedWorld = 0;
  int _savedLevel = 0;
  std::string _wav;
};

}  // namespace elementstest
