// The desktop conventions on top of the taps: keys and a game controller reach a level and
// come back, R restarts, and the pause and level-complete panels sit centred at every window
// shape, started there or dragged there.
#include "MenuTestSupport.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "engine/ui/HoverButton.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/backend/KeyMap.h"
#include "platform/display/Bitmap.h"
#include "plugins/SharedObjectSaver.h"
#include "states/Intro1State.h"
#include "states/MenuState.h"
#include "states/SelectLevelState.h"
#include "states/SelectWorldState.h"
#include "ui/KeyFocus.h"
#include "ui/LevelCompleteWindow.h"
#include "ui/PauseMenu.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using playtest::MenuTest;

class DesktopTest : public MenuTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since the level is written through its helpers.
    MenuTest::SetUp();
    writeLevel(0, playtest::fixture("camera.json"));
  }

  // From the main menu to level 1 and back to the menu, with `key` giving each key press.
  void journey(const std::function<int(int)>& key) {
    using namespace platform;
    // Each logical key below goes through `key`, which answers with the code that the device under
    // test would send. One route thus serves both the keyboard and the controller.
    show<MenuState>();
    press(key(Key::Enter));  // Play is focused first
    ASSERT_TRUE(runUntil([] { return current<SelectWorldState>() != nullptr; }, 80));
    press(key(Key::Enter));  // world 1
    ASSERT_TRUE(runUntil([] { return current<SelectLevelState>() != nullptr; }, 90));
    auto levels = current<SelectLevelState>();
    EXPECT_EQ(levels->keyFocus()->focused(), 0) << "the furthest open level is focused";
    press(key(Key::Right));  // the only other choice: the back button
    // The focus jumps from 0 straight to 12, passing over the closed levels between them.
    EXPECT_EQ(levels->keyFocus()->focused(), 12);
    EXPECT_TRUE(levels->keyFocus()->shown()) << "the focus is visible";
    press(key(Key::Left));
    EXPECT_EQ(levels->keyFocus()->focused(), 0);
    press(key(Key::Enter));
    // Level 1 opens with the first chapter's story scene; the same key skips it scene by scene.
    ASSERT_TRUE(runUntil([] { return current<Intro1State>() != nullptr; }, 30));
    // A wait that runs out is no failure here, only the moment for the next press, so its result
    // is not checked. Eight presses leave room for the scenes and the second of black after them,
    // and the loop stops as soon as the level is there.
    for (int i = 0; i < 8 && !current<PlayState>(); ++i) {
      press(key(Key::Enter));
      runUntil([] { return current<PlayState>() != nullptr; }, 60);
    }
    ASSERT_TRUE(current<PlayState>()) << "the story scene gives way to the level";
    auto play = current<PlayState>();
    // The pause is tried only once the hero has finished preparing, when the level is really under
    // way.
    ASSERT_TRUE(runUntil([&] { return !play->hero->preparing; }, 60));
    press(key(Key::Start));
    ASSERT_TRUE(play->paused());
    press(key(Key::Left));  // from resume to restart
    press(key(Key::Left));  // and over the hidden more-games button to exit
    press(key(Key::Enter));
    ASSERT_TRUE(runUntil([] { return current<SelectLevelState>() != nullptr; }, 5)) << "exit";
    press(key(Key::Escape));
    ASSERT_TRUE(current<SelectWorldState>());
    press(key(Key::Escape));
    ASSERT_TRUE(current<MenuState>());
  }
};

TEST_F(DesktopTest, TheKeysReachALevelAndComeBack) {
  // The keyboard has no Start key, so Escape takes its part and both pauses the level and leads
  // back through the menus.
  journey([](int k) { return k == platform::Key::Start ? platform::Key::Escape : k; });
}

TEST_F(DesktopTest, TheControllerReachesALevelAndComesBack) {
  using namespace platform;
  // Stands for the player's hands: it picks the button for each logical key. The default is the
  // right direction, the only key of the journey without a case of its own.
  auto button = [](int k) {
    switch (k) {
      case Key::Enter:
        return SDL_CONTROLLER_BUTTON_A;
      case Key::Escape:
        return SDL_CONTROLLER_BUTTON_B;
      case Key::Start:
        return SDL_CONTROLLER_BUTTON_START;
      case Key::Left:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
      default:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
  };
  // The button is translated by the platform's own mapping, so a wrong entry there would send the
  // journey astray.
  journey([&](int k) { return keyFromControllerButton(button(k)); });
}

TEST_F(DesktopTest, FullscreenKeysAreNeverATap) {
  EXPECT_TRUE(platform::isFullscreenToggle(SDLK_F11, 0));
  EXPECT_TRUE(platform::isFullscreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(platform::isFullscreenToggle(SDLK_KP_ENTER, KMOD_RALT));
  // Plain Enter has to stay an ordinary key because it presses the focused button; only Alt makes
  // it a fullscreen key, and Ctrl does not.
  EXPECT_FALSE(platform::isFullscreenToggle(SDLK_RETURN, 0));
  EXPECT_FALSE(platform::isFullscreenToggle(SDLK_RETURN, KMOD_LCTRL));
}

TEST_F(DesktopTest, RRestartsTheLevel) {
  auto state = startLevel(0, playtest::fixture("camera.json"));
  frames(30);
  // The log is emptied just before the key, so that the count of falls below covers the restart
  // alone.
  backend->audio()->clearLog();
  press('R');
  frames(1);
  auto again = play();
  ASSERT_TRUE(again);
  // A different object shows that the level was started afresh and not merely rewound.
  EXPECT_NE(again, state);
  EXPECT_EQ(PlayState::LAST_RUN.level, 0);
  EXPECT_EQ(playsOf("fall"), 0) << "no fall is heard";
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[1], -1) << "nothing recorded";
}

// A window size in pixels, and whether the picture is stretched to it.
struct Shape {
  int width, height;
  bool stretch;
};

TEST_F(DesktopTest, ThePanelsSitCentredAtEveryWindowShape) {
  // The stage is 800 by 480, a ratio of 1.67. The first two windows are narrower than that (1.33
  // and 1.6) and the third is wider (2.37); the last repeats the first with stretching.
  const Shape shapes[] = {{1024, 768, false}, {1280, 800, false}, {2560, 1080, false}, {1024, 768, true}};
  // The panel's middle is carried from stage units into window pixels and must lie within half a
  // pixel of the window's middle. Only the horizontal place is checked, so y is passed as 0.
  auto centredInWindow = [&](const platform::DisplayObject& panel) {
    const platform::Rect r = panel.getBounds(nullptr);
    const platform::Point mid = backend->stage().viewMatrix().apply({r.x + r.width / 2, 0});
    return std::abs(mid.x - backend->stage().viewportWidth() / 2.0) < 0.5;
  };
  for (const Shape& s : shapes) {
    for (bool dragged : {false, true}) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) +
                   (s.stretch ? " --stretch" : "") + (dragged ? ", dragged" : ", started"));
      Main::STRETCH = s.stretch;
      // The previous round's game is dropped, so that each shape starts with panels of its own and
      // not with ones laid out for another window.
      if (game) {
        game->removeFromParent();
        game.reset();
      }
      // A dragged round starts at 1280 by 768 and gets its real shape only after the level is
      // built, so the panels have to follow a change of size.
      backend->stage().setViewport(dragged ? 1280 : s.width, dragged ? 768 : s.height);
      auto state = startLevel(0, playtest::fixture("camera.json"));
      if (dragged) backend->stage().setViewport(s.width, s.height);
      frames(2);
      state->pauseHandler();
      EXPECT_TRUE(centredInWindow(*state->pauseMenu->bg));
      // The pause is ended before the other panel is shown, so the two are checked one at a time.
      state->endPauseHandler();
      // The panel is put up by hand, which spares the test from playing the level to its end.
      state->levelComplete->setVisible(true);
      state->uiLayer->addChild(state->levelComplete);
      EXPECT_TRUE(centredInWindow(*state->levelComplete->bg));
    }
  }
}

}  // namespace
