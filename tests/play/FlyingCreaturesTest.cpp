// Bats, wasps and spiders in whole-game headless runs of small levels: where the wasp wakes
// and that the waking touch never kills, the limits of its hunt, the spider's timing on the
// tween clock, the bat's facing, that each kills on touch, and that the wasp's random hunting
// values come from the game's seeded source.
#include "PlayTestSupport.h"

#include "app/GameLaunch.h"
#include "levels/WorldData.h"
#include "platform/store/Store.h"
#include "support/TempDir.h"

#include "elements/Apple.h"
#include "elements/Bat.h"
#include "elements/Coin.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "elements/Spider.h"
#include "elements/Wasp.h"
#include "engine/QBGroup.h"
#include "engine/QBObject.h"
#include "platform/Random.h"
#include "platform/display/DisplayObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using playtest::PlayTest;

// She starts on a planet at (200, 200) of diameter 100 turning at 10: at 110 degrees a second
// on screen, clockwise from 300. The finish lies far away.
std::string levelWith(const json& extra) {
  json level = {{"planets",
                 {{{"x", 200}, {"y", 200}, {"diameter", 100}, {"rotateSpeed", 10}},
                  {{"x", 3000}, {"y", 200}, {"diameter", 100}, {"rotateSpeed", 10}}}}};
  for (const auto& [key, value] : extra.items()) level[key] = value;
  return level.dump();
}

template <class T>
std::vector<std::shared_ptr<T>> elementsOf(const PlayState& state) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& child : state.gameLayer->children())
    if (auto e = std::dynamic_pointer_cast<T>(child)) found.push_back(e);
  return found;
}

struct WakeCase {
  const char* name;
  std::optional<double> range;  // absent: the default
  double dx;                    // the wasp's offset from the planet's centre, on her level
  bool wakes;
};

TEST_F(PlayTest, AWaspWakesAtTwiceItsRangeFromHerAndTheWakingTouchNeverKills) {
  // Her body circle (radius 8) passes 70.2 units from the planet's centre: a wasp dx away wakes
  // when dx - 70.2 < 2 × range + 8.
  const WakeCase cases[] = {
      {"no range, inside about 150", std::nullopt, 222, true},
      {"no range, outside about 150", std::nullopt, 234, false},
      {"range 100, inside 200", 100, 272, true},
      {"range 100, outside 200", 100, 284, false},
  };
  for (const WakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    json wasp = {{"x", 200 + c.dx}, {"y", 200}};
    if (c.range) wasp["activationRange"] = *c.range;
    auto state = startLevel(0, levelWith({{"wasps", {wasp}}}));
    ASSERT_EQ(state->enemyGroup->members.size(), 1u);
    auto w = elementsOf<Wasp>(*state).at(0);
    EXPECT_EQ(w->searchRange, c.range.value_or(75));
    auto hero = state->hero;
    // A whole turn around the planet (3.3 s) and more.
    int wokeAt = -1;
    for (int i = 0; i < 260 && wokeAt < 0; ++i) {
      frames(1);
      if (!w->searching) wokeAt = i;
    }
    EXPECT_EQ(wokeAt >= 0, c.wakes);
    if (wokeAt < 0) continue;
    EXPECT_TRUE(hero->alive) << "the waking touch";
    EXPECT_TRUE(w->killsHeroOnTouch());
    // She is near 90 degrees, on the wasp's side, when it wakes.
    EXPECT_NEAR(hero->rotation(), 90, 25);
    frames(1);
    EXPECT_TRUE(hero->alive) << "it is still far from her";
  }
}

TEST_F(PlayTest, AWaspOnHerPathWakesWithoutHarmAndKillsAtTheNextTouch) {
  auto state = startLevel(0, levelWith({{"wasps", {{{"x", 270}, {"y", 200}, {"activationRange", 25}}}}}));
  auto w = elementsOf<Wasp>(*state).at(0);
  auto hero = state->hero;
  ASSERT_TRUE(runUntil([&] { return !w->searching || !hero->alive; }, 200));
  EXPECT_TRUE(hero->alive) << "the touch that woke it";
  ASSERT_TRUE(runUntil([&] { return !hero->alive || state->leaving(); }, 120));
  EXPECT_FALSE(hero->alive) << "its killing circle reached her";
}

TEST_F(PlayTest, AHuntingWaspKeepsItsSpeedAndTurnWithinItsLimits) {
  // Woken on her right as she passes 90 degrees, with her body behind it (its heading starts at
  // 0, rightwards): it must turn at its limit rate.
  auto state = startLevel(0, levelWith({{"wasps", {{{"x", 420}, {"y", 200}}}}}));
  auto w = elementsOf<Wasp>(*state).at(0);
  auto hero = state->hero;
  EXPECT_GE(w->friction, 0.96);
  EXPECT_LT(w->friction, 0.98);
  EXPECT_GE(w->thrustMisil, 280);
  EXPECT_LT(w->thrustMisil, 320);
  EXPECT_GE(w->maxThrustMisil, 110);
  EXPECT_LT(w->maxThrustMisil, 130);
  EXPECT_GE(w->maxAngularMisil, 155);
  EXPECT_LT(w->maxAngularMisil, 185);
  ASSERT_TRUE(runUntil([&] { return !w->searching; }, 200));
  const double turnLimit = w->maxAngularMisil * 0.016 + 1e-9;
  double heading = w->followRotation;
  int steps = 0, atLimit = 0;
  bool reachedLimitSpeed = false;
  while (hero->alive && steps < 600) {
    frames(1);
    ++steps;
    const double turn = w->followRotation - heading;
    heading = w->followRotation;
    EXPECT_LE(std::fabs(turn), turnLimit) << "step " << steps;
    if (std::fabs(turn) > turnLimit - 1e-6) ++atLimit;
    EXPECT_LE(std::fabs(w->velocity.x), w->maxThrustMisil) << "step " << steps;
    EXPECT_LE(std::fabs(w->velocity.y), w->maxThrustMisil) << "step " << steps;
    if (std::fabs(w->velocity.x) > 0.9 * w->maxThrustMisil) reachedLimitSpeed = true;
  }
  EXPECT_GE(atLimit, 10) << "she lay behind it: it turned at its limit";
  EXPECT_TRUE(reachedLimitSpeed);
  EXPECT_FALSE(hero->alive) << "the hunt ends with her";
}

TEST_F(PlayTest, ASpiderWaitsItsDelayThenDropsAndClimbsOnTheTweenClock) {
  // Delay 2, duration 3, distance 150; one frame is 16 ms of the tween clock.
  auto state = startLevel(
      0, levelWith(
             {{"spiders", {{{"x", 600}, {"y", -100}, {"distance", 150}, {"delay", 2}, {"duration", 3}}}}}));
  auto s = elementsOf<Spider>(*state).at(0);
  struct At {
    int frame;
    double y;
    double within;  // 1 frame is 0.8 units of its drop
  };
  const At marks[] = {{1, -100, 1e-9},
                      {124, -100, 1e-9},  // 1.98 s: still
                      {220, -100 + 150 * (220 * 0.016 - 2) / 3, 1.7},
                      {312, 50, 1.7},  // 4.99 s: at the bottom
                      {406, -100 + 150 * (1 - (406 * 0.016 - 5) / 3), 1.7},
                      {500, -100, 1.7},  // 8 s: back at the top
                      {687, 50, 1.7}};
  int frame = 0;
  for (const At& m : marks) {
    frames(m.frame - frame);
    frame = m.frame;
    EXPECT_NEAR(s->y(), m.y, m.within) << "at " << frame * 0.016 << " s";
    EXPECT_EQ(s->x(), 600);
    EXPECT_NEAR(s->threadLength(), Spider::THREAD_ABOVE + (s->y() + 100), 1e-9);
  }
  EXPECT_TRUE(state->hero->alive);
}

TEST_F(PlayTest, ABatFacesTheHeroineAndTurnsAsSheFliesPastIt) {
  // On her planet her x is the planet's centre (200); she then leaps off its right side and
  // flies past the bat at x 320, 100 units above her flight.
  auto state = startLevel(0, levelWith({{"bats", {{{"x", 320}, {"y", 100}}, {{"x", 120}, {"y", 60}}}}}));
  auto bats = elementsOf<Bat>(*state);
  auto hero = state->hero;
  frames(1);
  EXPECT_EQ(bats[0]->facing(), QBObject::FACING_LEFT);
  EXPECT_EQ(bats[1]->facing(), QBObject::FACING_RIGHT);
  ASSERT_TRUE(waitForAngle(85, 95));
  tap(400, 300);
  bool turned = false;
  for (int i = 0; i < 60 && hero->alive; ++i) {
    // Bats are updated before her: each faces where she stood when the step began.
    const double heroX = hero->x();
    frames(1);
    for (const auto& bat : bats) {
      const unsigned expected = heroX < bat->x() ? QBObject::FACING_LEFT : QBObject::FACING_RIGHT;
      ASSERT_EQ(bat->facing(), expected) << "frame " << i;
      ASSERT_TRUE(bat->armatureDisplay);
      EXPECT_EQ(bat->armatureDisplay->scaleX() < 0, expected == QBObject::FACING_LEFT);
    }
    if (bats[0]->facing() == QBObject::FACING_RIGHT) turned = true;
  }
  EXPECT_TRUE(turned) << "she passed its x";
  EXPECT_TRUE(hero->alive);
  EXPECT_EQ(bats[0]->x(), 320);
  EXPECT_EQ(bats[0]->y(), 100);
}

struct TouchCase {
  const char* name;
  json extra;
};

TEST_F(PlayTest, BatsAndSpidersOnHerPathKillHer) {
  const TouchCase cases[] = {
      {"bat", {{"bats", {{{"x", 270}, {"y", 200}}}}}},
      {"spider", {{"spiders", {{{"x", 270}, {"y", 200}, {"distance", 10}, {"delay", 5}, {"duration", 1}}}}}},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = startLevel(0, levelWith(c.extra));
    auto hero = state->hero;
    ASSERT_TRUE(runUntil([&] { return !hero->alive; }, 200));
    EXPECT_GT(hero->rotation(), 30);
    EXPECT_LT(hero->rotation(), 120);
  }
}

TEST_F(PlayTest, TheLoaderBuildsBatsWaspsAndSpidersInOrderAsEnemies) {
  auto state = startLevel(
      0, levelWith({{"coins", {{{"x", 900}, {"y", 0}}}},
                    {"apples", {{{"x", 950}, {"y", 0}}}},
                    {"spiders", {{{"x", 1000}, {"y", 0}, {"distance", 50}, {"delay", 0}, {"duration", 1}}}},
                    {"wasps", {{{"x", 1100}, {"y", 0}}, {{"x", 1150}, {"y", 0}, {"activationRange", 30}}}},
                    {"bats", {{{"x", 1200}, {"y", 0}}}}}));
  std::vector<std::string> order;
  for (const auto& child : state->gameLayer->children()) {
    const auto* c = child.get();
    if (dynamic_cast<const Planet*>(c))
      order.push_back("planet");
    else if (dynamic_cast<const Coin*>(c))
      order.push_back("flower");
    else if (dynamic_cast<const Bat*>(c))
      order.push_back("bat");
    else if (dynamic_cast<const Wasp*>(c))
      order.push_back("wasp");
    else if (dynamic_cast<const Spider*>(c))
      order.push_back("spider");
    else if (dynamic_cast<const Apple*>(c))
      order.push_back("apple");
    else if (dynamic_cast<const Hero*>(c))
      order.push_back("hero");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"planet", "planet", "flower", "bat", "wasp", "wasp", "spider",
                                             "apple", "hero"}));
  EXPECT_EQ(state->enemyGroup->members.size(), 4u);
  for (const auto& m : state->enemyGroup->members)
    EXPECT_EQ(std::dynamic_pointer_cast<BaseElement>(m)->type, BaseElement::TYPE_ENEMY);
  auto wasps = elementsOf<Wasp>(*state);
  EXPECT_EQ(wasps[0]->searchRange, 75);
  EXPECT_EQ(wasps[1]->searchRange, 30);
}

TEST_F(PlayTest, TheWaspsHuntingValuesComeFromTheSeededRandomSource) {
  // Two wasps that wake and hunt her; the same seed hunts alike, another seed otherwise.
  const std::string level = levelWith({{"wasps", {{{"x", 420}, {"y", 200}}, {{"x", -20}, {"y", 230}}}}});
  struct Run {
    std::vector<double> values;
    long deathStep = -1;
  };
  auto run = [&](uint64_t seed) {
    platform::seedRandom(seed);
    auto state = startLevel(0, level);
    Run r;
    for (const auto& w : elementsOf<Wasp>(*state))
      r.values.insert(r.values.end(), {w->friction, w->thrustMisil, w->maxThrustMisil, w->maxAngularMisil});
    auto hero = state->hero;
    runUntil([&] { return !hero->alive; }, 900);
    r.deathStep = hero->alive ? -1 : state->steps();
    for (const auto& w : elementsOf<Wasp>(*state)) r.values.insert(r.values.end(), {w->x(), w->y()});
    return r;
  };
  run(1);  // the game's first screen, built once
  const Run a = run(77), b = run(77), c = run(78);
  EXPECT_GT(a.deathStep, 0);
  EXPECT_EQ(a.values, b.values);
  EXPECT_EQ(a.deathStep, b.deathStep);
  EXPECT_NE(a.values, c.values);
}

// A recorded session of a level with every flying creature replays to the same result, twice;
// the same frames under other seeds are other sessions (the wasps hunt otherwise).
TEST(FlyingReplayTest, ASessionWithFlyingCreaturesReplaysExactly) {
  playtest::resetStatics();
  testsupport::TempDir data, saves, logs;
  playtest::makeDataFolder(data.path());
  testsupport::writeFile(data.path() / "levels" / "world1level1.json", playtest::fixture("flyers.json"));
  auto options = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", data.str(), "--save-dir", saves.str()});
    std::string error;
    auto o = platform::parseOptions(args, error, gameFlags());
    std::optional<LaunchOptions> l = o ? launchOptions(*o, error) : std::nullopt;
    EXPECT_TRUE(l) << error;
    return l ? *l : LaunchOptions{};
  };
  auto run = [&](const LaunchOptions& o) {
    std::ostringstream out, err;
    EXPECT_EQ(runGame(o, out, err), LAUNCH_OK) << err.str();
    playtest::resetStatics();
    return out.str();
  };
  const std::string log = (logs.path() / "flyers.log").string();
  auto rec = options({"--headless", "--level", "0", "--frames", "900", "--record", log});
  for (int f = 70; f < 900; f += 67)
    rec.script.insert(rec.script.end(), {{f, platform::InputEvent::pointerDown(400, 300)},
                                         {f, platform::InputEvent::pointerUp(400, 300)}});
  const std::string recorded = run(rec);
  ASSERT_NE(recorded.find("result: level=0"), std::string::npos) << recorded;
  EXPECT_EQ(run(options({"--headless", "--replay", log})), recorded);
  EXPECT_EQ(run(options({"--headless", "--replay", log})), recorded);

  // The same frames under other seeds: the wasps' hunting values, and so the moments they
  // reach her, change. (The recorded seed is the session's own; these are fixed.)
  std::string error;
  auto read = readSessionLog(log, error);
  ASSERT_TRUE(read) << error;
  std::set<std::string> results;
  for (uint64_t seed : {1, 2, 3, 4}) {
    read->seed = seed;
    const std::string other = (logs.path() / ("seed" + std::to_string(seed) + ".log")).string();
    testsupport::writeFile(other, read->toText());
    results.insert(run(options({"--headless", "--replay", other})));
  }
  EXPECT_GT(results.size(), 1u) << "the hunt does not depend on the seed";
  WorldData::reload();
  platform::Store::setFolder("");
}

}  // namespace
