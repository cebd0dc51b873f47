// Leaving a level: the level-complete window's continue, replay and menu buttons, the pause
// menu's exit, the world's last level and the game's last level.
#include "PlayTestSupport.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/HoverButton.h"
#include "platform/audio/NullAudioBackend.h"
#include "plugins/SharedObjectSaver.h"
#include "states/SelectLevelState.h"
#include "states/SelectWorldState.h"
#include "ui/LevelCompleteWindow.h"
#include "ui/PauseMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using playtest::PlayTest;

// Stands in for a screen that does not exist yet, so the test sees where a handler went.
class MarkerState : public QBState {
 public:
  explicit MarkerState(std::string n) : name(std::move(n)) {}
  std::string name;
};

std::string currentMarker() {
  auto m = std::dynamic_pointer_cast<MarkerState>(QBGlobals::state());
  return m ? m->name : std::string();
}

class LeavingTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    auto& d = PlayState::destinations();
    d.selectLevel = [] { return std::make_shared<MarkerState>("select level"); };
    d.selectWorld = [] { return std::make_shared<MarkerState>("select world"); };
    d.ending = [] { return std::make_shared<MarkerState>("ending"); };
  }

  // Completes global level `level` (climb.json) and, unless it is the last one, waits for the
  // window's buttons.
  std::shared_ptr<PlayState> complete(int level) {
    writeLevel(level + 1 < PlayState::LEVEL_COUNT ? level + 1 : level, playtest::fixture("climb.json"));
    auto state = startLevel(level, playtest::fixture("climb.json"));
    EXPECT_TRUE(waitForAngle(-3.5, 0));
    tap(400, 300);
    EXPECT_TRUE(runUntil([&] { return state->completed(); }, 120));
    if (level + 1 < PlayState::LEVEL_COUNT) {
      EXPECT_TRUE(runUntil([&] { return state->levelComplete->buttonsShown(); }, 400));
    }
    backend->audio()->clearLog();
    return state;
  }

  void click(const platform::DisplayObject& button) {
    auto [x, y] = centreOf(button);
    tap(x, y);
    frames(1);
  }

  // The last sound started as a loop.
  std::string lastLoop() {
    std::string name;
    for (const auto& p : backend->audio()->plays())
      if (p.loop) name = p.name;
    return name;
  }
};

TEST_F(PlayTest, ThePlayStateResetsToAFreshRunOfItsLevel) {
  auto state = startLevel(0, playtest::fixture("camera.json"));
  frames(30);
  ASSERT_NO_THROW(QBGlobals::resetState());
  EXPECT_EQ(play(), state) << "the reset waits for the next step";
  frames(1);
  auto fresh = play();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, state);
  EXPECT_EQ(fresh->levelString, state->levelString);
  EXPECT_EQ(Defines::CURRENTLEVEL, 0);
}

TEST_F(LeavingTest, ContinueGoesToTheNextLevelWithTheGameMusic) {
  auto state = complete(0);
  EXPECT_EQ(Defines::CURRENTLEVEL, 1);
  click(*state->levelComplete->continueBtn);
  EXPECT_EQ(lastLoop(), "music-game");
  // Every sound stops and the level music starts again from its beginning.
  const auto& events = backend->audio()->events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].kind, platform::NullAudioBackend::Event::Kind::StopAll);
  EXPECT_EQ(events.back().kind, platform::NullAudioBackend::Event::Kind::Play);
  EXPECT_EQ(play(), state) << "the switch waits 0.2 s";
  frames(15);
  auto next = play();
  ASSERT_TRUE(next);
  EXPECT_NE(next, state);
  EXPECT_EQ(PlayState::LAST_RUN.level, 1);
  EXPECT_EQ(Defines::CURRENTWORLD, 0);
}

TEST_F(LeavingTest, ReplayPlaysTheSameLevelAgain) {
  auto state = complete(4);
  EXPECT_EQ(Defines::CURRENTLEVEL, 5);
  click(*state->levelComplete->replayBtn);
  click(*state->levelComplete->replayBtn);  // a second click before the switch changes nothing
  EXPECT_EQ(lastLoop(), "music-game");
  frames(1);
  auto again = play();
  ASSERT_TRUE(again);
  EXPECT_NE(again, state);
  EXPECT_EQ(Defines::CURRENTLEVEL, 4);
  EXPECT_EQ(PlayState::LAST_RUN.level, 4);
}

TEST_F(LeavingTest, MenuLeadsToTheLevelSelectionOnTheNextLevel) {
  auto state = complete(2);
  click(*state->levelComplete->menuBtn);
  frames(1);
  EXPECT_EQ(currentMarker(), "select level");
  EXPECT_EQ(lastLoop(), "music-main");
  EXPECT_EQ(Defines::CURRENTLEVEL, 3);
}

TEST_F(LeavingTest, ThePauseMenusExitLeadsToTheLevelSelection) {
  auto state = startLevel(0, playtest::fixture("camera.json"));
  click(*state->pauseButton);
  ASSERT_TRUE(state->paused());
  click(*state->pauseMenu->menuBtn);
  frames(1);
  EXPECT_EQ(currentMarker(), "select level");
  EXPECT_EQ(Defines::CURRENTLEVEL, 0);
}

TEST_F(LeavingTest, AfterTheWorldsLastLevelContinueLeadsToTheWorldSelection) {
  auto state = complete(11);
  EXPECT_EQ(Defines::CURRENTLEVEL, 12);
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[12], 0) << "level 12 opens";
  click(*state->levelComplete->continueBtn);
  EXPECT_EQ(lastLoop(), "music-main");
  frames(15);
  EXPECT_EQ(currentMarker(), "select world");
  EXPECT_EQ(Defines::CURRENTWORLD, 0) << "the world select opens on the world just played";
}

TEST_F(LeavingTest, TheButtonsLeadToTheRealScreensAndTheKeysReachThem) {
  struct Case {
    int level;
    int presses;  // Left presses from continue, the focused button at first
    bool toWorlds;
  };
  // Continue after a chapter's last level: the world selection, on that world; the menu
  // button (one to the left, over the hidden more-games button): the level selection.
  for (const Case& c : {Case{11, 0, true}, Case{2, 1, false}}) {
    SCOPED_TRACE(c.level);
    PlayState::resetDestinations();
    auto state = complete(c.level);
    for (int i = 0; i < c.presses; ++i) {
      backend->key(platform::Key::Left);
      frames(1);
    }
    backend->key(platform::Key::Enter);
    frames(15);
    if (c.toWorlds) {
      auto worlds = std::dynamic_pointer_cast<SelectWorldState>(QBGlobals::state());
      ASSERT_TRUE(worlds);
      EXPECT_EQ(Defines::CURRENTWORLD, 0);
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<SelectLevelState>(QBGlobals::state()));
    }
  }
}

TEST_F(LeavingTest, AfterTheGamesLastLevelNoButtonShowsAndTheEndingFollows) {
  auto state = complete(59);
  EXPECT_EQ(Defines::CURRENTLEVEL, 60);
  ASSERT_TRUE(state->blackSquare);
  EXPECT_EQ(state->blackSquare->alpha(), 0);
  // 4.5 s, then a 1 s fade: the ending 5.5 s after completion, never a button.
  frames(340);
  EXPECT_EQ(play(), state);
  EXPECT_FALSE(state->levelComplete->buttonsShown());
  EXPECT_FALSE(state->levelComplete->continueBtn->visible());
  frames(10);
  EXPECT_EQ(currentMarker(), "ending");
}

}  // namespace
