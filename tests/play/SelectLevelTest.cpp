// The level selection: which levels are open and what marks they show, the numbers of a
// world, where a chosen level leads and with which music, and the narrow-screen layout.
#include "MenuTestSupport.h"

#include "app/Defines.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/display/Bitmap.h"
#include "plugins/SharedObjectSaver.h"
#include "states/Intro1State.h"
#include "states/Intro2State.h"
#include "states/SelectLevelState.h"
#include "states/SelectWorldState.h"
#include "ui/LevelButton.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using playtest::MenuTest;

// Drives the level selection with clicks, keys and engine frames and compares its buttons, marks,
// positions and the state that follows with fixed values. The record, the current world and the
// scale ratios are statics, so a test sets them after the boot and before it calls show, then
// reads the screen that show returns. Levels count from 0 across the worlds, twelve to a world:
// button 1 of the second world is level 12 + 1 = 13, labelled 14.
class SelectLevelTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    boot();  // Main loads the record: the tests set it afterwards
    for (int level : {0, 12, 13}) writeLevel(level, playtest::fixture("camera.json"));
  }
};

TEST_F(SelectLevelTest, AFreshRecordOpensOnlyTheFirstLevel) {
  auto s = show<SelectLevelState>();
  ASSERT_EQ(s->buttons.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const LevelButton& b = *s->buttons[i];
    EXPECT_EQ(b.closed(), i != 0);
    EXPECT_EQ(b.label->text(), std::to_string(i + 1));
    for (const auto& mark : {b.apple1, b.apple2, b.apple3, b.flower, b.rabbit}) EXPECT_FALSE(mark->visible());
  }
  // A closed button neither pulses nor leads anywhere.
  frames(120);  // the buttons have faded in
  // Taken once the buttons have settled, so that a different scale four frames after the click
  // could come only from a pulse.
  const double scale = s->buttons[1]->scaleX();
  click(*s->buttons[1]);
  frames(4);
  EXPECT_EQ(s->buttons[1]->scaleX(), scale);
  frames(20);
  // Compares the pointer, so a selection screen built anew would fail as well.
  EXPECT_EQ(current<SelectLevelState>(), s);
  click(*s->buttons[0]);
  ASSERT_TRUE(runUntil([] { return current<Intro1State>() != nullptr; }, 30))
      << "the first level opens with the first chapter's story scene";
  EXPECT_EQ(Defines::CURRENTLEVEL, 0);
}

TEST_F(SelectLevelTest, WorldThreeShowsTwentyFiveToThirtySix) {
  Defines::CURRENTWORLD = 2;
  auto s = show<SelectLevelState>();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s->buttons[i]->label->text(), std::to_string(25 + i));
}

TEST_F(SelectLevelTest, TheMarksFollowTheRecord) {
  struct Case {
    const char* name;
    int apples, rabbits, flowers;
    bool a1, a2, a3, rabbit, flower;
  };
  // Level 3 is closed in a fresh record, so a stored 0 differs from no entry: it opens the level
  // without showing an apple.
  const Case cases[] = {
      {"two apples and the rabbit", 2, 1, 0, true, true, false, true, false},
      {"open, no apples", 0, 0, 0, false, false, false, false, false},
      {"everything", 3, 1, 1, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is static and outlives a case; a default one keeps the marks of the case before
    // out of this one.
    SharedObjectSaver::DATA = GameStats();
    SharedObjectSaver::DATA.level_apples[3] = c.apples;
    SharedObjectSaver::DATA.level_rabbits[3] = c.rabbits;
    SharedObjectSaver::DATA.level_flowers[3] = c.flowers;
    auto s = show<SelectLevelState>();
    const LevelButton& b = *s->buttons[3];
    EXPECT_FALSE(b.closed());
    EXPECT_EQ(b.apple1->visible(), c.a1);
    EXPECT_EQ(b.apple2->visible(), c.a2);
    EXPECT_EQ(b.apple3->visible(), c.a3);
    EXPECT_EQ(b.rabbit->visible(), c.rabbit);
    EXPECT_EQ(b.flower->visible(), c.flower);
  }
}

TEST_F(SelectLevelTest, AChapterStartsThroughItsStorySceneAndOtherLevelsGoStraightToPlay) {
  // A 0 opens the first two levels of the second chapter without winning anything before them.
  SharedObjectSaver::DATA.level_apples[12] = 0;
  SharedObjectSaver::DATA.level_apples[13] = 0;
  Defines::CURRENTWORLD = 1;
  for (int i : {0, 1}) {
    SCOPED_TRACE("level " + std::to_string(13 + i));
    auto s = show<SelectLevelState>();
    // Drops what the selection screen itself played, so lastLoop below can report only music
    // started after the click.
    backend->audio()->clearLog();
    click(*s->buttons[i]);
    // Waits for the selection to go, not for a given state, so a wrong destination shows up in the
    // checks below.
    ASSERT_TRUE(runUntil([] { return current<SelectLevelState>() == nullptr; }, 30));
    EXPECT_EQ(Defines::CURRENTLEVEL, 12 + i);
    if (i == 0) {
      EXPECT_TRUE(current<Intro2State>()) << "the chapter's first level starts its story scene";
      continue;
    }
    EXPECT_TRUE(current<PlayState>());
    EXPECT_EQ(lastLoop(), "music-game-autumn") << "music-game, in the second chapter's arrangement";
    EXPECT_EQ(PlayState::LAST_RUN.level, 12 + i);
  }
}

TEST_F(SelectLevelTest, OnANarrowScreenTheButtonsShrinkAndTheBackButtonMovesLeft) {
  struct Case {
    double ratio, backX, titleX;
  };
  // The expected places follow the ratio: back is 800 * ratio - 10, giving 790 and 630, and the
  // title is 400 * ratio - 120, giving 280 and 200.
  for (const Case& c : {Case{1, 790, 280}, Case{0.8, 630, 200}}) {
    SCOPED_TRACE(c.ratio);
    Defines::GAME_SCALE_RATIO_X = Defines::GAME_SCALE_RATIO_Y = c.ratio;
    auto s = show<SelectLevelState>();
    EXPECT_DOUBLE_EQ(s->buttonsLayer->scaleX(), c.ratio);
    EXPECT_DOUBLE_EQ(s->buttonsLayer->scaleY(), c.ratio);
    EXPECT_EQ(s->buttonsLayer->x(), 0);
    EXPECT_DOUBLE_EQ(s->backButton->x(), c.backX);
    EXPECT_DOUBLE_EQ(s->title->x(), c.titleX);
    // The grid: staggered rows, even buttons 20 higher (positions before the layer's scale).
    const double xs[] = {30, 148, 266, 384, 502, 620, 70, 188, 306, 424, 542, 660};
    // Columns are 118 apart, and the second row lies 40 to the right and 135 down. Button 7 is
    // thus at 30 + 118 + 40 = 188 and 110 + 135 = 245, at either ratio.
    const double ys[] = {90, 110, 90, 110, 90, 110, 225, 245, 225, 245, 225, 245};
    for (int i = 0; i < 12; ++i) {
      EXPECT_DOUBLE_EQ(s->buttons[i]->x(), xs[i]) << i;
      EXPECT_DOUBLE_EQ(s->buttons[i]->y(), ys[i]) << i;
    }
  }
}

TEST_F(SelectLevelTest, TheBackButtonAndEscapeLeadToTheWorldSelection) {
  for (bool key : {false, true}) {
    // Each way out needs a new selection screen, since the one before has been left.
    auto s = show<SelectLevelState>();
    if (key)
      press(platform::Key::Escape);
    else
      click(*s->backButton);
    frames(1);
    EXPECT_TRUE(current<SelectWorldState>()) << (key ? "Escape" : "back button");
  }
}

}  // namespace
