#pragma once
// Fixture of the story scene and credits tests: the play tests' game with every catalogue
// picture present (the source tree's art, and plain stand-ins for pictures not drawn yet), a
// way to enter a state as the game would, and the scene's clock in seconds.
#include "PlayTestSupport.h"

#include <memory>
#include <string>
#include <vector>

class QBState;

namespace storytest {

// Every picture entry of the catalogue under <dir>/art: the source tree's file where there is
// one, else a 1000 x 600 stand-in of one colour.
void makeArtFolder(const std::filesystem::path& dir);

class StoryTest : public playtest::PlayTest {
 protected:
  void SetUp() override;

  // Builds the root, lets it make its first screen, then switches to `state` and runs until it
  // is current (its first frame has run).
  template <class S>
  std::shared_ptr<S> enter(std::shared_ptr<S> state) {
    enterState(state);
    return state;
  }
  void enterState(const std::shared_ptr<QBState>& state);
  // Runs frames for `s` seconds (16 ms each, rounded to whole frames).
  void seconds(double s);
  // Names of the sounds started since the state was entered, in order.
  std::vector<std::string> played() const;
};

}  // namespace storytest
