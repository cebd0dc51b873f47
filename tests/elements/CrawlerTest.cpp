// Planet crawling: the gradual crawl of a rabbit, the instant crawl's height, settling on the
// surface and turning with the planet, and the rabbit's appearance and pick-up.
#include "ElementsSupport.h"

#include "elements/Planet.h"
#include "elements/PlanetCrawler.h"
#include "elements/Rabbit.h"
#include "engine/QBGlobals.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBCircle.h"
#include "engine/collisions/QBBPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace elementstest {
namespace {

using CrawlerTest = ElementsTest;

void step(QBBasic& o) {
  o.preUpdate();
  o.update();
  o.postUpdate();
}

double heightOf(const QBBound& b, const Planet& p) {
  return QBUtils::getDistanceXY(p.x(), p.y(), b.x(), b.y());
}

TEST_F(CrawlerTest, RabbitCrawlsOutInSteps) {
  // Diameter 140, 200 units per second: 3.2 units a step, out of the disc after 22 moves.
  for (double direction : {0.0, 90.0, 225.0, -30.0}) {
    SCOPED_TRACE(direction);
    auto planet = std::make_shared<Planet>(140, 0, 400, 300);
    auto rabbit = std::make_shared<Rabbit>(planet, direction, 0);
    EXPECT_TRUE(rabbit->crawling);
    EXPECT_DOUBLE_EQ(rabbit->x(), 400);
    EXPECT_NEAR(std::remainder(rabbit->rotation() - direction, 360), 0, 1e-9);
    int moves = 0;
    double reached = 0;
    for (int steps = 0; steps < 100 && !rabbit->finishedCrawling; ++steps) {
      const double x0 = rabbit->x(), y0 = rabbit->y();
      step(*rabbit);
      // The step that ends the crawl moves nothing outwards (it settles back to the centre).
      if (!rabbit->finishedCrawling && (rabbit->x() != x0 || rabbit->y() != y0)) {
        ++moves;
        reached = QBUtils::getDistanceXY(400, 300, rabbit->x(), rabbit->y());
      }
    }
    EXPECT_EQ(moves, 22);
    EXPECT_NEAR(reached, 70.4, 1e-9);
    EXPECT_FALSE(rabbit->crawling);
    // Settled: origin back at the centre, body, foot and circle at the height reached.
    EXPECT_DOUBLE_EQ(rabbit->x(), 400);
    EXPECT_DOUBLE_EQ(rabbit->y(), 300);
    EXPECT_DOUBLE_EQ(rabbit->velocity.x, 0);
    EXPECT_DOUBLE_EQ(rabbit->velocity.y, 0);
    EXPECT_NEAR(rabbit->body->y(), -70.4, 1e-9);
    ASSERT_EQ(rabbit->bounds.size(), 2u);
    EXPECT_EQ(rabbit->bounds[0]->name, PlanetCrawler::FOOT_BOUND_NAME);
    auto* circle = dynamic_cast<QBBCircle*>(rabbit->bounds[1].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->radius(), 13);
    // The bounds stand along the rabbit's angle (the engine turns offsets with its fast sine).
    for (const auto& b : rabbit->bounds) {
      EXPECT_NEAR(heightOf(*b, *planet), 70.4, 0.2);
      EXPECT_NEAR(b->x() - 400, 70.4 * std::sin(direction * M_PI / 180), 0.2);
      EXPECT_NEAR(b->y() - 300, -70.4 * std::cos(direction * M_PI / 180), 0.2);
    }
  }
}

TEST_F(CrawlerTest, InstantCrawlReachesTheFirstWholeStepOutOfTheDisc) {
  struct Case {
    double diameter, direction, height;
  };
  const Case cases[] = {{145, 0, 73}, {145, 300, 73},  {145, 137, 73},
                        {9, 45, 5},   {201, -90, 101}, {0.5, 10, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.diameter << " at " << c.direction);
    auto planet = std::make_shared<Planet>(c.diameter, 0, -50, 20);
    PlanetCrawler crawler(nullptr, planet, c.direction);
    crawler.centerOnPlanet();
    crawler.instantCrawl();
    EXPECT_TRUE(crawler.finishedCrawling);
    EXPECT_FALSE(crawler.crawling);
    EXPECT_NEAR(QBUtils::getDistanceXY(-50, 20, crawler.x(), crawler.y()), c.height, 1e-9);
  }
}

TEST_F(CrawlerTest, InstantCrawlStandsAtTheRadiusRoundedUpAtEveryAngle) {
  // Whole radii put the last step on the circle itself, where rounding used to decide; the
  // centres are ones whose coordinates do not come out even.
  struct Case {
    double diameter, x, y;
  };
  const Case cases[] = {{140, 1234.5, 377.1}, {160, -50, 20}, {200, 0.3, 999.7}, {145, 811.9, -42.25}};
  for (const Case& c : cases) {
    auto planet = std::make_shared<Planet>(c.diameter, 0, c.x, c.y);
    const double expected = std::ceil(c.diameter / 2);
    int wrong = 0;
    for (int direction = 0; direction < 360; ++direction) {
      PlanetCrawler crawler(nullptr, planet, direction);
      crawler.centerOnPlanet();
      crawler.instantCrawl();
      const double height = QBUtils::getDistanceXY(c.x, c.y, crawler.x(), crawler.y());
      if (std::abs(height - expected) > 1e-9) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "diameter " << c.diameter << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(CrawlerTest, OnlyEnabledLivingBoundsKeepACrawlerOnItsPlanet) {
  auto planet = std::make_shared<Planet>(145);
  struct Case {
    const char* name;
    bool enabled, alive;
    double height;
  };
  // An extra circle of radius 10 at the origin must leave the disc too while it counts.
  const Case cases[] = {
      {"foot alone", false, true, 73}, {"dead circle", true, false, 73}, {"circle counts", true, true, 83}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetCrawler crawler(nullptr, planet, 0);
    auto circle = std::make_shared<QBBCircle>(0, 0, 10);
    crawler.addBound(circle);
    circle->setEnabled(c.enabled);
    circle->setAlive(c.alive);
    crawler.centerOnPlanet();
    crawler.instantCrawl();
    EXPECT_NEAR(-crawler.y(), c.height, 1e-9);
  }
}

TEST_F(CrawlerTest, SettledRabbitTurnsWithItsPlanetAndFacesItsWay) {
  struct Case {
    double speed;
    unsigned facing;
  };
  for (const Case& c : {Case{-15, QBObject::FACING_LEFT}, Case{20, QBObject::FACING_RIGHT}}) {
    SCOPED_TRACE(c.speed);
    std::shared_ptr<Planet> planet;
    std::shared_ptr<Rabbit> rabbit;
    auto scene = std::make_shared<SceneState>([&](SceneState& s) {
      planet = s.add(std::make_shared<Planet>(160, c.speed, 300, 250));
      rabbit = s.add(std::make_shared<Rabbit>(planet, 90, planet->angularVelocity()));
      s.addChild(planet);
      s.addChild(rabbit);
    });
    startGame(scene);
    frames(40);
    ASSERT_TRUE(rabbit->finishedCrawling);
    EXPECT_EQ(rabbit->body->facing(), c.facing);
    const double offset = rabbit->rotation() - planet->rotation();
    const double height = heightOf(*rabbit->bounds[1], *planet);
    const double planetStart = planet->rotation();
    frames(300);
    auto wrap = [](double a) { return std::remainder(a, 360.0); };
    EXPECT_NEAR(wrap(planet->rotation() - planetStart - 300 * 0.016 * c.speed), 0, 1e-6);
    EXPECT_NEAR(wrap(rabbit->rotation() - planet->rotation() - offset), 0, 1e-6);
    EXPECT_NEAR(heightOf(*rabbit->bounds[1], *planet), height, 0.2);
    stopGame();
  }
}

TEST_F(CrawlerTest, RabbitFadesInOverItsFirstSecond) {
  std::shared_ptr<Rabbit> rabbit;
  auto scene = std::make_shared<SceneState>([&](SceneState& s) {
    auto planet = s.add(std::make_shared<Planet>(160, 0, 300, 250));
    rabbit = s.add(std::make_shared<Rabbit>(planet, 0, 0));
  });
  startGame(scene);
  EXPECT_DOUBLE_EQ(rabbit->alpha(), 0.1);
  struct Check {
    int frame;  // 16 ms frames since the rabbit was built
    const char* animation;
  };
  const Check checks[] = {
      {10, "conejo-idle"}, {25, "conejo-happy"}, {45, "conejo-explosion"}, {60, "conejo-idle"}};
  int now = 0;
  for (const Check& c : checks) {
    frames(c.frame - now);
    now = c.frame;
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(rabbit->body->currentAnimationID(), c.animation);
    if (c.frame < 56) {
      EXPECT_DOUBLE_EQ(rabbit->alpha(), 0.1);
    }
  }
  frames(10);
  EXPECT_DOUBLE_EQ(rabbit->alpha(), 1);
}

// A stand-in for the heroine: one circle that the test puts where it likes.
std::shared_ptr<QBObject> toucherAt(const QBBound& target) {
  auto o = std::make_shared<QBObject>(target.x(), target.y());
  o->addBound(std::make_shared<QBBCircle>(0, 0, 2));
  return o;
}

TEST_F(CrawlerTest, RabbitIsReachedOnceAndOnlyOnceSettled) {
  std::shared_ptr<Rabbit> rabbit;
  auto scene = std::make_shared<SceneState>([&](SceneState& s) {
    auto planet = s.add(std::make_shared<Planet>(160, 0, 300, 250));
    rabbit = s.add(std::make_shared<Rabbit>(planet, 45, 0));
  });
  startGame(scene);
  clearSounds();
  // While crawling its foot is touched, and nothing happens.
  QBGlobals::overlap(toucherAt(*rabbit->bounds[0]), rabbit);
  EXPECT_FALSE(rabbit->canBeReached());
  EXPECT_TRUE(soundsPlayed().empty());
  EXPECT_TRUE(rabbit->bounds[0]->alive());

  frames(80);  // settled, appearance over
  ASSERT_TRUE(rabbit->canBeReached());
  auto toucher = toucherAt(*rabbit->bounds[1]);
  QBGlobals::overlap(toucher, rabbit);
  EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"rabbit", "laugh"}));
  EXPECT_EQ(rabbit->body->currentAnimationID(), "conejo-explosion");
  EXPECT_TRUE(rabbit->reached());
  EXPECT_TRUE(rabbit->alive);
  EXPECT_TRUE(rabbit->visible());
  for (const auto& b : rabbit->bounds) EXPECT_FALSE(b->alive());
  QBGlobals::overlap(toucher, rabbit);
  rabbit->onOverlap(toucher);
  EXPECT_EQ(soundsPlayed().size(), 2u);

  // The explosion plays once (0.4 s in the test figure), then the rabbit stays happy, turning on.
  frames(30);
  EXPECT_EQ(rabbit->body->currentAnimationID(), "conejo-happy");
  frames(100);
  EXPECT_EQ(rabbit->body->currentAnimationID(), "conejo-happy");
}

}  // namespace
}  // namespace elementstest
