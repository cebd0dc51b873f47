// Building a level: the loader's order and collision sets, the hint pictures of the first
// levels, and levels that cannot be played.
#include "PlayTestSupport.h"

#include "app/Defines.h"
#include "elements/Apple.h"
#include "elements/Coin.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "elements/Rabbit.h"
#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"
#include "engine/QBObject.h"
#include "engine/QBSpriteBitmap.h"
#include "states/SelectLevelState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using playtest::PlayTest;

// The middle planet alone carries a rabbit, so a rabbit added after all the planets would show up
// as a wrong order. The coin at 250.5, 40.25 has fractions that a double holds exactly, which lets
// the test compare them with EXPECT_EQ and notice any rounding to whole units.
const char* const kThreePlanets = R"({
  "apples": [{"x": 300, "y": 0}, {"x": 600, "y": 0}],
  "coins": [{"x": 250.5, "y": 40.25}, {"x": 450, "y": 40}],
  "planets": [
    {"x": 200, "y": 200, "diameter": 100, "rotateSpeed": 10},
    {"x": 450, "y": 150, "diameter": 120, "rotateSpeed": -30, "rabbit": 45},
    {"x": 700, "y": 250, "diameter": 160, "rotateSpeed": 20}
  ]
})";

// The first cast that matches decides the name. A dynamic_cast of a null pointer gives null, so an
// empty slot passes all five tests and is told from an unknown type only at the end.
std::string kindOf(const QBBasic* b) {
  if (dynamic_cast<const Hero*>(b)) return "hero";
  if (dynamic_cast<const Rabbit*>(b)) return "rabbit";
  if (dynamic_cast<const Planet*>(b)) return "planet";
  if (dynamic_cast<const Coin*>(b)) return "flower";
  if (dynamic_cast<const Apple*>(b)) return "apple";
  return b ? "other" : "empty";
}

// Walks up to the group's length rather than the size of its vector, so slots beyond the length
// are not reported, while a null slot before it shows up as "empty".
std::vector<std::string> kinds(const QBGroup& g) {
  std::vector<std::string> out;
  for (int i = 0; i < g.length; ++i) out.push_back(kindOf(g.members[static_cast<size_t>(i)].get()));
  return out;
}

TEST_F(PlayTest, TheLoaderBuildsInLevelOrderIntoTheMembersTheLayerAndTheSets) {
  auto state = startLevel(1, kThreePlanets);
  using V = std::vector<std::string>;
  // The rabbit right after its own planet; flowers, apples; the heroine last.
  EXPECT_EQ(kinds(*state),
            (V{"planet", "planet", "rabbit", "planet", "flower", "flower", "apple", "apple", "hero"}));
  EXPECT_EQ(kinds(*state->planetGroup), (V{"planet", "planet", "planet"}));
  // Coins are missing here on purpose: they are reached through state->coins, checked below.
  EXPECT_EQ(kinds(*state->itemGroup), (V{"rabbit", "apple", "apple"}));
  EXPECT_EQ(state->enemyGroup->length, 0);
  // Drawn in the same order in the game layer.
  std::vector<std::string> drawn;
  // A child that is no QBBasic casts to null and is listed as "empty", so a stray display object
  // in the layer fails the comparison too.
  for (const auto& child : state->gameLayer->children())
    drawn.push_back(kindOf(dynamic_cast<QBBasic*>(child.get())));
  EXPECT_EQ(drawn, kinds(*state));

  // An ASSERT, because the lines below index up to planets[2] and would read past the end of a
  // shorter vector.
  ASSERT_EQ(state->planets.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(state->planets[static_cast<size_t>(i)]->index, i);
  EXPECT_EQ(state->planets[1]->x(), 450);
  EXPECT_EQ(state->planets[1]->diameter(), 120);
  EXPECT_EQ(state->coins.size(), 2u);
  EXPECT_EQ(state->coins[0]->x(), 250.5);
  EXPECT_EQ(state->coins[0]->y(), 40.25);
  // The lowest planet is the one with the largest y, as y grows downwards: of 200, 150 and 250 it
  // is 250.
  EXPECT_EQ(state->lowestPlanetY, 250);
  EXPECT_EQ(state->currentPlanet, state->planets[0]);
  EXPECT_EQ(state->nextPlanet, state->planets[1]);
  EXPECT_EQ(state->hero->planet, state->planets[0]);
  // The backgrounds glide towards 0.05 and 0.09 of her x, a new glide every step.
  frames(100);
  // She stands on the first planet, at x 200, so the targets are -10 and -18. A glide only
  // approaches its target, hence the tolerance.
  EXPECT_NEAR(state->bg->x(), -0.05 * 200, 0.05);
  EXPECT_NEAR(state->bgTop->x(), -0.09 * 200, 0.05);
  // The display has three apples although this level has two; at 0.25 all of them are still faint,
  // as none has been collected.
  EXPECT_EQ(state->applesHud.size(), 3u);
  for (const auto& a : state->applesHud) EXPECT_EQ(a->alpha(), 0.25);
}

TEST_F(PlayTest, HintPicturesShowOnLevelsZeroTwoAndFourOnly) {
  struct HintCase {
    int level;
    bool shown;
    double x, y;
  };
  const HintCase cases[] = {{0, true, 180, -100}, {1, false, 0, 0}, {2, true, 380, 150}, {3, false, 0, 0},
                            {4, true, 170, 20},   {5, false, 0, 0}, {12, false, 0, 0}};
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.level);
    auto state = startLevel(c.level, playtest::fixture("camera.json"));
    // Stops the test on a mismatch, since the checks below dereference the picture.
    ASSERT_EQ(static_cast<bool>(state->tutoImage), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(state->tutoImage->parent(), state->gameLayer.get()) << "it scrolls with the level";
    EXPECT_EQ(state->tutoImage->x(), c.x);
    EXPECT_EQ(state->tutoImage->y(), c.y);
    EXPECT_EQ(state->tutoImage->scaleX(), 0.5);
    // Drawn just under the heroine, and not updated.
    EXPECT_EQ(state->gameLayer->getChildIndex(state->tutoImage.get()) + 1,
              state->gameLayer->getChildIndex(state->hero.get()));
    // Compares pointers over the whole member list: what is in the layer but not among the members
    // gets drawn without being stepped.
    bool member = false;
    for (const auto& m : state->members) member = member || m == state->tutoImage;
    EXPECT_FALSE(member);
  }
}

TEST_F(PlayTest, ALevelThatCannotBePlayedIsAnnouncedAndLeadsBackWithoutACrash) {
  struct BrokenCase {
    const char* name;
    std::string text;
  };
  // In the third case two planets exist, with indexes 0 and 1, so the wolf's planet 7 points at
  // nothing.
  const BrokenCase cases[] = {
      {"cut-off text", playtest::fixture("broken.json")},
      {"a single planet", R"({"planets": [{"x": 0, "y": 0, "diameter": 100, "rotateSpeed": 10}]})"},
      {"a planet index out of range",
       R"({"planets": [{"x": 0, "y": 0, "diameter": 100, "rotateSpeed": 10}, {"x": 300, "y": 0, "diameter": 100,
          "rotateSpeed": 10}], "wolfs": [{"planet": 7, "rotation": 0}]})"},
      {"no file", ""},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture surrounds the start alone, because the message is printed while the state is
    // being built. It has to end before the next case begins another one.
    testing::internal::CaptureStderr();
    auto state = startLevel(6, c.text);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(state->broken());
    EXPECT_FALSE(state->isPlaying);
    EXPECT_FALSE(state->hero);
    EXPECT_NE(err.find("cannot be played"), std::string::npos) << err;
    // Levels count from zero in code and from one in file names: level 6 is the seventh of the
    // first world.
    EXPECT_NE(err.find("world1level7"), std::string::npos) << "names the file: " << err;
    EXPECT_FALSE(state->loadError().empty());
    // Taps change nothing; a few seconds later the level selection is back.
    tap(400, 240);
    // At 16 ms a frame this is 0.96 s, during which the message must stay up; the selection then
    // has 200 more frames, 3.2 s, to appear.
    frames(60);
    EXPECT_EQ(play(), state);
    ASSERT_TRUE(runUntil(
        [] { return std::dynamic_pointer_cast<SelectLevelState>(QBGlobals::state()) != nullptr; }, 200));
  }
}

}  // namespace
