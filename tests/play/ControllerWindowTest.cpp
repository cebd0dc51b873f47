// The desktop's pages in a real window driven by a game controller plugged in as SDL sees one
// (a virtual pad): the d-pad moves, A chooses, B goes back. Under ctest the window is SDL's
// dummy one; run by hand under X (SDL_VIDEODRIVER=x11) with WICKFEN_WINDOW_SHOTS=<folder> it
// leaves a picture of each page there.
#include "PlayTestSupport.h"

#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "platform/backend/SyntheticInput.h"
#include "platform/backend/WindowBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "plugins/PlayerSettings.h"
#include "states/MenuState.h"
#include "ui/ConfirmPanel.h"
#include "ui/HelpPanel.h"
#include "ui/SettingsPanel.h"
#include "support/TempDir.h"

#include <SDL_gamecontroller.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

class ControllerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playtest::resetStatics();
    playtest::makeDataFolder(data.path());
    platform::Store::setFolder(saves.str());
    wb = std::make_unique<platform::WindowBackend>(1280, 768);
    // Every frame 16 ms of game time, whatever the machine's pace.
    wb->setInputHook([](platform::FrameInput& in) {
      in.deltaMs = 16;
      return true;
    });
    game = std::make_shared<Main>();
    wb->stage().addChild(game);
    run(3);
    menu = std::make_shared<MenuState>();
    QBGlobals::switchState(menu);
    run(3);
  }
  void TearDown() override {
    pad.reset();
    platform::Tweens::killAll();
    menu.reset();
    game->removeFromParent();
    game.reset();
    wb.reset();
    platform::Store::setFolder("");
    playtest::resetStatics();
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) wb->runFrame();
  }
  void push(int button) {
    pad->setButton(button, true);
    run(1);
    pad->setButton(button, false);
    run(1);
  }
  void shot(const std::string& name) {
    if (const char* dir = std::getenv("WICKFEN_WINDOW_SHOTS")) wb->screenshot(std::string(dir) + "/" + name);
  }

  testsupport::TempDir data;
  testsupport::TempDir saves;
  std::unique_ptr<platform::WindowBackend> wb;
  std::shared_ptr<Main> game;
  std::shared_ptr<MenuState> menu;
  std::unique_ptr<platform::synthetic::VirtualPad> pad;
};

TEST_F(ControllerWindowTest, APadOpensChangesAndClosesEachPageOverTheMenu) {
  pad = std::make_unique<platform::synthetic::VirtualPad>();
  if (!pad->attached()) GTEST_SKIP() << "SDL cannot attach a virtual pad here";
  run(3);  // the pad is plugged in
  run(150);
  shot("pad-menu.png");

  push(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // from Play to settings
  push(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(std::dynamic_pointer_cast<SettingsPanel>(menu->overlay()));
  push(SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // music 90 %
  push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  push(SDL_CONTROLLER_BUTTON_A);  // calm on
  EXPECT_EQ(PlayerSettings::current().musicVolume, 90);
  EXPECT_TRUE(PlayerSettings::current().calm);
  run(2);
  shot("pad-settings.png");
  push(SDL_CONTROLLER_BUTTON_B);
  run(1);
  EXPECT_FALSE(menu->overlay());

  push(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // to the controls page
  push(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(std::dynamic_pointer_cast<HelpPanel>(menu->overlay()));
  run(2);
  shot("pad-help.png");
  push(SDL_CONTROLLER_BUTTON_B);
  run(1);
  EXPECT_FALSE(menu->overlay());

  push(SDL_CONTROLLER_BUTTON_B);  // back on the menu: "Quit Wickfen?"
  ASSERT_TRUE(std::dynamic_pointer_cast<ConfirmPanel>(menu->overlay()));
  run(2);
  shot("pad-quit.png");
  push(SDL_CONTROLLER_BUTTON_A);  // "Stay" is focused first
  run(1);
  EXPECT_FALSE(menu->overlay());
  EXPECT_FALSE(wb->host().exitRequested());
  push(SDL_CONTROLLER_BUTTON_B);
  push(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(wb->runFrame()) << "Quit ends the run with that frame";
  EXPECT_TRUE(wb->host().exitRequested());
}

}  // namespace
