// Walking creatures in play: wolves and crows keep to their circles, the black widow waits,
// climbs to her feet and holds, ghosts rise at every landing on a shadow planet and kill only
// after their grace, bees swing in no collision set, and an enemy touch beats a landing.
#include "CreatureTestSupport.h"

#include "elements/Bees.h"
#include "elements/BlackWidow.h"
#include "elements/CloudTrigger.h"
#include "elements/Crow.h"
#include "elements/Ghost.h"
#include "elements/Wolf.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBCircle.h"
#include "engine/collisions/QBBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using creaturetest::all;
using creaturetest::inGroup;
using creaturetest::json;
using creaturetest::planet;
using creaturetest::standsOn;
using creaturetest::TwoStoreyTest;
using playtest::PlayTest;

double distanceFrom(const Planet& p, const QBBound& b) {
  return QBUtils::getDistanceXY(p.x(), p.y(), b.x(), b.y());
}
// Whether a circle of `a` and one of `b` overlap, alive or not (a killed heroine's bounds are
// dead but still stand where she was).
bool circlesMeet(const QBObject& a, const QBObject& b) {
  for (const auto& p : a.bounds)
    for (const auto& q : b.bounds) {
      const auto* c1 = p->asCircle();
      const auto* c2 = q->asCircle();
      if (c1 && c2 && QBUtils::getDistanceXY(p->x(), p->y(), q->x(), q->y()) < c1->radius() + c2->radius())
        return true;
    }
  return false;
}

// a − b folded into −180 .. 180.
double turn(double a, double b) { return std::remainder(a - b, 360.0); }

struct CircleCase {
  const char* name;
  const char* key;  // "wolfs" or "crows"
  json element;
  double planetSpeed;
  double radiusLo, radiusHi;  // distance of its circle from the planet's centre
  double angularSpeed;        // on screen, degrees per second
  unsigned facing;
};

TEST_F(PlayTest, WolvesAndCrowsKeepToTheirCirclesAndFaceTheWayTheyTurn) {
  const CircleCase cases[] = {
      // A wolf crawls out at 200 (up to one step, 3.2, past the surface) and turns with its planet.
      {"wolf, planet turning right",
       "wolfs",
       {{"planet", 1}, {"rotation", 90}},
       20,
       80,
       83.2,
       20,
       QBObject::FACING_RIGHT},
      {"wolf, planet turning left",
       "wolfs",
       {{"planet", 1}, {"rotation", 90}},
       -20,
       80,
       83.2,
       -20,
       QBObject::FACING_LEFT},
      // A crow flies at radius + distance at its own speed, whatever the planet does.
      {"crow, negative velocity",
       "crows",
       {{"planet", 1}, {"rotation", 90}, {"velocity", -45}, {"distance", 30}},
       20,
       110,
       110,
       -45,
       QBObject::FACING_LEFT},
      {"crow, positive velocity",
       "crows",
       {{"planet", 1}, {"rotation", 90}, {"velocity", 60}, {"distance", 30}},
       -20,
       110,
       110,
       60,
       QBObject::FACING_RIGHT},
  };
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(c.name);
    json level = {
        {"planets",
         {planet(200, 300, 100, 10), planet(1200, 300, 160, c.planetSpeed), planet(2400, 300, 100, 10)}}};
    level[c.key] = {c.element};
    auto state = startLevel(1, level.dump());
    const Planet& home = *state->planets[1];
    const auto enemies = all<PlanetCrawler>(*state->enemyGroup);
    ASSERT_EQ(enemies.size(), 1u);
    const PlanetCrawler& creature = *enemies.front();
    const auto* wolf = dynamic_cast<const Wolf*>(&creature);
    const auto* crow = dynamic_cast<const Crow*>(&creature);
    ASSERT_TRUE(wolf || crow);
    const QBArmature& body = *(wolf ? wolf->body : crow->body);
    // A wolf settles where its crawl ends, not turning until then: on the right-hand side.
    ASSERT_TRUE(runUntil([&] { return crow || creature.finishedCrawling; }, 40));
    EXPECT_NEAR(creature.rotation(), 90, std::abs(c.angularSpeed) * 0.016 + 1e-9);
    ASSERT_EQ(creature.bounds.size(), 2u) << "foot and circle";
    const double radius = -body.y();
    EXPECT_GE(radius, c.radiusLo);
    EXPECT_LE(radius, c.radiusHi);
    for (const auto& bound : creature.bounds) {
      EXPECT_EQ(bound->offsetY(), -radius);
      EXPECT_NEAR(distanceFrom(home, *bound), radius, 0.2);
    }
    EXPECT_EQ(creature.angularVelocity(), c.angularSpeed);
    EXPECT_EQ(body.facing(), c.facing);
    // Over the next 2 s it goes round at its speed; a wolf keeps its spot of the surface.
    const double start = creature.rotation();
    const double relative = turn(start, home.rotation());
    frames(125);
    EXPECT_NEAR(turn(creature.rotation(), start), std::remainder(c.angularSpeed * 2, 360.0), 1e-6);
    if (wolf) {
      EXPECT_NEAR(turn(creature.rotation(), home.rotation()), relative, 1e-6);
    }
    EXPECT_EQ(-body.y(), radius);
    EXPECT_TRUE(state->hero->alive);
  }
}

TEST_F(PlayTest, TheLoaderBuildsTheWalkingCreaturesInOrderIntoTheirSets) {
  json level = {
      {"planets", {planet(200, 300, 100, 10), planet(800, 300, 160, -20), planet(2400, 300, 100, 10)}},
      {"smokeBombs", {{{"x", 500}, {"y", 0}}}},
      {"blackWidows", {{{"planet", 1}, {"speed", 1}, {"delay", 0.5}}}},
      {"bees", {{{"planet", 1}, {"quantity", 3}}}},
      {"crows", {{{"planet", 1}, {"rotation", 0}, {"velocity", 30}, {"distance", 20}}}},
      {"wolfs", {{{"planet", 1}, {"rotation", 10}}, {{"planet", 2}, {"rotation", -10}}}},
      {"apples", {{{"x", 500}, {"y", 100}}}},
  };
  auto state = startLevel(1, level.dump());
  auto kind = [](const QBBasic* b) -> std::string {
    if (dynamic_cast<const Hero*>(b)) return "hero";
    if (dynamic_cast<const Planet*>(b)) return "planet";
    if (dynamic_cast<const Wolf*>(b)) return "wolf";
    if (dynamic_cast<const Crow*>(b)) return "crow";
    if (dynamic_cast<const Bees*>(b)) return "bee";
    if (dynamic_cast<const BlackWidow*>(b)) return "widow";
    if (dynamic_cast<const CloudTrigger*>(b)) return "smoke";
    return "other";
  };
  auto kinds = [&](const QBGroup& g) {
    std::vector<std::string> out;
    for (int i = 0; i < g.length; ++i) out.push_back(kind(g.members[static_cast<size_t>(i)].get()));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(kinds(*state), (V{"planet", "planet", "planet", "other", "wolf", "wolf", "crow", "bee", "bee",
                              "bee", "widow", "smoke", "hero"}));
  EXPECT_EQ(kinds(*state->enemyGroup), (V{"wolf", "wolf", "crow", "widow", "smoke"}));
  EXPECT_EQ(kinds(*state->itemGroup), (V{"other"})) << "the apple alone";
  // Each bee drew its own angle and swing speed from the game's random source.
  const auto bees = all<Bees>(*state);
  ASSERT_EQ(bees.size(), 3u);
  for (const auto& bee : bees) {
    EXPECT_GE(bee->rotationVelocity, 180);
    EXPECT_LT(bee->rotationVelocity, 540);
    EXPECT_GE(bee->direction, 0);
    EXPECT_LT(bee->direction, 360);
  }
  EXPECT_NE(bees[0]->direction, bees[1]->direction);
  // The wolves take their own planet's speed.
  const auto wolves = all<Wolf>(*state->enemyGroup);
  EXPECT_EQ(wolves[0]->rotationVelocity, -20);
  EXPECT_EQ(wolves[1]->rotationVelocity, 10);
}

// A widow waits in the lower planet.
class WidowTest : public TwoStoreyTest {
 protected:
  // The widow's planet has its top 160 below the upper planet's bottom.
  std::shared_ptr<PlayState> start(double speed, double delay, double diameter = 100) {
    auto state = startTwoStorey(planet(400, 310 + diameter / 2, diameter, 10),
                                {{"blackWidows", {{{"planet", 1}, {"speed", speed}, {"delay", delay}}}}});
    widow = all<BlackWidow>(*state->enemyGroup).at(0);
    return state;
  }

  std::shared_ptr<BlackWidow> widow;
};

struct CatchCase {
  double diameter, speed, delay;
};

TEST_F(WidowTest, AWidowCatchesAHeroineWhoStaysALittleUnderDelayPlusFourOverSpeedAfterHerLanding) {
  const CatchCase cases[] = {{100, 1, 0.5}, {160, 1, 0.5}, {160, 1.5, 0}};
  for (const CatchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "diameter " << c.diameter << ", speed " << c.speed << ", delay "
                                    << c.delay);
    auto state = start(c.speed, c.delay, c.diameter);
    const double cx = 400, cy = 310 + c.diameter / 2;
    frames(60);
    EXPECT_EQ(widow->state, BlackWidow::WAITING_PLAYER) << "she has not landed on its planet yet";
    EXPECT_EQ(widow->x(), cx);
    EXPECT_EQ(widow->y(), cy);
    dropDown(*state);
    // The landing step; the widow sees her from the next one and counts from the one after.
    int climbing = 0;
    while (widow->state != BlackWidow::FOLLOWING_PLAYER && climbing < 100) {
      frames(1);
      ++climbing;
    }
    EXPECT_EQ(widow->state, BlackWidow::FOLLOWING_PLAYER);
    EXPECT_NEAR(climbing * 0.016, c.delay, 0.05) << "it climbs once the delay is over";
    EXPECT_EQ(widow->body->currentAnimationID(), "widowrun");
    // It stays on the line from the centre to her feet (as they were at its update), wherever
    // she runs.
    frames(60);
    const double tx = widow->playerPositionX - cx, ty = widow->playerPositionY - cy;
    const double wx = widow->x() - cx, wy = widow->y() - cy;
    EXPECT_NEAR(wx * ty - wy * tx, 0, 1e-6);
    // Her feet have since run on by one step: 110 degrees a second at height r.
    const double oneStep = 110 * 0.016 * M_PI / 180 * (c.diameter / 2);
    EXPECT_LT(QBUtils::getDistanceXY(widow->playerPositionX, widow->playerPositionY, state->hero->foot()->x(),
                                     state->hero->foot()->y()),
              oneStep + 0.1);
    EXPECT_NEAR(widow->movementPercent, 60 * 0.016 * c.speed / 4, 1e-9);
    // She dies when its circle (radius 10) reaches her foot circle (radius 5), 15 short of her
    // feet at height r: (1 − 15 / r) × 4 / speed after the climb began, a little under
    // delay + 4 / speed after the landing.
    const int more = framesUntilDeath(*state, 600);
    const double total = (climbing + 60 + more) * 0.016;
    EXPECT_FALSE(state->hero->alive);
    EXPECT_NEAR(total, c.delay + (1 - 15 / (c.diameter / 2)) * 4 / c.speed, 0.06);
    EXPECT_LT(total, c.delay + 4 / c.speed);
    EXPECT_EQ(widow->state, BlackWidow::FOLLOWING_PLAYER);
  }
}

TEST_F(WidowTest, AWidowNearlyStopsWhenSheLeavesAndNeverFollowsHerAgain) {
  auto state = start(0.75, 0);
  dropDown(*state);
  // She runs a lap of the lower planet (3.3 s) with the widow climbing, then jumps up.
  jumpUp(*state);
  ASSERT_EQ(widow->state, BlackWidow::LOST_PLAYER);
  const double lost = widow->movementPercent;
  EXPECT_GT(lost, 0.5);
  const double x = widow->x(), y = widow->y();
  frames(125);  // 2 s away: it creeps at 0.75 / 1000 of the line a second
  EXPECT_NEAR(widow->movementPercent - lost, 2 * 0.75 / 1000, 1e-6);
  EXPECT_NEAR(widow->x(), x, 0.2);
  EXPECT_NEAR(widow->y(), y, 0.2);
  // Back on its planet, she runs two laps over it unharmed: it creeps on, it does not follow.
  dropDown(*state);
  frames(400);
  EXPECT_TRUE(state->hero->alive);
  EXPECT_EQ(widow->state, BlackWidow::LOST_PLAYER);
  EXPECT_LT(widow->movementPercent - lost, 0.01);
  EXPECT_EQ(widow->angularVelocity(), 0);
}

TEST_F(WidowTest, OnceOutAWidowHoldsItsPlaceInTheWorldAndKillsHerThere) {
  auto state = start(0.75, 0);
  dropDown(*state);
  jumpUp(*state);
  ASSERT_EQ(widow->state, BlackWidow::LOST_PLAYER);
  // Creeping out takes minutes; start it just short of the surface.
  widow->movementPercent = 0.999;
  ASSERT_TRUE(runUntil([&] { return widow->state == BlackWidow::HOLD_ON_PLANET; }, 120));
  EXPECT_EQ(widow->body->currentAnimationID(), "widowup");
  const double x = widow->x(), y = widow->y(), planetTurn = state->planets[1]->rotation();
  frames(60);
  EXPECT_EQ(widow->x(), x);
  EXPECT_EQ(widow->y(), y);
  EXPECT_EQ(widow->angularVelocity(), 0);
  EXPECT_NE(state->planets[1]->rotation(), planetTurn) << "the planet turns under it";
  // Back on the planet she meets it where it came out.
  dropDown(*state);
  ASSERT_TRUE(runUntil([&] { return !state->hero->alive; }, 300));
  EXPECT_TRUE(circlesMeet(*state->hero, *widow));
  EXPECT_EQ(widow->x(), x);
}

TEST_F(WidowTest, TheWaitedTimeCarriesOnAcrossALeaveAndReturn) {
  auto state = start(1, 4);
  dropDown(*state);
  jumpUp(*state);
  // A lap of the lower planet (about 3.3 s) was counted; nothing counts while she is away.
  ASSERT_EQ(widow->state, BlackWidow::WAITING_DELAY);
  const double waited = widow->waitingDelay;
  EXPECT_GT(waited, 2.5);
  EXPECT_LT(waited, 4);
  frames(30);
  EXPECT_EQ(widow->waitingDelay, waited);
  dropDown(*state);
  // On her return the count goes on from there: the climb starts 4 − waited seconds later.
  int n = 0;
  while (widow->state == BlackWidow::WAITING_DELAY && n < 300) {
    frames(1);
    ++n;
  }
  EXPECT_EQ(widow->state, BlackWidow::FOLLOWING_PLAYER);
  EXPECT_NEAR(n * 0.016, 4 - waited, 0.05);
}

TEST_F(TwoStoreyTest, EachLandingOnAShadowPlanetRaisesAGhostThatKillsOnlyAfterItsGrace) {
  // The lower planet is a small shadow planet: the ghost settles before she has run off its
  // circle. She runs 100 degrees a second faster than its surface (140 on screen).
  auto state = startTwoStorey(planet(400, 340, 60, 40, {{"isShadow", true}}));
  EXPECT_TRUE(all<Ghost>(*state->enemyGroup).empty()) << "no ghost for the start";
  for (size_t landing = 1; landing <= 2; ++landing) {
    SCOPED_TRACE(landing);
    if (landing == 2) jumpUp(*state);
    dropDown(*state);
    // One ghost for each landing, at her landing angle, rising out of the planet.
    const auto ghosts = all<Ghost>(*state->enemyGroup);
    ASSERT_EQ(ghosts.size(), landing) << "ghosts accumulate";
    const auto ghost = ghosts.back();
    EXPECT_EQ(ghost->rotation(), state->hero->rotation());
    EXPECT_EQ(ghost->planet, state->planets[1]);
    EXPECT_TRUE(inGroup(*state, ghost.get()));
    EXPECT_EQ(ghost->alpha(), 0) << "it fades in";
    // Rising through her feet and for 0.5 s after settling it does not kill, though she
    // touches it.
    bool touched = false;
    ASSERT_TRUE(runUntil(
        [&] {
          touched = touched || state->hero->overlaps(*ghost);
          return ghost->finishedCrawling;
        },
        20));
    for (int i = 0; i < 30; ++i) {
      EXPECT_FALSE(ghost->collidable()) << i;
      touched = touched || state->hero->overlaps(*ghost);
      frames(1);
      ASSERT_TRUE(state->hero->alive) << i;
    }
    EXPECT_TRUE(touched);
    frames(2);
    EXPECT_TRUE(ghost->collidable());
    EXPECT_EQ(ghost->alpha(), 1);
    EXPECT_EQ(ghost->angularVelocity(), 40) << "it stays at its spot of the turning planet";
  }
  // Running on, she meets the first ghost again: a collidable ghost kills.
  const auto first = all<Ghost>(*state->enemyGroup).front();
  ASSERT_TRUE(runUntil([&] { return !state->hero->alive; }, 300));
  EXPECT_TRUE(circlesMeet(*state->hero, *first)) << "killed where she meets it";
}

TEST_F(PlayTest, BeesSwingAboutTheirSurfacePointAndNeverCollide) {
  json level = {{"planets", {planet(400, 300, 120, 10), planet(2400, 300, 100, 10)}},
                {"bees", {{{"planet", 0}, {"quantity", 6}}}}};
  auto state = startLevel(1, level.dump());
  const auto bees = all<Bees>(*state);
  ASSERT_EQ(bees.size(), 6u);
  for (const auto& group : {state->enemyGroup, state->itemGroup, state->planetGroup})
    for (const auto& bee : bees) EXPECT_FALSE(inGroup(*group, bee.get()));
  frames(30);
  const Planet& home = *state->planets[0];
  for (const auto& bee : bees) {
    ASSERT_TRUE(bee->finishedCrawling);
    // The origin stays on the surface where the crawl ended; the body circles it at the
    // distance to the planet's centre.
    const double d = QBUtils::getDistanceXY(home.x(), home.y(), bee->x(), bee->y());
    EXPECT_GE(d, 60);
    EXPECT_LT(d, 63.2);
    EXPECT_EQ(bee->swingRadius(), d);
    EXPECT_EQ(bee->body->y(), d);
    EXPECT_EQ(bee->angularVelocity(), bee->rotationVelocity);
  }
  const double x0 = bees[0]->x(), y0 = bees[0]->y(), r0 = bees[0]->rotation();
  // She runs over their surface points for 4 s, touching them, and nothing happens.
  bool touched = false;
  for (int i = 0; i < 250; ++i) {
    for (const auto& bee : bees) touched = touched || state->hero->overlaps(*bee);
    frames(1);
  }
  EXPECT_TRUE(touched);
  EXPECT_TRUE(state->hero->alive);
  EXPECT_EQ(state->hero->applesCollected, -1);
  EXPECT_EQ(bees[0]->x(), x0);
  EXPECT_EQ(bees[0]->y(), y0);
  EXPECT_NE(bees[0]->rotation(), r0);
}

TEST_F(PlayTest, AnEnemyTouchAndALandingInTheSameStepKillHerAndSheDoesNotLand) {
  // A wolf stands at the top of the second planet; she is put, in flight and still, with her
  // foot just inside that planet and her foot circle on the wolf.
  json level = {
      {"planets", {planet(200, 300, 100, 10), planet(800, 300, 100, 0), planet(2400, 300, 100, 10)}},
      {"wolfs", {{{"planet", 1}, {"rotation", 0}}}}};
  auto state = startLevel(1, level.dump());
  auto wolf = all<Wolf>(*state->enemyGroup).at(0);
  ASSERT_TRUE(runUntil([&] { return wolf->finishedCrawling && !state->hero->preparing; }, 60));
  ASSERT_TRUE(waitForAngle(-60, 60));
  tap(400, 300);
  frames(1);
  auto hero = state->hero;
  ASSERT_TRUE(hero->jumping);
  hero->velocity.make(0, 0);
  hero->acceleration.make(0, 0);
  hero->setAngularVelocity(0);
  hero->setRotation(0);
  hero->setX(800);
  hero->setY(300 - 49);
  const Planet& target = *state->planets[1];
  ASSERT_TRUE(hero->foot()->overlaps(*target.bounds.front())) << "she would land";
  ASSERT_TRUE(hero->overlaps(*wolf)) << "and touches the wolf";
  frames(1);
  EXPECT_FALSE(hero->alive);
  EXPECT_TRUE(hero->jumping) << "no landing";
  EXPECT_EQ(hero->planet, nullptr);
  EXPECT_EQ(state->currentPlanet, state->planets[0]);
  EXPECT_EQ(state->dust(), nullptr);
  EXPECT_TRUE(state->lost()) << "the level starts again";
}

}  // namespace
