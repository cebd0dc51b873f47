// Planets: sizing and layers, the spike cycle on the tween clock, the warning shake, the
// flourish, change announcements, and a torn-down planet calling into nothing.
#include "ElementsSupport.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "elements/Planet.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweens.h"
#include "plugins/PlayerSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace elementstest {
namespace {

using PlanetTest = ElementsTest;

double circleRadius(const Planet& p) { return dynamic_cast<const QBBCircle&>(*p.bounds.front()).radius(); }

TEST_F(PlanetTest, SizesItsPicturesAndCircleToTheDiameterWhateverThePictureSize) {
  for (double d : {160.0, 145.0, 300.0}) {
    SCOPED_TRACE(d);
    auto p = std::make_shared<Planet>(d, 30, 100, 50);
    EXPECT_EQ(p->type, BaseElement::TYPE_NEUTRAL);
    EXPECT_DOUBLE_EQ(p->radius, d / 2);
    ASSERT_EQ(p->bounds.size(), 1u);
    EXPECT_DOUBLE_EQ(circleRadius(*p), d / 2);
    EXPECT_DOUBLE_EQ(p->bounds.front()->x(), 100);
    EXPECT_DOUBLE_EQ(p->bounds.front()->y(), 50);
    // The ground picture fills the diameter; the plain ring takes the same scale, the leaf
    // ring half of it until the flourish. The planet object itself keeps scale 1.
    EXPECT_NEAR(p->body->width(), d, 1e-9);
    EXPECT_DOUBLE_EQ(p->border->scaleX(), p->body->scaleX());
    EXPECT_DOUBLE_EQ(p->bgScale, p->border->scaleX());
    EXPECT_DOUBLE_EQ(p->leafs->scaleX(), 0.5 * p->bgScale);
    EXPECT_DOUBLE_EQ(p->scaleX(), 1);
    EXPECT_DOUBLE_EQ(p->angularVelocity(), 30);
  }
}

TEST_F(PlanetTest, WritingTheDiameterResizesAndTheSameValueChangesNothing) {
  auto p = std::make_shared<Planet>(160);
  p->body->setScale(7);  // a marker: a write that acts rescales the ground again
  p->setDiameter(160);
  EXPECT_DOUBLE_EQ(p->body->scaleX(), 7);
  p->setDiameter(90);
  EXPECT_DOUBLE_EQ(p->radius, 45);
  EXPECT_DOUBLE_EQ(circleRadius(*p), 45);
  EXPECT_NEAR(p->body->width(), 90, 1e-9);
}

TEST_F(PlanetTest, LayersAreRingLeavesSpikesGroundWithTheWorldsPictures) {
  Defines::CURRENTWORLD = 3;
  auto p = std::make_shared<Planet>(150, 0, 0, 0, true, 4, 1);
  ASSERT_EQ(p->numChildren(), 2 + 4 + 1);
  EXPECT_EQ(p->getChildAt(0), p->border);
  EXPECT_EQ(p->getChildAt(1), p->leafs);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->getChildAt(2 + i), p->spikes()[static_cast<size_t>(i)]);
  EXPECT_EQ(p->getChildAt(6), p->body);
  EXPECT_EQ(p->body->content->bitmapData(), ResourceData::getBitmapData("FHDLand4"));
  EXPECT_EQ(p->border->content->bitmapData(), ResourceData::getBitmapData("FHDLandBG4"));
  EXPECT_EQ(p->leafs->content->bitmapData(), ResourceData::getBitmapData("FHDLeafsBG4"));
  // The ground picture is centred on the planet's origin.
  EXPECT_NEAR(p->body->content->x(), -150, 1e-9);
  EXPECT_NEAR(p->body->content->y(), -150, 1e-9);
}

TEST_F(PlanetTest, SpikeCycleFromAFirstDelayOfHalfASecond) {
  auto p = std::make_shared<Planet>(140, 0, 0, 0, true, 10, 0.5);
  struct Check {
    double t;
    const char* state;
    bool spiked;
  };
  // Harmless until 0.8 s (0.5 wait and 0.3 spreading), lethal to 3.8 s, retracting to 5.3 s,
  // in until 10.3 s, shaking until 12.4 s, lethal again from 12.7 s.
  const Check checks[] = {
      {0.0, "compress", false},     {0.49, "compress", false},   {0.52, "spreading", false},
      {0.79, "spreading", false},   {0.81, "spread", true},      {3.79, "spread", true},
      {3.81, "compresing", false},  {5.29, "compresing", false}, {5.31, "compress", false},
      {11.0, "compress", false},    {12.39, "compress", false},  {12.45, "spreading", false},
      {12.69, "spreading", false},  {12.71, "spread", true},     {15.69, "spread", true},
      {15.72, "compresing", false},
  };
  double now = 0;
  for (const Check& c : checks) {
    advanceTweens(c.t - now);
    now = c.t;
    SCOPED_TRACE(c.t);
    EXPECT_EQ(p->spikesState(), c.state);
    EXPECT_EQ(p->spiked(), c.spiked);
  }
}

TEST_F(PlanetTest, SpikesWaitRetractedAtTheCentreAndSpreadOntoTheRimPointingOutwards) {
  auto p = std::make_shared<Planet>(200, 0, 0, 0, true, 5, 0.1);
  ASSERT_EQ(p->spikes().size(), 5u);
  for (const auto& s : p->spikes()) {
    EXPECT_DOUBLE_EQ(s->x(), 0);
    EXPECT_DOUBLE_EQ(s->y(), 0);
    EXPECT_DOUBLE_EQ(s->scaleX(), 0.3);
    EXPECT_DOUBLE_EQ(s->scaleY(), 0.1);
    // Centred across its axis, its top edge 232 picture units out: 69.6 world units at 0.3.
    EXPECT_DOUBLE_EQ(s->content->x(), -s->content->width() / 2);
    EXPECT_DOUBLE_EQ(s->content->y(), -232);
  }
  advanceTweens(1);
  ASSERT_TRUE(p->spiked());
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& s = p->spikes()[i];
    const double a = 72.0 * static_cast<double>(i) * M_PI / 180;
    EXPECT_NEAR(s->x(), 100 * std::cos(a), 1e-9);
    EXPECT_NEAR(s->y(), 100 * std::sin(a), 1e-9);
    EXPECT_NEAR(s->scaleY(), 0.3, 1e-12);
    // The spike's up axis, turned by its rotation, points from the centre through its foot.
    const double r = s->rotation() * M_PI / 180;
    EXPECT_NEAR(std::sin(r), std::cos(a), 1e-9);
    EXPECT_NEAR(-std::cos(r), std::sin(a), 1e-9);
  }
  // Spread positions are in the planet's own space, so the spikes turn with it.
  EXPECT_EQ(p->spikes()[1]->parent(), p.get());
}

TEST_F(PlanetTest, SpreadSpikesStandOutBeyondTheRingsAndRetractedOnesHideUnderTheGround) {
  // On white, a planet of diameter 100 at the middle of the stage with spikes pointing right,
  // down, left and up. Its plain ring reaches 60 units from the centre; a spike 69.6 units
  // beyond the rim. The backend draws the 800 x 480 stage at half size.
  auto white = std::make_shared<platform::Shape>();
  white->beginFill(0xFFFFFF);
  white->drawRect(0, 0, 800, 480);
  white->endFill();
  backend->stage().addChild(white);
  auto p = std::make_shared<Planet>(100, 0, 400, 240, true, 4, 0.1);
  backend->stage().addChild(p);
  auto darkAt = [&](double dx, double dy) {
    const platform::Rgba c =
        backend->pixel(static_cast<int>((400 + dx) / 2), static_cast<int>((240 + dy) / 2));
    return c.r + c.g + c.b < 600;
  };
  const double axes[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  backend->draw();
  for (const auto& a : axes) EXPECT_FALSE(darkAt(80 * a[0], 80 * a[1])) << a[0] << ", " << a[1];
  EXPECT_TRUE(darkAt(0, 0));  // the ground
  advanceTweens(1);
  backend->draw();
  for (const auto& a : axes) {
    EXPECT_TRUE(darkAt(80 * a[0], 80 * a[1])) << a[0] << ", " << a[1];
    // Between two spikes there is nothing out there.
    EXPECT_FALSE(darkAt(80 * (a[0] + a[1]) * M_SQRT1_2, 80 * (a[1] - a[0]) * M_SQRT1_2))
        << a[0] << ", " << a[1];
  }
}

TEST_F(PlanetTest, CycleStepsOutOfTurnChangeNothing) {
  auto p = std::make_shared<Planet>(140, 0, 0, 0, true, 6, 0.5);
  advanceTweens(0.2);
  p->compressSpikes();  // in "compress"
  EXPECT_EQ(p->spikesState(), "compress");
  advanceTweens(0.5);  // 0.7 s: spreading
  ASSERT_EQ(p->spikesState(), "spreading");
  p->spreadSpikes();  // a restart would push the end of the spread to 1.0 s
  p->compressSpikes();
  EXPECT_EQ(p->spikesState(), "spreading");
  advanceTweens(0.11);
  EXPECT_EQ(p->spikesState(), "spread");
  advanceTweens(1.2);  // 2.01 s
  p->spreadSpikes();
  EXPECT_EQ(p->spikesState(), "spread");
  advanceTweens(1.77);  // 3.78 s: still out on the original schedule
  EXPECT_TRUE(p->spiked());
  advanceTweens(0.04);
  EXPECT_EQ(p->spikesState(), "compresing");
  p->spreadSpikes();
  p->compressSpikes();
  EXPECT_EQ(p->spikesState(), "compresing");
}

TEST_F(PlanetTest, APlanetWithoutSpikesIsNeverSpiked) {
  auto plain = std::make_shared<Planet>(140);
  auto none = std::make_shared<Planet>(140, 0, 0, 0, true, 0, 0.1);
  for (const auto& p : {plain, none}) {
    EXPECT_TRUE(p->spikes().empty());
    p->spreadSpikes();
    advanceTweens(1);
    EXPECT_FALSE(p->spiked());
  }
}

TEST_F(PlanetTest, ShakeJoltsThePlanetAndItsCircleThenReturnsAndSpreads) {
  // As drawn the jolts reach 1 to 6 units out; with shaking reduced 0.2 to 1.2.
  struct Case {
    bool calm;
    double least, most;
  };
  for (const Case& c : {Case{false, 1, 6}, Case{true, 0.2, 1.2}}) {
    SCOPED_TRACE(c.calm ? "reduced" : "as drawn");
    PlayerSettings::current().calm = c.calm;
    auto p = std::make_shared<Planet>(140, 0, 300, 200, true, 4, 100);
    p->shake();
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 190; ++i) {  // to 1.9 s
      advanceTweens(0.01);
      minX = std::min(minX, p->x());
      maxX = std::max(maxX, p->x());
      minY = std::min(minY, p->y());
      maxY = std::max(maxY, p->y());
      ASSERT_DOUBLE_EQ(p->bounds.front()->x(), p->x());
      ASSERT_DOUBLE_EQ(p->bounds.front()->y(), p->y());
    }
    EXPECT_GE(minX, 300);
    EXPECT_GE(minY, 200);
    EXPECT_LE(maxX, 300 + c.most);
    EXPECT_LE(maxY, 200 + c.most);
    EXPECT_GT(maxX, 300 + c.least - 1e-9);  // the jolts reach at least this far out
    EXPECT_GT(maxY, 200 + c.least - 1e-9);
    EXPECT_EQ(p->spikesState(), "compress");
    advanceTweens(0.25);  // 2.15 s
    EXPECT_DOUBLE_EQ(p->x(), 300);
    EXPECT_DOUBLE_EQ(p->y(), 200);
    EXPECT_EQ(p->spikesState(), "spreading");
    advanceTweens(1);
    EXPECT_DOUBLE_EQ(p->x(), 300);
    EXPECT_TRUE(p->spiked());
    platform::Tweens::killAll();
  }
  PlayerSettings::current().calm = false;
}

TEST_F(PlanetTest, FlourishRunsOnce) {
  auto p = std::make_shared<Planet>(160);
  const double ring = p->border->scaleX();
  EXPECT_FALSE(p->flourished());
  p->colorize();
  EXPECT_TRUE(p->flourished());
  advanceTweens(0.05);
  // From 1.2 × its half scale out to the plain ring's scale; the plain ring shrinks to half.
  EXPECT_GT(p->leafs->scaleX(), 0.6 * ring);
  EXPECT_LT(p->leafs->scaleX(), ring);
  advanceTweens(1.6);
  EXPECT_NEAR(p->leafs->scaleX(), ring, 1e-12);
  EXPECT_NEAR(p->border->scaleX(), ring / 2, 1e-12);
  p->colorize();  // a second flourish would start the leaves again from 1.2 × their scale
  advanceTweens(0.05);
  EXPECT_NEAR(p->leafs->scaleX(), ring, 1e-12);
  EXPECT_NEAR(p->border->scaleX(), ring / 2, 1e-12);
}

TEST_F(PlanetTest, AnnouncesPositionAndAngularVelocityChanges) {
  auto p = std::make_shared<Planet>(120, 10, 5, 5);
  std::vector<Planet::Change> heard, heardByOther;
  Planet::ListenerId self = 0;
  self = p->addChangeListener([&](Planet& planet, Planet::Change c) {
    EXPECT_EQ(&planet, p.get());
    heard.push_back(c);
    if (heard.size() == 3) planet.removeChangeListener(self);  // removes itself mid-announcement
  });
  p->addChangeListener([&](Planet&, Planet::Change c) { heardByOther.push_back(c); });

  p->setX(5);  // unchanged values are not announced
  p->setAngularVelocity(10);
  EXPECT_TRUE(heard.empty());
  p->setX(6);
  p->setY(7);
  p->setAngularVelocity(-40);
  p->setY(8);
  using C = Planet::Change;
  EXPECT_EQ(heard, (std::vector<C>{C::Position, C::Position, C::AngularVelocity}));
  EXPECT_EQ(heardByOther, (std::vector<C>{C::Position, C::Position, C::AngularVelocity, C::Position}));
  // The shake moves the planet through the same setters.
  heardByOther.clear();
  p->shake();
  advanceTweens(0.5);
  EXPECT_FALSE(heardByOther.empty());
  for (C c : heardByOther) EXPECT_EQ(c, C::Position);
}

TEST_F(PlanetTest, DestroyedOrFreedPlanetsStopTheirCycle) {
  auto p = std::make_shared<Planet>(140, 0, 0, 0, true, 8, 0.2);
  advanceTweens(0.3);
  ASSERT_EQ(p->spikesState(), "spreading");
  p->destroy();
  advanceTweens(20, 0.01);
  EXPECT_EQ(p->spikesState(), "spreading");
  // A planet freed with its cycle and a shake pending: the calls drop out (the sanitizers
  // catch a call into freed memory).
  auto q = std::make_shared<Planet>(140, 0, 0, 0, true, 8, 0.2);
  q->shake();
  q->colorize();
  q = nullptr;
  advanceTweens(20, 0.01);
}

}  // namespace
}  // namespace elementstest
