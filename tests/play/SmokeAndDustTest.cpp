// Smoke bombs and the screen clouds (one 4.5 s cover however many bombs, never a death, taps
// passing through), and the landing puff (one per run, at the planet's surface).
#include "CreatureTestSupport.h"

#include "elements/CloudTrigger.h"
#include "engine/ui/HoverButton.h"
#include "ui/LevelCompleteWindow.h"
#include "ui/PauseMenu.h"
#include "elements/Dust.h"
#include "elements/ScreenClouds.h"
#include "platform/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using creaturetest::all;
using creaturetest::inGroup;
using creaturetest::json;
using creaturetest::planet;
using creaturetest::standsOn;
using creaturetest::TwoStoreyTest;
using playtest::PlayTest;

// A smoke bomb on her path around a still planet of diameter 100 at (400, 300): at 72 from its
// centre (where her body circle runs), at `angle` degrees.
json bombAt(double angle) {
  const double a = angle * M_PI / 180;
  return {{"x", 400 + 72 * std::sin(a)}, {"y", 300 - 72 * std::cos(a)}};
}

json smokeLevel(json bombs) {
  return {{"planets", {planet(400, 300, 100, 0), planet(2400, 300, 100, 10)}}, {"smokeBombs", bombs}};
}

TEST_F(PlayTest, TwoSmokeBombsOneSecondApartGiveOneCoverOfFourAndAHalfSecondsAndNeverKill) {
  // She runs at 100 degrees a second: the second bomb, 100 degrees on, comes 1 s after the first.
  auto state = startLevel(1, smokeLevel({bombAt(0), bombAt(100)}).dump());
  const auto bombs = all<CloudTrigger>(*state->enemyGroup);
  ASSERT_EQ(bombs.size(), 2u);
  const auto& clouds = *state->screenClouds;
  EXPECT_EQ(clouds.parent(), state->uiLayer.get());
  // Over the head-up display and the pause button and menu; only the keys' focus ring (hidden
  // in play) may lie above it.
  for (const auto* hud : {static_cast<const platform::DisplayObject*>(state->pauseButton.get()),
                          static_cast<const platform::DisplayObject*>(state->pauseMenu.get())})
    EXPECT_GT(state->uiLayer->getChildIndex(&clouds), state->uiLayer->getChildIndex(hud)) << "on top of the HUD";
  EXPECT_EQ(clouds.clouds().size(), 9u);
  EXPECT_FALSE(clouds.visible());

  ASSERT_TRUE(runUntil([&] { return !bombs[0]->visible(); }, 200));
  EXPECT_TRUE(clouds.cloudy());
  EXPECT_TRUE(clouds.visible());
  EXPECT_TRUE(bombs[1]->visible());
  int n = 0;
  while (bombs[1]->visible() && n < 100) {
    EXPECT_TRUE(clouds.cloudy());
    frames(1);
    ++n;
  }
  EXPECT_NEAR(n * 0.016, 1.0, 0.05) << "the second bomb";
  // 1 s growing to scale 1.5, 2 s pulsing, 1.5 s clearing: the first bomb's cover, untouched
  // by the second.
  for (const auto& cloud : clouds.clouds()) EXPECT_NEAR(cloud->scaleX(), 1.5, 0.05);
  while (clouds.cloudy() && n < 400) {
    EXPECT_TRUE(clouds.visible());
    frames(1);
    ++n;
  }
  EXPECT_NEAR(n * 0.016, 4.5, 0.04);
  EXPECT_FALSE(clouds.visible());
  for (const auto& cloud : clouds.clouds()) EXPECT_EQ(cloud->scaleX(), 0);

  // Two more laps over the vanished bombs: touched, and nothing happens.
  bool touched = false;
  for (int i = 0; i < 450; ++i) {
    for (const auto& bomb : bombs) touched = touched || state->hero->overlaps(*bomb);
    frames(1);
    ASSERT_FALSE(clouds.cloudy()) << i;
  }
  EXPECT_TRUE(touched);
  EXPECT_TRUE(state->hero->alive);
  EXPECT_FALSE(state->leaving());
}

TEST_F(PlayTest, DuringACoverTapsStillReachThePlayState) {
  auto state = startLevel(1, smokeLevel({bombAt(0)}).dump());
  const auto bomb = all<CloudTrigger>(*state->enemyGroup).at(0);
  ASSERT_TRUE(runUntil([&] { return !bomb->visible(); }, 200));
  frames(90);  // grown and pulsing over the whole screen
  ASSERT_TRUE(state->screenClouds->cloudy());
  tap(400, 240);
  frames(1);
  EXPECT_TRUE(state->hero->jumping) << "she jumps blind";
}

TEST_F(PlayTest, ASmokeBombFacesTheHeroine) {
  // She starts on the left planet; a bomb to her right faces left, one to her left faces right.
  json level = smokeLevel({{{"x", 900}, {"y", 0}}, {{"x", -100}, {"y", 0}}});
  auto state = startLevel(1, level.dump());
  frames(1);
  const auto bombs = all<CloudTrigger>(*state->enemyGroup);
  EXPECT_EQ(bombs[0]->facing(), QBObject::FACING_LEFT);
  EXPECT_EQ(bombs[1]->facing(), QBObject::FACING_RIGHT);
}

TEST_F(TwoStoreyTest, OneDustPuffPerRunIsReplayedAtEachLandingOnThePlanetsSurface) {
  // Both planets of diameter 145: the puff stands 72.5 from the centre, she at her measured
  // height, the first whole unit outside the planet.
  auto state = startTwoStorey(planet(400, 360, 145, 10), json::object(), planet(400, 60, 145, 10));
  EXPECT_EQ(state->dust(), nullptr) << "none until the first landing";
  auto dustSounds = [&] {
    auto plays = backend->audio()->plays();
    return std::count_if(plays.begin(), plays.end(), [](const auto& p) { return p.name == "dust"; });
  };
  std::shared_ptr<Dust> first;
  for (size_t landing = 0; landing < 2; ++landing) {
    SCOPED_TRACE(landing);
    if (landing == 0)
      dropDown(*state);
    else
      jumpUp(*state);
    const Planet& p = *state->planets[landing == 0 ? 1 : 0];
    auto dust = state->dust();
    ASSERT_TRUE(dust);
    if (landing == 0) first = dust;
    EXPECT_EQ(dust, first) << "the same puff, replayed";
    EXPECT_EQ(dust->x(), p.x());
    EXPECT_EQ(dust->y(), p.y());
    EXPECT_EQ(dust->body()->y(), -72.5);
    EXPECT_NEAR(-state->hero->body->y(), 73, 1e-6);
    EXPECT_EQ(dust->rotation(), state->hero->rotation());
    EXPECT_EQ(dust->body()->currentAnimationID(), "polvo");
    EXPECT_GT(dust->body()->alpha(), 0.9) << "shown at once, then fading";
    EXPECT_EQ(dustSounds(), static_cast<long>(landing + 1));
    frames(55);
    EXPECT_EQ(dust->body()->alpha(), 0) << "faded out over 0.8 s";
  }
  EXPECT_EQ(all<Dust>(*state).size(), 1u);
  for (const auto& group : {state->enemyGroup, state->itemGroup, state->planetGroup})
    EXPECT_FALSE(inGroup(*group, first.get()));
}

}  // namespace

// Completion stops every tween of the level; a cover under way then still clears, rather than
// standing frozen over the level-complete window.
TEST_F(PlayTest, ACoverUnderWayWhenTheLevelCompletesStillClears) {
  auto state = startLevel(0, playtest::fixture("climb.json"));
  state->screenClouds->buildClouds();
  state->cloudScreen();
  ASSERT_TRUE(waitForAngle(-3.5, 0));
  ASSERT_TRUE(state->screenClouds->cloudy());
  tap(400, 300);
  ASSERT_TRUE(runUntil([&] { return state->completed(); }, 120));
  ASSERT_TRUE(state->screenClouds->visible()) << "the cover was still under way at the completion";
  EXPECT_TRUE(runUntil([&] { return !state->screenClouds->cloudy(); }, 100)) << "cleared within 1.5 s";
  EXPECT_FALSE(state->screenClouds->visible());
  EXPECT_TRUE(state->levelComplete->visible());
}
