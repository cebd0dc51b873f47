// The world selection: which worlds the totals open, the arrows at the ends and during a
// slide, the world it opens on, and the way into a world.
#include "MenuTestSupport.h"

#include "app/Defines.h"
#include "engine/armature/QBArmatureButton.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "plugins/SharedObjectSaver.h"
#include "states/MenuState.h"
#include "states/SelectLevelState.h"
#include "states/SelectWorldState.h"
#include "ui/PlanetButton.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using playtest::giveTotals;
using playtest::MenuTest;

// Checks the world selection by building it from the static record and current world, then sending
// clicks, taps and keys and counting 16 ms frames. Two predicates read a planet button's look as a
// whole: text, tint and click handler together. They are not negations of each other, so a button
// caught between the two looks fails both. Totals go in after boot, which loads the record, and
// before show. The planets share one layer, which rests at 0 for the first world and at -800 for
// the second.
bool shownOpen(const PlanetButton& p) {
  return p.open() && p.txtTitle->text() == Defines::WORLD_NAMES[p.myWorldNumber] &&
         !p.textContainer->visible() && p.textContainer2->y() == 50 && p.body->tintAmount() == 0 &&
         p._onClick != nullptr;
}

// A closed planet is tinted fully black and has no click handler, which is why a tap on it leads
// nowhere. The thresholds come from the tables in Defines, so this alone would not notice a
// changed table.
bool shownClosed(const PlanetButton& p) {
  const int w = p.myWorldNumber;
  return !p.open() && p.txtTitle->text() == Defines::WORLD_NAMES[w] + "\nYou need:" &&
         p.textContainer->visible() && p.txtApples->text() == std::to_string(Defines::REQUIRED_APPLES[w]) &&
         p.txtRabbits->text() == std::to_string(Defines::REQUIRED_RABBITS[w]) && p.body->tintColor() == 0 &&
         p.body->tintAmount() == 1 && p._onClick == nullptr;
}

TEST_F(MenuTest, AFreshRecordOpensWorldOneAndShowsTheOthersThresholds) {
  auto s = show<SelectWorldState>();
  ASSERT_EQ(s->planets.size(), 5u);
  EXPECT_TRUE(shownOpen(*s->planets[0]));
  for (int w = 1; w < 5; ++w) {
    SCOPED_TRACE(w);
    EXPECT_TRUE(shownClosed(*s->planets[w]));
  }
  // Literal numbers pin the tables themselves, which shownClosed only compares with the labels.
  EXPECT_EQ(s->planets[1]->txtApples->text(), "17");
  EXPECT_EQ(s->planets[4]->txtRabbits->text(), "28");
}

TEST_F(MenuTest, WorldTwoOpensAtSeventeenApplesAndSevenRabbits) {
  struct Case {
    int apples, rabbits;
    bool open;
  };
  boot();
  // One rabbit short, one apple short, exactly enough, and well above: both totals must reach
  // their threshold, and equality is enough.
  for (const Case& c : {Case{17, 6, false}, Case{16, 7, false}, Case{17, 7, true}, Case{40, 20, true}}) {
    SCOPED_TRACE(std::to_string(c.apples) + " apples, " + std::to_string(c.rabbits) + " rabbits");
    giveTotals(c.apples, c.rabbits);
    // Makes sure the helper really produced these sums before the screen is judged by them.
    ASSERT_EQ(GameStats::totalApples(), c.apples);
    ASSERT_EQ(GameStats::totalRabits(), c.rabbits);
    auto s = show<SelectWorldState>();
    EXPECT_EQ(c.open ? shownOpen(*s->planets[1]) : shownClosed(*s->planets[1]), true);
  }
}

TEST_F(MenuTest, TheArrowsAtTheEndsAreDimmedAndDoNothing) {
  struct Case {
    int world;
    bool left;  // the arrow tapped
  };
  for (const Case& c : {Case{0, true}, Case{4, false}}) {
    SCOPED_TRACE(c.world);
    Defines::CURRENTWORLD = c.world;
    auto s = show<SelectWorldState>();
    auto& arrow = c.left ? *s->leftButton : *s->rightButton;
    auto& other = c.left ? *s->rightButton : *s->leftButton;
    EXPECT_FALSE(arrow.enabled());
    EXPECT_NEAR(arrow.body->alpha(), QBArmatureButton::DISABLED_ALPHA, 1e-9);
    EXPECT_TRUE(other.enabled());
    // Read from the screen as shown, so the same check serves both ends whatever the layer's
    // offset is there.
    const double x = s->planetLayer->x();
    click(*arrow.boundSprite);
    frames(40);
    EXPECT_EQ(Defines::CURRENTWORLD, c.world);
    EXPECT_EQ(s->planetLayer->x(), x);
    EXPECT_FALSE(s->busy);
  }
}

TEST_F(MenuTest, TapsOnTheArrowsDuringASlideAreIgnored) {
  auto s = show<SelectWorldState>();
  click(*s->rightButton->boundSprite);
  // The slide may start some frames after the click; without this wait the next taps could land
  // before it.
  ASSERT_TRUE(runUntil([&] { return s->busy; }, 20));
  EXPECT_FALSE(s->leftButton->enabled());
  EXPECT_FALSE(s->rightButton->enabled());
  click(*s->rightButton->boundSprite);
  click(*s->leftButton->boundSprite);
  ASSERT_TRUE(runUntil([&] { return !s->busy; }, 60));
  // Extra frames after the slide would reveal a tap that was kept for later instead of dropped. A
  // second step right would end on world 2, a step left on world 0.
  frames(20);
  EXPECT_EQ(Defines::CURRENTWORLD, 1);
  EXPECT_EQ(s->planetLayer->x(), -800);
  EXPECT_TRUE(s->leftButton->enabled());
  EXPECT_TRUE(s->rightButton->enabled());
}

TEST_F(MenuTest, AWorldOutOfRangeOpensWorldOne) {
  // One value past the last index, 4, and one below the first; both must also be written back as
  // 0.
  for (int world : {7, -1}) {
    SCOPED_TRACE(world);
    Defines::CURRENTWORLD = world;
    auto s = show<SelectWorldState>();
    EXPECT_EQ(Defines::CURRENTWORLD, 0);
    EXPECT_EQ(s->planetLayer->x(), 0);
    EXPECT_TRUE(s->planets[0]->visible());
  }
}

TEST_F(MenuTest, AnOpenPlanetLeadsToItsLevelsAndAClosedOneDoesNothing) {
  boot();
  // Exactly the second world's thresholds, so index 1 is open while index 2 stays closed.
  giveTotals(17, 7);
  Defines::CURRENTWORLD = 2;  // closed
  auto s = show<SelectWorldState>();
  tap(400, 240);
  // 80 frames are 1.28 s, longer than the 1.1 s an open planet takes to lead away.
  frames(80);
  EXPECT_EQ(current<SelectWorldState>(), s);
  EXPECT_FALSE(s->leaving());

  Defines::CURRENTWORLD = 1;
  s = show<SelectWorldState>();
  tap(400, 240);
  frames(4);  // the planet's pulse of 0 s, then its action
  // The level is already set to the world's first, 1 * 12, while the zoom still runs.
  EXPECT_EQ(Defines::CURRENTLEVEL, 12);
  // With the 4 frames before, 62 frames make 0.99 s, just short of the zoom's end; the 15 allowed
  // below reach 1.23 s, just past it.
  frames(58);
  EXPECT_EQ(current<SelectWorldState>(), s) << "the planet zooms away for 1.1 s";
  ASSERT_TRUE(runUntil([] { return current<SelectLevelState>() != nullptr; }, 15));
  EXPECT_EQ(Defines::CURRENTWORLD, 1);
}

TEST_F(MenuTest, TheBackButtonAndEscapeLeadToTheMenu) {
  for (bool key : {false, true}) {
    auto s = show<SelectWorldState>();
    if (key)
      press(platform::Key::Escape);
    else
      click(*s->backButton);
    frames(1);
    EXPECT_TRUE(current<MenuState>()) << (key ? "Escape" : "back button");
  }
}

TEST_F(MenuTest, TheWheelAndTheArrowKeysSlideTheWorlds) {
  auto s = show<SelectWorldState>();
  press(platform::Key::WheelDown);
  // Both conditions are needed: not busy alone also holds before the slide begins, and the next
  // key should come after it has ended.
  ASSERT_TRUE(runUntil([&] { return !s->busy && Defines::CURRENTWORLD == 1; }, 60));
  press(platform::Key::Right);
  ASSERT_TRUE(runUntil([&] { return !s->busy && Defines::CURRENTWORLD == 2; }, 60));
  press(platform::Key::WheelUp);
  ASSERT_TRUE(runUntil([&] { return !s->busy && Defines::CURRENTWORLD == 1; }, 60));
  press(platform::Key::Left);
  ASSERT_TRUE(runUntil([&] { return !s->busy && Defines::CURRENTWORLD == 0; }, 60));
  // Already on the first world, so there is no change to wait for and a fixed run of frames has to
  // show that nothing moves.
  press(platform::Key::Left);
  frames(40);
  EXPECT_EQ(Defines::CURRENTWORLD, 0);
}

}  // namespace
