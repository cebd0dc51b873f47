// The whole game headless through a focus loss: sound and the animation clock pause, the
// display slows to 10 frames a second. On a phone the application ends 300 s later unless
// focus comes back first; a desktop window (the game's default) never ends by itself.
#include "ShellSupport.h"

#include "app/Main.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/WorldClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using shelltest::ShellTest;

class MainFocusTest : public ShellTest {};

struct FocusCase {
  const char* name;
  std::optional<int> regainAfterSeconds;  // none: focus never comes back
  bool phone;
  bool exits;
};

TEST_F(MainFocusTest, FocusLossPausesSoundAndFiguresAndEndsTheGameUnlessFocusReturns) {
  const FocusCase cases[] = {
      {"phone, never regained", std::nullopt, true, true},
      {"phone, regained after 299 s", 299, true, false},
      {"desktop, never regained", std::nullopt, false, false},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HeadlessBackend hb(800, 480);
    hb.setDrawEveryFrame(false);
    auto game = std::make_shared<Main>();
    EXPECT_FALSE(game->exitWhenUnfocused()) << "the game runs in a desktop window";
    game->setExitWhenUnfocused(c.phone);
    hb.stage().addChild(game);
    hb.runFrames(10);
    auto& sound = platform::SoundManager::instance();
    sound.setMuted(false);
    platform::WorldClock::shared().setTimeScale(1);

    hb.deactivate();
    hb.runFrame();
    EXPECT_TRUE(sound.muted());
    EXPECT_DOUBLE_EQ(platform::WorldClock::shared().timeScale(), 0.01);
    EXPECT_DOUBLE_EQ(hb.stage().frameRate(), 10);
    EXPECT_TRUE(hb.host().pointerVisible());

    // At 10 frames a second the headless clock moves 100 ms a frame.
    int framesLost = c.regainAfterSeconds ? *c.regainAfterSeconds * 10 : 2990;
    hb.runFrames(framesLost);
    EXPECT_FALSE(hb.host().exitRequested()) << "no exit before 300 s";
    if (c.regainAfterSeconds) {
      hb.activate();
      hb.runFrame();
      EXPECT_FALSE(sound.muted());
      EXPECT_DOUBLE_EQ(platform::WorldClock::shared().timeScale(), 1);
      EXPECT_DOUBLE_EQ(hb.stage().frameRate(), 60);
      hb.runFrames(60 * 10);  // past the 300 s mark, with focus
    } else {
      hb.runFrames(20);
    }
    EXPECT_EQ(hb.host().exitRequested(), c.exits);

    game->removeFromParent();
    game.reset();
  }
}

}  // namespace
