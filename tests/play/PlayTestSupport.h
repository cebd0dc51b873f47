#pragma once
// Whole-game fixture of the play tests: a data folder of its own (the game's pictures, silent
// sounds, the game's figures or small stand-ins until they exist, and the fixture levels), a
// headless backend stepping exactly one engine step per frame, the game root (Main) on its
// stage, and helpers to start a level, run frames and tap.
#include "platform/backend/HeadlessBackend.h"
#include "states/PlayState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class Main;

namespace playtest {

// The text of tests/play/fixtures/<name>.
std::string fixture(const std::string& name);

// A data folder: art from the source tree (a plain stand-in for a picture not drawn yet), a silent WAV for
// every sound, the figures (the source tree's where they exist, else stand-ins with every armature and
// animation the game asks for), and an empty levels/ folder.
void makeDataFolder(const std::filesystem::path& dir);
// Every game-wide static the play tests touch back to its start-of-run value: those of
// testsupport::resetGameStatics, the tween clock, the debugger and the play state's own.
void resetStatics();

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Everything made anew, as for a new test (the same data folder): the same random draws,
  // a new backend, no game root.
  void startAgain();
  // The statics, the saves folder, the catalogue and a new backend, as each test starts.
  void startFresh();
  // Writes `text` as the level file of global level `level` (and reloads the catalogue).
  void writeLevel(int level, const std::string& text);
  // Builds the root if needed, lets it make its first screen, then starts global level
  // `level` as the level selection would. Returns the play state (current from then on).
  std::shared_ptr<PlayState> startLevel(int level, const std::string& text);

  // One frame = one engine step (16 ms) and 16 ms of the tween clock.
  void frames(int n);
  // Frames until `done` holds (checked before each frame); false when it never did.
  bool runUntil(const std::function<bool()>& done, int maxFrames);
  // Frames until the heroine may jump and her angle on her planet lies within [lo, hi]
  // degrees; false when that never happens.
  bool waitForAngle(double lo, double hi, int maxFrames = 600);
  // A tap at a stage point, delivered with the next frame.
  void tap(double x, double y) { backend->tap(x, y); }
  // The current state when it is a play state.
  std::shared_ptr<PlayState> play() const { return PlayState::current(); }
  // The stage point at the middle of a node's bounds.
  static std::pair<double, double> centreOf(const platform::DisplayObject& node);

  testsupport::TempDir saves;
  testsupport::TempDir data;
  std::unique_ptr<platform::HeadlessBackend> backend;
  std::shared_ptr<Main> game;
};

}  // namespace playtest
