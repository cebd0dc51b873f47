// Collision bounds: the circle and point tests with their strict comparisons and rounding,
// scale and rotation of the offset, the abstract base's texts and the debug drawings.
#include "EngineTestSupport.h"

#include "engine/QBObject.h"
#include "engine/collisions/QBBCircle.h"
#include "engine/collisions/QBBPoint.h"

#include <cmath>
#include <stdexcept>

namespace {

// A bound on its own owner at (x, y) with the owner's scale.
template <class B>
std::shared_ptr<B> placed(std::shared_ptr<B> b, double x, double y, double scale = 1) {
  // The bound's own setters stand in for an owner: with offset (0, 0) the position given here is
  // the bound's centre, so no QBObject is needed.
  b->setX(x);
  b->setY(y);
  b->setScale(scale);
  return b;
}

std::shared_ptr<QBBound> circle(double x, double y, double r, double scale = 1) {
  return placed(std::make_shared<QBBCircle>(0, 0, r), x, y, scale);
}
std::shared_ptr<QBBound> point(double x, double y) { return placed(std::make_shared<QBBPoint>(0, 0), x, y); }

// Overlap is strict: circles of radius 5 that are 10 apart only touch, while at 9.9 they overlap.
// Radii are scaled before they are summed, so two of 10 at 0.5 reach 5 + 5 = 10. A circle of
// radius 0 overlaps nothing, even at the centre of one of radius 5. Two points overlap when both
// rounded coordinates agree, with halves going up: -0.5 becomes 0, but -0.6 becomes -1.
TEST(Bounds, OverlapTable) {
  struct Case {
    const char* name;
    std::shared_ptr<QBBound> a, b;
    bool overlap;
  };
  const Case cases[] = {
      {"point inside radius 10", circle(0, 0, 10), point(9.99, 0), true},
      {"point on the circle", circle(0, 0, 10), point(10, 0), false},
      {"circles 10 apart touch", circle(0, 0, 5), circle(10, 0, 5), false},
      {"circles 9.9 apart", circle(0, 0, 5), circle(9.9, 0, 5), true},
      {"scaled radius 10 x 0.5", circle(0, 0, 10, 0.5), point(4.9, 0), true},
      {"scaled radius 10 x 0.5, outside", circle(0, 0, 10, 0.5), point(5.1, 0), false},
      {"both scaled", circle(0, 0, 10, 0.5), circle(9.9, 0, 10, 0.5), true},
      {"zero radius", circle(0, 0, 0), circle(0, 0, 5), false},
      {"zero scale", circle(0, 0, 5, 0), point(0, 0), false},
      {"points rounding to (1, 3)", point(1.4, 2.6), point(0.6, 3.4), true},
      {"points rounding to 0 and 1", point(0.4, 0), point(0.6, 0), false},
      {"halves round up", point(-0.5, 2.5), point(0.4, 2.9), true},
      {"halves round up, not away from zero", point(-0.5, 0), point(-0.6, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a->overlaps(*c.b), c.overlap);
    EXPECT_EQ(c.b->overlaps(*c.a), c.overlap);  // symmetric
  }
}

TEST(Bounds, DisabledOrDeadOverlapsNothingInEitherRole) {
  for (bool disable : {true, false}) {
    for (int victim = 0; victim < 2; ++victim) {
      // The pairs are rebuilt for each victim and flag, because a bound switched off in one round
      // would spoil the next. Each pair must first overlap, so the later false can only come from
      // the flag.
      std::shared_ptr<QBBound> pair[][2] = {
          {circle(0, 0, 5), point(1, 0)}, {circle(0, 0, 5), circle(1, 0, 5)}, {point(0, 0), point(0, 0)}};
      for (auto& p : pair) {
        ASSERT_TRUE(p[0]->overlaps(*p[1]));
        if (disable)
          p[victim]->setEnabled(false);
        else
          p[victim]->setAlive(false);
        EXPECT_FALSE(p[0]->overlaps(*p[1]));
        EXPECT_FALSE(p[1]->overlaps(*p[0]));
      }
    }
  }
}

// Scale shrinks the radius but not the distance from the owner: at 0.5 the centre stays 20 units
// away while rotatedOffsetY() reports -20 x 0.5 = -10. Code that places things must therefore use
// x() and y(), not the offset accessor.
TEST(Bounds, OffsetTurnsWithTheOwnerButIsNotScaled) {
  QBObject owner(100, 100);
  auto b = std::make_shared<QBBCircle>(0, -20, 10);
  owner.addBound(b);
  owner.setScaleX(0.5);
  owner.setScaleY(0.5);
  EXPECT_DOUBLE_EQ(b->scale(), 0.5);
  EXPECT_NEAR(QBUtils::getDistanceXY(b->x(), b->y(), 100, 100), 20, 1e-6);
  EXPECT_NEAR(b->rotatedOffsetY(), -10, 1e-6);  // the accessor is scaled
  // Centre (100, 80), radius 10 x 0.5.
  EXPECT_TRUE(b->overlaps(*point(100, 84.9)));
  EXPECT_FALSE(b->overlaps(*point(100, 85.1)));

  // Positive angles turn clockwise with y pointing down, so (0, -20) becomes (20, 0) and the
  // centre moves from (100, 80) to (120, 100).
  owner.setRotation(90);
  EXPECT_NEAR(b->x(), 120, 1e-4);
  EXPECT_NEAR(b->y(), 100, 1e-4);
  owner.setRotation(-90);
  EXPECT_NEAR(b->x(), 80, 1e-4);
  owner.setRotation(180);
  EXPECT_NEAR(b->y(), 120, 1e-4);
  owner.setRotation(45);
  EXPECT_NEAR(b->x(), 100 + 20 * std::sqrt(0.5), 0.02);  // the fast sine
  EXPECT_NEAR(b->y(), 100 - 20 * std::sqrt(0.5), 0.02);

  owner.setRotation(90);
  b->setOffsetX(10);  // (10, -20) turned a quarter clockwise is (20, 10)
  EXPECT_NEAR(b->x(), 120, 1e-4);
  EXPECT_NEAR(b->y(), 110, 1e-4);
}

// The base throws when asked to resolve a collision itself, yet a circle or point tested against a
// bare base just answers false, so the result depends on which side is asked.
TEST(Bounds, TheBareBaseThrowsItsTexts) {
  QBBound bare(0, 0);
  try {
    bare.overlaps(*point(0, 0));
    FAIL() << "no throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(),
                 "OVERRIDE THIS CLASS, RESOLVE HERE THE COLLISION AND DON'T INSTANCE QBBOUND DIRECTLY");
  }
  try {
    bare.createDebugSprite();
    FAIL() << "no throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "OVERRIDE THIS CLASS, CREATE HERE THE BOUND AND DON'T INSTANCE QBBOUND DIRECTLY");
  }
  EXPECT_FALSE(circle(0, 0, 5)->overlaps(bare));
  EXPECT_FALSE(point(0, 0)->overlaps(bare));
}

class BoundDebugTest : public EngineFixture {
 protected:
  // The debug layer belongs to the game root, so a root must exist before a bound can draw; no
  // state is needed.
  void SetUp() override {
    EngineFixture::SetUp();
    makeGame(nullptr);
  }
};

TEST_F(BoundDebugTest, NoDrawingsWithTheSwitchOff) {
  auto b = std::make_shared<QBBCircle>(0, 0, 5);
  EXPECT_EQ(b->sprite, nullptr);
  b->hideBounds();
  EXPECT_TRUE(b->hidden);
  EXPECT_EQ(game->debugSprite->numChildren(), 0);
}

TEST_F(BoundDebugTest, DrawingsFollowTheBoundOnTheDebugLayer) {
  // The switch has to be on before the bounds are built, since the constructor makes the drawing.
  QBGlobals::DEBUGGER_ENABLED = true;
  auto c = std::make_shared<QBBCircle>(0, -20, 8);
  auto p = std::make_shared<QBBPoint>(3, 0);
  ASSERT_TRUE(c->sprite && p->sprite);
  EXPECT_EQ(game->debugSprite->numChildren(), 2);
  EXPECT_FALSE(c->sprite->mouseEnabled());
  // The enabled state shows in the alpha of this inner disc, while visibility, position and scale
  // are set on the sprite around it.
  auto disc = c->sprite->getChildAt(0);
  ASSERT_TRUE(disc);
  EXPECT_DOUBLE_EQ(disc->alpha(), QBBound::ENABLED_ALPHA);
  EXPECT_NEAR(disc->width(), 16, 2.5);  // radius 8, plus the outline

  QBObject owner(50, 60);
  owner.addBound(c);
  EXPECT_NEAR(c->sprite->x(), 50, 1e-6);
  EXPECT_NEAR(c->sprite->y(), 40, 1e-6);
  owner.setScaleX(2);
  owner.setScaleY(2);
  EXPECT_DOUBLE_EQ(c->sprite->scaleX(), 2);

  c->setEnabled(false);
  EXPECT_DOUBLE_EQ(disc->alpha(), QBBound::DISABLED_ALPHA);
  owner.kill();
  EXPECT_FALSE(c->sprite->visible());
  owner.revive();
  EXPECT_TRUE(c->sprite->visible());
  c->hideBounds();
  EXPECT_FALSE(c->hidden);
  EXPECT_FALSE(c->sprite->visible());
  // Reviving makes a drawing visible again, as the owner's revive did above, but it must not undo
  // an explicit hideBounds().
  c->setAlive(false);
  c->setAlive(true);
  EXPECT_FALSE(c->sprite->visible());  // stays hidden
  c->showBounds();
  EXPECT_TRUE(c->sprite->visible());

  // Setting a value again refreshes nothing.
  c->sprite->setX(-1);
  c->setOffsetX(0);
  c->setEnabled(false);
  c->setScale(2);
  c->setRotation(0);
  EXPECT_EQ(c->sprite->x(), -1);
  c->setOffsetX(1);
  EXPECT_NEAR(c->sprite->x(), 51, 1e-6);

  // The same disc is resized, so the pointer taken earlier stays valid. Its width is measured
  // inside the sprite, whose scale of 2 does not count.
  c->setRadius(20);
  EXPECT_NEAR(disc->width(), 40, 1e-6);

  // Destroying the owner also removes the drawings of its bounds; the one left belongs to the
  // point, which was never added to this owner.
  owner.destroy();
  EXPECT_EQ(c->sprite, nullptr);
  EXPECT_EQ(game->debugSprite->numChildren(), 1);
}

// With the switch off a bare bound can be built and throws only when used; with it on,
// construction itself throws.
TEST_F(BoundDebugTest, TheBareBaseCannotBeBuiltWhileDebugging) {
  QBGlobals::DEBUGGER_ENABLED = true;
  EXPECT_THROW(QBBound(0, 0), std::logic_error);
}

}  // namespace
