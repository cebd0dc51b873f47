#pragma once
// Shared pieces of the element tests: the test figures installed as the shared game figures, a
// state that builds its scene when it becomes current, and a fixture that runs a game root
// headlessly (16 ms frames: one engine step and 16 ms of the tween clock each) with the real
// art, every sound name registered and every game-wide static put back afterwards.
#include "engine/QBState.h"
#include "platform/backend/HeadlessBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QBGame;
class PlayState;

namespace elementstest {

// Puts the figures of tests/elements/fixtures/ into the factory cache under the keys of the
// play screen's figures (commonGameResources, wickFenTest), so the catalogue hands them out:
// armature names as in the game, each one coloured part; animation lengths as in
// fixtures/skeleton.json.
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
  testsupport::TempDir _sounds;
};

// A game root running the real play state on a level text of the test's own, played as world 1
// level 1 from a data folder that holds that text and the game's art.
class PlayTest : public ElementsTest {
 public:
  // Where tests tap: the play field, away from the pause button.
  static constexpr double TAP_X = 400;
  static constexpr double TAP_Y = 300;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the level text and starts a play state on it; returns it once it is current.
  std::shared_ptr<PlayState> play(const std::string& levelText);
  testsupport::TempDir data;
};

// A planet of a level text: centre, diameter, angular speed, and any further keys
// (e.g. "\"isSpiked\": true").
std::string planetJson(double x, double y, double diameter, double rotateSpeed, const std::string& more = "");
// A level text of these planets and further top-level arrays (e.g. "\"apples\": [...]").
std::string levelJson(const std::vector<std::string>& planets, const std::string& more = "");

}  // namespace elementstest
