// The development screen starts the furthest open level that ships, on a tap or a key.
#include "ShellSupport.h"

#include "app/Defines.h"
#include "states/DevState.h"
#include "app/Main.h"
#include "states/PlayState.h"
#include "engine/QBGlobals.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using shelltest::ShellTest;

// Boots the game headless once for each input, waits for the development screen, sends a single
// tap or key and checks whether the current state has become a PlayState. Every case gets its own
// backend and its own Main, so a level started by one input does not carry over into the next
// case.
class DevStatePlayTest : public ShellTest {};

struct PlayCase {
  const char* name;
  std::function<void(platform::HeadlessBackend&)> input;
  bool plays;
};

TEST_F(DevStatePlayTest, ATapOrSpaceOrEnterStartsTheFirstLevel) {
  const PlayCase cases[] = {
      {"tap", [](platform::HeadlessBackend& hb) { hb.tap(400, 300); }, true},
      {"space", [](platform::HeadlessBackend& hb) { hb.key(platform::Key::Space); }, true},
      {"enter", [](platform::HeadlessBackend& hb) { hb.key(platform::Key::Enter); }, true},
      {"another key", [](platform::HeadlessBackend& hb) { hb.key('A'); }, false},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Main registers its sounds from the data folder while it is constructed, so the folder has to
    // be set first.
    Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
    platform::HeadlessBackend hb(800, 480);
    hb.setDrawEveryFrame(false);
    auto game = std::make_shared<Main>();
    hb.stage().addChild(game);
    hb.runFrames(5);
    ASSERT_TRUE(std::dynamic_pointer_cast<DevState>(QBGlobals::state()));
    ASSERT_EQ(DevState::playableLevel(), 0) << "a first run plays world 1 level 1";

    c.input(hb);
    hb.runFrames(3);
    // Compares in both directions: a case with plays false fails if its key starts a level.
    EXPECT_EQ(std::dynamic_pointer_cast<PlayState>(QBGlobals::state()) != nullptr, c.plays);
    if (c.plays) {
      EXPECT_EQ(Defines::CURRENTLEVEL, 0);
    }

    // Tweens are reached through a static call and are not tied to this Main, so they are ended
    // before the objects of the round are released.
    platform::Tweens::killAll();
    game->removeFromParent();
    game.reset();
  }
}

}  // namespace
