// The heroine in the real play state, on level texts of the tests' own: her arrival, running,
// jumps and the air jump, landings (spikes, from below), and her reactions to apples, rabbits,
// flowers and creatures.
#include "ElementsSupport.h"

#include "states/PlayState.h"
#include "elements/Apple.h"
#include "elements/Coin.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "elements/Rabbit.h"
#include "engine/QBGroup.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace elementstest {
namespace {

using HeroTest = PlayTest;

double wrap(double degrees) { return std::remainder(degrees, 360.0); }

// Three planets in a row; the heroine starts on the first at angle 300 (−60) and, on a first
// planet turning at 25, runs at 125 degrees per second: 2 degrees a step.
std::string rowLevel(double firstSpeed = 25, const std::string& secondExtra = "",
                     const std::string& more = "") {
  return levelJson({planetJson(200, 300, 101, firstSpeed), planetJson(400, 300, 101, -10, secondExtra),
                    planetJson(900, 300, 120, 10)},
                   more);
}

class Play {
 public:
  Play(platform::HeadlessBackend& b, std::shared_ptr<PlayState> s)
      : backend(b), state(std::move(s)), hero(state->hero) {}

  // Frames until `done` holds, at most `limit`; the number run.
  int until(const std::function<bool()>& done, int limit = 600) {
    int n = 0;
    while (!done() && n < limit) {
      backend.runFrame();
      ++n;
    }
    return n;
  }
  void arrive() {
    until([&] { return !hero->preparing; });
    ASSERT_FALSE(hero->preparing);
  }
  // Runs until her rotation is `angle` (within a millionth of a degree) at the start of a step.
  void runTo(double angle) {
    until([&] { return std::abs(wrap(hero->rotation() - angle)) < 1e-6; });
    ASSERT_NEAR(wrap(hero->rotation() - angle), 0, 1e-6);
  }
  // A tap, taken by the next step.
  void tapAndStep() {
    backend.tap(PlayTest::TAP_X, PlayTest::TAP_Y);
    backend.runFrame();
  }

  platform::HeadlessBackend& backend;
  std::shared_ptr<PlayState> state;
  std::shared_ptr<Hero> hero;
};

TEST_F(HeroTest, ArrivalIgnoresTapsForItsFirstPointFourFiveSeconds) {
  Play p(*backend, play(rowLevel()));
  EXPECT_TRUE(p.hero->preparing);
  EXPECT_DOUBLE_EQ(p.hero->alpha(), 0.05);
  EXPECT_EQ(p.hero->name(), "hero");
  EXPECT_EQ(p.hero->type, BaseElement::TYPE_PLAYER);
  for (int frame : {2, 12, 25}) {  // up to 0.4 s
    p.until([] { return false; }, frame - backend->frameCount() + 1);
    p.tapAndStep();
    EXPECT_FALSE(p.hero->jumping) << "frame " << frame;
  }
  EXPECT_EQ(p.hero->body->currentAnimationID(), "down-velisse");
  p.arrive();
  EXPECT_EQ(p.hero->body->currentAnimationID(), "run-velisse");
  frames(8);
  EXPECT_DOUBLE_EQ(p.hero->alpha(), 1);
  p.tapAndStep();
  EXPECT_TRUE(p.hero->jumping);
}

TEST_F(HeroTest, RunsAHundredDegreesASecondAheadOfHerPlanet) {
  struct Case {
    double planetSpeed, screenSpeed;
    unsigned facing;
  };
  for (const Case& c : {Case{-150, -50, QBObject::FACING_LEFT}, Case{30, 130, QBObject::FACING_RIGHT}}) {
    SCOPED_TRACE(c.planetSpeed);
    Play p(*backend, play(rowLevel(c.planetSpeed)));
    const auto& planet = p.state->planets.front();
    EXPECT_EQ(p.hero->planet, planet);
    EXPECT_DOUBLE_EQ(p.hero->angularVelocity(), c.screenSpeed);
    EXPECT_EQ(p.hero->body->facing(), c.facing);
    EXPECT_TRUE(planet->flourished());
    // She stands at the instant crawl's height: 51 on a planet of radius 50.5.
    EXPECT_DOUBLE_EQ(p.hero->body->y(), -51);
    EXPECT_DOUBLE_EQ(p.hero->x(), 200);
    EXPECT_DOUBLE_EQ(p.hero->y(), 300);
    const double start = p.hero->rotation(), planetStart = planet->rotation();
    frames(50);
    EXPECT_NEAR(wrap(p.hero->rotation() - start - 50 * 0.016 * c.screenSpeed), 0, 1e-6);
    EXPECT_NEAR(wrap(planet->rotation() - planetStart - 50 * 0.016 * c.planetSpeed), 0, 1e-6);
    stopGame();
  }
}

TEST_F(HeroTest, JumpLeavesAlongHerAngle) {
  struct Case {
    double angle, vx, vy;
  };
  const double a40 = -40 * M_PI / 180;
  for (const Case& c :
       {Case{90, 400, 0}, Case{0, 0, -400}, Case{-40, 400 * std::sin(a40), -400 * std::cos(a40)}}) {
    SCOPED_TRACE(c.angle);
    // Nothing in her way for a while.
    Play p(*backend, play(levelJson({planetJson(200, 300, 101, 25), planetJson(1500, 300, 100, 0),
                                     planetJson(1900, 300, 100, 0)})));
    const auto planet = p.state->planets.front();
    p.arrive();
    p.runTo(c.angle);
    clearSounds();
    p.tapAndStep();
    ASSERT_TRUE(p.hero->jumping);
    EXPECT_FALSE(p.hero->doubleJumped);
    EXPECT_EQ(p.hero->planet, nullptr);
    EXPECT_EQ(planet->player.lock(), nullptr);
    // One step of flight after the launch: the velocity has gained 0.016 s of gravity.
    EXPECT_NEAR(p.hero->velocity.x, c.vx, 1e-6);
    EXPECT_NEAR(p.hero->velocity.y, c.vy + 500 * 0.016, 1e-6);
    EXPECT_DOUBLE_EQ(p.hero->acceleration.y, 500);
    // Launched from her feet on the surface (the planet's radius out), moved one step.
    const double a = c.angle * M_PI / 180;
    EXPECT_NEAR(p.hero->x(), 200 + 50.5 * std::sin(a) + c.vx * 0.016, 1e-6);
    EXPECT_NEAR(p.hero->y(), 300 - 50.5 * std::cos(a) + c.vy * 0.016 + 250 * 0.016 * 0.016, 1e-6);
    EXPECT_DOUBLE_EQ(p.hero->body->y(), 0);
    EXPECT_FALSE(p.hero->arrow->visible());
    EXPECT_EQ(p.hero->body->currentAnimationID(), "jump-velisse");
    auto* audio = backend->audio();
    ASSERT_EQ(audio->plays().size(), 1u);
    EXPECT_EQ(audio->plays()[0].name, "jump");
    EXPECT_NEAR(audio->plays()[0].volume, 0.7, 1e-9);
    // She turns upright and stops there.
    frames(30);
    EXPECT_GT(p.hero->rotation(), -3);
    EXPECT_LT(p.hero->rotation(), 3);
    EXPECT_DOUBLE_EQ(p.hero->angularVelocity(), 0);
    if (c.angle == 0) {
      EXPECT_DOUBLE_EQ(p.hero->rotation(), 0);
    }
    stopGame();
  }
}

TEST_F(HeroTest, AirJumpOncePerFlight) {
  Play p(*backend, play(rowLevel()));
  p.arrive();
  p.runTo(0);
  p.tapAndStep();
  frames(10);
  clearSounds();
  p.tapAndStep();
  EXPECT_TRUE(p.hero->doubleJumped);
  EXPECT_NEAR(p.hero->velocity.y, -250 + 500 * 0.016, 1e-9);
  EXPECT_EQ(p.hero->body->currentAnimationID(), "jump-velisse");
  const double vy = p.hero->velocity.y;
  p.tapAndStep();
  EXPECT_NEAR(p.hero->velocity.y, vy + 500 * 0.016, 1e-9);
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"jump"});
  // Once the jump animation has played (0.3 s in the test figure) she falls.
  frames(20);
  EXPECT_EQ(p.hero->body->currentAnimationID(), "down-velisse");
}

TEST_F(HeroTest, LandsOnTheNextPlanetAndSettlesWhereHerFeetTouched) {
  Play p(*backend, play(rowLevel()));
  const auto next = p.state->planets[1];
  p.arrive();
  p.runTo(90);
  p.tapAndStep();
  clearSounds();
  const int n = p.until([&] { return p.hero->planet != nullptr; }, 120);
  ASSERT_EQ(p.hero->planet, next) << "after " << n << " frames";
  EXPECT_EQ(next->player.lock(), p.hero);
  EXPECT_EQ(p.state->currentPlanet, next);
  EXPECT_EQ(p.state->nextPlanet, p.state->planets[2]);
  EXPECT_FALSE(p.hero->jumping);
  EXPECT_FALSE(p.hero->doubleJumped);
  // She came down on the left of the next planet, moving right and down.
  EXPECT_LT(p.hero->direction, -45);
  EXPECT_GT(p.hero->direction, -120);
  EXPECT_DOUBLE_EQ(p.hero->x(), 400);
  EXPECT_DOUBLE_EQ(p.hero->y(), 300);
  EXPECT_DOUBLE_EQ(p.hero->body->y(), -51);
  EXPECT_DOUBLE_EQ(p.hero->angularVelocity(), 90);
  EXPECT_TRUE(p.hero->bodyBound()->enabled());
  EXPECT_TRUE(next->flourished());
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"dust"});
  // The air jump is renewed by the landing.
  p.tapAndStep();
  EXPECT_TRUE(p.hero->jumping);
  p.tapAndStep();
  EXPECT_TRUE(p.hero->doubleJumped);
}

TEST_F(HeroTest, BodyTouchingAPlanetAboveSettlesHerUpsideDown) {
  Play p(*backend, play(levelJson({planetJson(300, 400, 101, 25), planetJson(300, 150, 101, 0),
                                   planetJson(900, 300, 100, 0)})));
  const auto above = p.state->planets[1];
  p.arrive();
  p.runTo(0);
  p.tapAndStep();
  p.until([&] { return p.hero->planet != nullptr; }, 120);
  ASSERT_EQ(p.hero->planet, above);
  EXPECT_NEAR(std::abs(wrap(p.hero->direction)), 180, 1e-6);
  EXPECT_NEAR(std::abs(wrap(p.hero->rotation())), 180, 1.5);  // it turns 1.6 degrees in that step
  EXPECT_DOUBLE_EQ(p.hero->body->y(), -51);
}

TEST_F(HeroTest, LandingOnSpikesKillsOnlyWhileTheyAreOut) {
  // Where the flight from the first planet lands, in frames after the tap.
  int flight = 0;
  {
    Play p(*backend, play(rowLevel()));
    p.arrive();
    p.runTo(90);
    p.tapAndStep();
    flight = p.until([&] { return p.hero->planet != nullptr; }, 120);
    ASSERT_EQ(p.hero->planet, p.state->planets[1]);
    stopGame();
  }
  const int tapFrame = [&] {
    const int start = backend->frameCount();
    Play p(*backend, play(rowLevel()));
    p.arrive();
    p.runTo(90);
    const int f = backend->frameCount() - start;
    stopGame();
    return f;
  }();
  struct Case {
    const char* name;
    double delay;  // first spread, seconds after the level is built
    bool diesOnLanding;
  };
  const double landing = 0.016 * (tapFrame + flight);  // about: frames since the level was built
  const Case cases[] = {{"out", 0.5, true}, {"spreading", landing - 0.15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string spikes =
        "\"isSpiked\": true, \"spikesAmount\": 8, \"spikesDelay\": " + std::to_string(c.delay);
    const int start = backend->frameCount();
    Play p(*backend, play(rowLevel(25, spikes)));
    const auto spiked = p.state->planets[1];
    p.arrive();
    p.runTo(90);
    ASSERT_EQ(backend->frameCount() - start, tapFrame);
    p.tapAndStep();
    p.until([&] { return p.hero->planet != nullptr || !p.hero->alive; }, 120);
    EXPECT_EQ(p.hero->planet, spiked);
    EXPECT_EQ(!p.hero->alive, c.diesOnLanding) << spiked->spikesState();
    EXPECT_EQ(spiked->spikesState(), c.diesOnLanding ? "spread" : "spreading");
    if (!c.diesOnLanding) {
      // Standing there once they are out kills her too.
      p.until([&] { return !p.hero->alive; }, 40);
      EXPECT_FALSE(p.hero->alive);
      EXPECT_EQ(spiked->spikesState(), "spread");
    }
    stopGame();
  }
}

TEST_F(HeroTest, ApplesCountOnceEach) {
  // Two apples at one point of her flight from the first planet (out of reach while she runs
  // there), touched in the same step.
  Play p(*backend,
         play(rowLevel(25, "", "\"apples\": [{\"x\": 330, \"y\": 310}, {\"x\": 330, \"y\": 310}]")));
  std::vector<std::shared_ptr<Apple>> apples;
  for (const auto& m : p.state->itemGroup->members)
    if (auto a = std::dynamic_pointer_cast<Apple>(m)) apples.push_back(a);
  ASSERT_EQ(apples.size(), 2u);
  EXPECT_EQ(p.hero->applesCollected, -1);
  p.arrive();
  p.runTo(90);
  EXPECT_EQ(p.hero->applesCollected, -1);
  clearSounds();
  p.tapAndStep();
  p.until([&] { return !apples[0]->alive || !apples[1]->alive; }, 30);
  EXPECT_TRUE(p.hero->jumping);
  EXPECT_EQ(p.hero->applesCollected, 1);
  for (const auto& a : apples) {
    EXPECT_FALSE(a->alive);
    EXPECT_FALSE(a->visible());
  }
  frames(20);
  EXPECT_EQ(p.hero->applesCollected, 1);
  const auto sounds = soundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "apple"), 2);
}

TEST_F(HeroTest, RabbitCountsOnceEvenWhenTouchedWhileItCrawlsOut) {
  // On a planet turning at −100 she stands still on screen at −60, where the rabbit crawls out
  // through her feet; it settles there and she reaches it.
  Play q(*backend, play(levelJson({planetJson(200, 300, 101, -100, "\"rabbit\": 300"),
                                   planetJson(400, 300, 101, 0), planetJson(900, 300, 120, 10)})));
  std::shared_ptr<Rabbit> rabbit;
  for (const auto& m : q.state->itemGroup->members)
    if (auto r = std::dynamic_pointer_cast<Rabbit>(m)) rabbit = r;
  ASSERT_NE(rabbit, nullptr);
  EXPECT_DOUBLE_EQ(q.hero->angularVelocity(), 0);
  int touchedWhileCrawling = 0;
  q.until(
      [&] {
        if (rabbit->crawling && q.hero->overlaps(*rabbit)) ++touchedWhileCrawling;
        return rabbit->reached();
      },
      100);
  EXPECT_GT(touchedWhileCrawling, 0);
  EXPECT_TRUE(rabbit->reached());
  EXPECT_EQ(q.hero->rabbitsCollected, 1);
  frames(100);
  EXPECT_EQ(q.hero->rabbitsCollected, 1);
  const auto sounds = soundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "rabbit"), 1);
}

TEST_F(HeroTest, FlowerIsDrawnToHerOnlyInTheAir) {
  Play p(*backend, play(rowLevel(25, "", "\"coins\": [{\"x\": 1500, \"y\": -400}]")));
  ASSERT_EQ(p.state->coins.size(), 1u);
  const auto coin = p.state->coins.front();
  EXPECT_EQ(coin->type, BaseElement::TYPE_COLLECTIBLE);
  EXPECT_DOUBLE_EQ(coin->scaleX(), 1.8);
  EXPECT_EQ(coin->currentAnimationID(), "idle-flor");
  p.arrive();
  // Standing, her origin is the planet's centre: a flower there is never drawn.
  coin->setPosition(p.hero->x(), p.hero->y());
  frames(10);
  EXPECT_FALSE(coin->attracted);
  EXPECT_FALSE(coin->collected);

  p.runTo(90);
  p.tapAndStep();
  frames(3);
  // 30 units from her: attracted, not picked up, 9 units closer in the same step. (Flowers are
  // updated before her, so they see where the last step left her.)
  const double hx = p.hero->x(), hy = p.hero->y();
  coin->setPosition(hx + 30, hy);
  clearSounds();
  frames(1);
  EXPECT_TRUE(coin->attracted);
  EXPECT_FALSE(coin->collected);
  EXPECT_NEAR(coin->heroDistance, 30, 1e-9);
  EXPECT_NEAR(coin->x(), hx + 21, 1e-9);
  EXPECT_NEAR(coin->y(), hy, 1e-9);
  EXPECT_TRUE(soundsPlayed().empty());
  p.until([&] { return coin->collected; }, 5);
  ASSERT_TRUE(coin->collected);
  EXPECT_DOUBLE_EQ(coin->alpha(), 0.5);
  EXPECT_EQ(coin->currentAnimationID(), "crash-flor");
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"flower"});
  const double cx = coin->x(), cy = coin->y();
  frames(10);
  EXPECT_DOUBLE_EQ(coin->x(), cx);
  EXPECT_DOUBLE_EQ(coin->y(), cy);
  EXPECT_EQ(p.state->flowersAttracted(), 1);
}

// A creature of a kind to come, answering the heroine's questions as the test says.
class TestCreature : public BaseElement {
 public:
  TestCreature(unsigned t, bool kills, bool clouds) : _kills(kills), _clouds(clouds) {
    type = t;
    addBound(std::make_shared<QBBCircle>(0, 0, 10));
  }
  bool killsHeroOnTouch() const override { return _kills; }
  bool cloudsScreenOnTouch() const override { return _clouds; }
  void onOverlap(const std::shared_ptr<QBObject>& other) override {
    ++touches;
    heroAliveWhenTouched = other->alive;
  }
  int touches = 0;
  bool heroAliveWhenTouched = false;

 private:
  bool _kills, _clouds;
};

TEST_F(HeroTest, EnemiesKillUnlessTheySayTheyAreHarmlessNow) {
  struct Case {
    const char* name;
    unsigned type;
    bool kills, clouds, dies;
  };
  const Case cases[] = {
      {"enemy", BaseElement::TYPE_ENEMY, true, false, true},
      {"enemy harmless for now", BaseElement::TYPE_ENEMY, false, false, false},
      {"smoke trigger", BaseElement::TYPE_ENEMY, true, true, false},
      {"not an enemy", BaseElement::TYPE_COLLECTIBLE, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play p(*backend, play(rowLevel(-100)));  // she stands still on screen
    p.arrive();
    auto creature = std::make_shared<TestCreature>(c.type, c.kills, c.clouds);
    const auto& body = *p.hero->bodyBound();
    creature->setPosition(body.x(), body.y());
    p.state->addElement(creature, p.state->enemyGroup);
    frames(1);
    EXPECT_EQ(!p.hero->alive, c.dies);
    // Her reaction runs first: the creature sees her already dead when the touch kills.
    EXPECT_GE(creature->touches, 1);
    EXPECT_EQ(creature->heroAliveWhenTouched, !c.dies);
    stopGame();
  }
}

}  // namespace
}  // namespace elementstest
