// Moving objects: motion integration, bounds that follow, flicker, path following in every
// mode, overlap tests and the overlap dispatch's order.
#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"
#include "engine/QBObject.h"
#include "engine/QBPath.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBCircle.h"
#include "engine/collisions/QBBPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QBGlobals::elapsed = 0.016;
    QBGlobals::DEBUGGER_ENABLED = false;
  }
  // One full frame in the order the object needs: preUpdate() handles path steering and flicker,
  // postUpdate() then applies the resulting velocity to the position.
  static void step(QBObject& o) {
    o.preUpdate();
    o.update();
    o.postUpdate();
  }
};

TEST_F(ObjectTest, OneStepOfMotion) {
  struct Case {
    const char* name;
    double velocity, acceleration, drag, max;
    double position, endVelocity;
  };
  // The position moves by the mean of the old and new velocity. From rest, 500 x 0.016 gives 8,
  // and (0 + 8) / 2 x 0.016 gives 0.064. An acceleration of 1e6 gives 16000 in one step, which a
  // maximum of 10000 lets through while 9999 caps it.
  const Case cases[] = {
      {"falling from rest", 0, 500, 0, 10000, 0.064, 8},
      {"constant speed", 100, 0, 0, 10000, 1.6, 100},
      {"drag slows by drag x elapsed", 100, 0, 100, 10000, (100 + 98.4) / 2 * 0.016, 98.4},
      {"drag is ignored under acceleration", 0, 500, 100, 10000, 0.064, 8},
      {"10000 means no limit", 0, 1e6, 0, 10000, 8000 * 0.016, 16000},
      {"9999 limits", 0, 1e6, 0, 9999, 9999.0 / 2 * 0.016, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs on both axes, and the other axis must stay at 0.
    for (bool vertical : {false, true}) {
      QBObject o;
      (vertical ? o.velocity.y : o.velocity.x) = c.velocity;
      (vertical ? o.acceleration.y : o.acceleration.x) = c.acceleration;
      (vertical ? o.drag.y : o.drag.x) = c.drag;
      (vertical ? o.maxVelocity.y : o.maxVelocity.x) = c.max;
      step(o);
      EXPECT_NEAR(vertical ? o.y() : o.x(), c.position, 1e-9);
      EXPECT_NEAR(vertical ? o.velocity.y : o.velocity.x, c.endVelocity, 1e-9);
      EXPECT_EQ(vertical ? o.x() : o.y(), 0);
    }
  }
}

TEST_F(ObjectTest, DragStopsAtExactlyZeroAndNeverReverses) {
  QBObject o;
  o.velocity.x = 100;
  o.drag.x = 100;
  int steps = 0;
  // The limit of 100 steps keeps the loop finite should the velocity never reach exactly zero.
  while (o.velocity.x != 0 && steps < 100) {
    step(o);
    EXPECT_GE(o.velocity.x, 0);
    ++steps;
  }
  EXPECT_EQ(steps, 63);  // 1.6 per step: 62 steps leave 0.8, the 63rd stops
  EXPECT_EQ(o.velocity.x, 0);
  double x = o.x();
  step(o);
  EXPECT_EQ(o.x(), x);
  QBObject still;
  // With moves off, the velocity is kept but not applied to the position.
  still.moves = false;
  still.velocity.x = 100;
  step(still);
  EXPECT_EQ(still.x(), 0);
}

// Counts calls of the virtual setters, which shows that angular motion goes through them and that
// a subclass overriding them sees each change.
class CountingObject : public QBObject {
 public:
  void setAngularVelocity(double v) override {
    ++angularWrites;
    QBObject::setAngularVelocity(v);
  }
  void setRotation(double d) override {
    ++rotationWrites;
    QBObject::setRotation(d);
  }
  int angularWrites = 0, rotationWrites = 0;
};

TEST_F(ObjectTest, AngularMotionUsesTheSettersAndWraps) {
  CountingObject o;
  o.angularAcceleration = 100;
  step(o);
  // The velocity goes from 0 to 1.6 in this step, and the rotation advances by the mean of the
  // two, 0.8, times elapsed. The step writes the velocity twice and the rotation once.
  EXPECT_NEAR(o.rotation(), 0.8 * 0.016, 1e-12);
  EXPECT_NEAR(o.angularVelocity(), 1.6, 1e-12);
  EXPECT_EQ(o.angularWrites, 2);
  EXPECT_EQ(o.rotationWrites, 1);

  QBObject spinner;
  // 5000 x 0.016 is 80 degrees a step, so the third step would reach 240 and has to wrap to -120.
  // The range excludes -180 and includes 180.
  spinner.setAngularVelocity(5000);
  for (int i = 0; i < 50; ++i) {
    step(spinner);
    EXPECT_GT(spinner.rotation(), -180);
    EXPECT_LE(spinner.rotation(), 180);
  }
}

// Counts writes to x, so that a needless update of a bound can be seen even when the value would
// not change.
class CountingPoint : public QBBPoint {
 public:
  using QBBPoint::QBBPoint;
  void setX(double v) override {
    ++xWrites;
    QBBPoint::setX(v);
  }
  int xWrites = 0;
};

TEST_F(ObjectTest, BoundsFollowPositionRotationAndScale) {
  QBObject o(5, 5);
  auto circle = std::make_shared<QBBCircle>(0, -20, 10, "body");
  auto counted = std::make_shared<CountingPoint>(0, 0, "foot");
  o.addBound(circle);
  o.addBound(counted);
  // A bound's own coordinates are an offset from the object: 5 + 0 and 5 - 20.
  EXPECT_NEAR(circle->x(), 5, 1e-6);
  EXPECT_NEAR(circle->y(), -15, 1e-6);
  EXPECT_EQ(o.getBoundByName("foot"), counted);
  EXPECT_EQ(o.getBoundByName("hand"), nullptr);

  // A quarter turn takes the offset (0, -20) to (20, 0), which puts the circle at (25, 5).
  o.setRotation(90);
  EXPECT_NEAR(circle->x(), 25, 1e-4);
  EXPECT_NEAR(circle->y(), 5, 1e-4);

  o.setScaleX(0.5);
  o.setScaleY(-1.5);
  // A circle has one scale for two axes. The mean of the two magnitudes, (0.5 + 1.5) / 2, is the 1
  // expected here, and the sign of the negative scale does not carry over.
  EXPECT_DOUBLE_EQ(circle->scale(), 1);

  int writes = counted->xWrites;
  // Setting x to the value it already has must not touch the bounds; a real change writes each
  // bound once.
  o.setX(5);
  EXPECT_EQ(counted->xWrites, writes);
  o.setX(6);
  EXPECT_EQ(counted->xWrites, writes + 1);
  EXPECT_NEAR(circle->x(), 26, 1e-4);

  // A bound added to a turned object takes the rotation only from the next change on.
  auto late = std::make_shared<QBBPoint>(0, -20);
  o.addBound(late);
  EXPECT_DOUBLE_EQ(late->rotation(), 0);
  EXPECT_DOUBLE_EQ(late->scale(), 1);
}

TEST_F(ObjectTest, KillReviveHurtAndReset) {
  QBObject o;
  auto b = std::make_shared<QBBPoint>(0, 0);
  o.addBound(b);
  o.hurt(5);
  EXPECT_TRUE(o.alive);  // health never set
  // Health falls from 3 to 1 and then to 0, and reaching exactly 0 is enough to kill.
  o.health = 3;
  o.hurt(2);
  EXPECT_TRUE(o.alive);
  o.hurt(1);
  EXPECT_FALSE(o.alive);
  // Killing and resetting the object carry over to its bounds.
  EXPECT_FALSE(b->alive());
  o.velocity.make(5, 5);
  o.reset(10, 20);
  EXPECT_TRUE(o.alive && o.exists && b->alive());
  EXPECT_EQ(o.x(), 10);
  EXPECT_EQ(b->y(), 20);
  EXPECT_EQ(o.velocity.x, 0);
  EXPECT_EQ(o.velocity.y, 0);
}

TEST_F(ObjectTest, FlickerBlinksEveryStepAndEndsVisible) {
  QBObject o;
  // 0.05 seconds lasts into the fourth step, since three steps take 0.048. The fifth value shows
  // that the blinking has really ended, as it would otherwise be false.
  o.flicker(0.05);
  std::vector<bool> seen;
  for (int i = 0; i < 5; ++i) {
    o.preUpdate();
    seen.push_back(o.visible());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, true}));
  EXPECT_FALSE(o.flickering());

  // A negative time does not run out on the first step, so the object still counts as flickering.
  o.flicker(-1);
  o.preUpdate();
  EXPECT_TRUE(o.visible());
  EXPECT_TRUE(o.flickering());
}

std::shared_ptr<QBPath> pathOf(std::vector<QBPoint> points) {
  auto p = std::make_shared<QBPath>();
  for (const QBPoint& q : points) p->add(q.x, q.y);
  return p;
}

// Each state is checked between steering and moving. Angles count clockwise from up, so right is
// 90 and down is 180.
TEST_F(ObjectTest, ForwardPathTurnsTheCornerAndStopsSteeringOnTheLastNode) {
  QBObject o;
  o.followPath(pathOf({{0, 0}, {100, 0}, {100, 100}}), 100);
  bool sawRight = false, sawDown = false;
  for (int i = 0; i < 500; ++i) {
    o.preUpdate();
    // A speed of 0 marks the end of the path. Leaving before postUpdate() keeps the object exactly
    // on the last node for the checks below.
    if (o.pathSpeed == 0) break;
    if (o.velocity.y == 0) {
      EXPECT_EQ(o.velocity.x, 100);
      EXPECT_EQ(o.pathAngle, 90);
      EXPECT_LE(o.x(), 100);
      sawRight = true;
    } else {
      EXPECT_EQ(o.x(), 100);  // snapped onto the corner
      EXPECT_EQ(o.velocity.x, 0);
      EXPECT_EQ(o.velocity.y, 100);
      EXPECT_EQ(o.pathAngle, 180);
      sawDown = true;
    }
    o.postUpdate();
  }
  EXPECT_TRUE(sawRight && sawDown);
  EXPECT_EQ(o.pathSpeed, 0);
  EXPECT_EQ(o.x(), 100);
  EXPECT_EQ(o.y(), 100);
  EXPECT_EQ(o.velocity.x, 0);
  EXPECT_EQ(o.velocity.y, 100);  // left as it was
  o.postUpdate();
  // The leftover velocity carries the object on by 100 x 0.016, so a caller who wants it to halt
  // must clear the velocity too.
  EXPECT_NEAR(o.y(), 101.6, 1e-9);
}

TEST_F(ObjectTest, PathModesVisitNodesInOrder) {
  // start is the index chosen by followPath(), visits the index after each advancePath() call. The
  // one-way modes stay on their last node and set the speed to 0, while yoyo turns round without
  // visiting an end twice.
  struct Case {
    const char* name;
    unsigned mode;
    int start;
    std::vector<int> visits;
    bool stops;
  };
  const Case cases[] = {
      {"forward", QBObject::PATH_FORWARD, 0, {1, 2, 2}, true},
      {"backward", QBObject::PATH_BACKWARD, 2, {1, 0, 0}, true},
      {"loop forward", QBObject::PATH_LOOP_FORWARD, 0, {1, 2, 0, 1, 2, 0}, false},
      {"loop backward", QBObject::PATH_LOOP_BACKWARD, 2, {1, 0, 2, 1, 0}, false},
      {"yoyo", QBObject::PATH_YOYO, 0, {1, 2, 1, 0, 1, 2, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QBObject o;
    // The speed is given as -50 and must come out as 50; direction comes from the mode alone.
    o.followPath(pathOf({{0, 0}, {10, 0}, {20, 0}}), -50, c.mode);
    EXPECT_EQ(o.pathSpeed, 50);
    EXPECT_EQ(o.pathNodeIndex(), c.start);
    std::vector<int> visits;
    for (size_t i = 0; i < c.visits.size(); ++i) {
      auto node = o.advancePath();
      visits.push_back(o.pathNodeIndex());
      ASSERT_TRUE(node);
      // Node i lies at x = 10 x i, so the returned point can be checked against the index.
      EXPECT_EQ(node->x, 10.0 * o.pathNodeIndex());
    }
    EXPECT_EQ(visits, c.visits);
    EXPECT_EQ(o.pathSpeed == 0, c.stops);
  }
  QBObject two;
  // Two nodes are the shortest path that can turn round, and here each step lands on an end.
  two.followPath(pathOf({{0, 0}, {10, 0}}), 50, QBObject::PATH_YOYO);
  std::vector<int> visits;
  for (int i = 0; i < 4; ++i) {
    two.advancePath();
    visits.push_back(two.pathNodeIndex());
  }
  EXPECT_EQ(visits, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(ObjectTest, AxisFlagsSteerAndSnapOneAxisOnly) {
  QBObject h(0, 7);
  // A velocity set beforehand on the other axis shows that steering leaves it alone.
  h.velocity.y = 3;
  h.followPath(pathOf({{50, 30}}), 100, QBObject::PATH_FORWARD | QBObject::PATH_HORIZONTAL_ONLY);
  h.preUpdate();
  EXPECT_EQ(h.velocity.x, 100);
  EXPECT_EQ(h.velocity.y, 3);
  // Advancing puts the object on the node it was heading for, but only along x: 50 is taken over
  // and y stays at 7.
  h.advancePath();
  EXPECT_EQ(h.x(), 50);
  EXPECT_EQ(h.y(), 7);

  QBObject v(7, 0);
  v.velocity.x = 3;
  v.followPath(pathOf({{50, -30}}), 100, QBObject::PATH_FORWARD | QBObject::PATH_VERTICAL_ONLY);
  v.preUpdate();
  EXPECT_EQ(v.velocity.y, -100);
  EXPECT_EQ(v.pathAngle, 0);
  EXPECT_EQ(v.velocity.x, 3);
}

TEST_F(ObjectTest, DiagonalLegUsesTheFastAngleAndRotates) {
  QBObject o;
  // Spin set up beforehand must be cleared once the path takes over the rotation, or the object
  // would turn away from its heading.
  o.setAngularVelocity(30);
  o.angularAcceleration = 5;
  o.followPath(pathOf({{30, 70}}), 100, QBObject::PATH_FORWARD, true);
  o.preUpdate();
  const double angle = QBUtils::getAngleXY(0, 0, 30, 70);
  EXPECT_DOUBLE_EQ(o.pathAngle, angle);
  // The exact angle would be about 156.8 degrees. The fast approximation gives 153.0, and the
  // velocity is expected to follow that same value.
  EXPECT_NEAR(angle, 153.0, 0.05);
  const double rad = angle * M_PI / 180;
  EXPECT_NEAR(o.velocity.x, 100 * std::sin(rad), 0.2);
  EXPECT_NEAR(o.velocity.y, -100 * std::cos(rad), 0.2);
  EXPECT_NEAR(o.rotation(), angle, 1e-9);
  EXPECT_EQ(o.angularVelocity(), 0);
  EXPECT_EQ(o.angularAcceleration, 0);
}

TEST_F(ObjectTest, EmptyPathsAndStopping) {
  QBObject o;
  // A path without nodes is refused, so path stays null.
  o.followPath(std::make_shared<QBPath>(), 100);
  EXPECT_EQ(o.path, nullptr);
  auto p = pathOf({{0, 0}, {100, 0}});
  o.followPath(p, 100);
  o.preUpdate();
  o.preUpdate();
  // Stopping only zeroes the speed; velocity and path are kept. Passing true also destroys the
  // path, which empties it for every other holder, as p shows.
  o.stopFollowingPath();
  EXPECT_EQ(o.pathSpeed, 0);
  EXPECT_EQ(o.velocity.x, 100);
  EXPECT_EQ(o.path, p);
  o.stopFollowingPath(true);
  EXPECT_EQ(o.path, nullptr);
  EXPECT_EQ(p->nodes, nullptr);
}

TEST(Path, NodesAreSharedAndKeptByIdentity) {
  auto list = std::make_shared<QBPath::NodeList>();
  QBPath path(list);
  path.add(1, 1);
  EXPECT_EQ(list->size(), 1u);  // the caller's list itself
  auto mine = std::make_shared<QBPoint>(5, 5);
  path.addPoint(mine);
  path.addPoint(mine, true);
  // By default the point is copied; passing true stores the very object.
  EXPECT_NE((*list)[1], mine);
  EXPECT_EQ((*list)[2], mine);
  // An index past the end is clamped, so the point is appended. The list is now (1,1), the copy,
  // mine, (0,0).
  path.addAt(0, 0, 99);
  EXPECT_EQ(path.tail()->x, 0);
  path.addPointAt(mine, 0, true);
  EXPECT_EQ(path.head(), mine);
  EXPECT_EQ(path.remove(mine), mine);  // the first occurrence of that very point
  EXPECT_EQ(path.head()->x, 1);
  // Points are matched by identity, so another point with equal coordinates is not found.
  EXPECT_EQ(path.remove(std::make_shared<QBPoint>(5, 5)), nullptr);
  EXPECT_EQ(path.removeAt(99)->x, 0);  // clamped to the last node
  EXPECT_EQ(list->size(), 3u);
  path.destroy();
  EXPECT_EQ(path.head(), nullptr);
  EXPECT_EQ(path.removeAt(0), nullptr);
  QBPath empty;
  EXPECT_EQ(empty.removeAt(0), nullptr);
  EXPECT_EQ(empty.tail(), nullptr);
}

// Logs every reaction as "self<-other".
std::vector<std::string> gHits;
// Carries one centred circle, of radius 5 unless told otherwise, so two default Reactors at the
// same height overlap at a distance of 3 or 9 but not at 50.
class Reactor : public QBObject {
 public:
  Reactor(std::string l, double px, double radius = 5) : QBObject(px, 0), label(std::move(l)) {
    addBound(std::make_shared<QBBCircle>(0, 0, radius));
  }
  void onOverlap(const std::shared_ptr<QBObject>& other) override {
    // The other object need not be a Reactor; its label is then logged as empty.
    auto r = std::dynamic_pointer_cast<Reactor>(other);
    gHits.push_back(label + "<-" + (r ? r->label : ""));
    // Called after the hit is logged, so a reaction that kills or removes something does not hide
    // its own entry.
    if (onHit) onHit();
  }
  std::string label;
  std::function<void()> onHit;
};

class OverlapTest : public ::testing::Test {
 protected:
  void SetUp() override { gHits.clear(); }
};

TEST_F(OverlapTest, ObjectsWithoutBoundsNeverOverlap) {
  auto bare = std::make_shared<QBObject>();
  EXPECT_FALSE(bare->overlaps(*bare));
  auto r = std::make_shared<Reactor>("r", 0);
  // Called directly, an object overlaps itself, whereas the dispatch below skips the pair when
  // both arguments are the same object.
  EXPECT_TRUE(r->overlaps(*r));
  EXPECT_FALSE(r->overlaps(*bare));
  EXPECT_FALSE(r->overlaps(QBBasic()));
  QBGlobals::overlap(r, r);
  QBGlobals::overlap(r, nullptr);
  EXPECT_TRUE(gHits.empty());
}

TEST_F(OverlapTest, TheObjectIsToldFirstWhicheverArgumentItIs) {
  auto hero = std::make_shared<Reactor>("hero", 0);
  auto g = std::make_shared<QBGroup>();
  g->add(std::make_shared<Reactor>("a", 3));
  g->add(std::make_shared<Reactor>("far", 100));
  g->add(std::make_shared<Reactor>("b", -3));
  // Pairs follow slot order, and within each pair the single object hears first even when the
  // group is passed first. The member at 100 is out of reach.
  const std::vector<std::string> expected{"hero<-a", "a<-hero", "hero<-b", "b<-hero"};
  QBGlobals::overlap(hero, g);
  EXPECT_EQ(gHits, expected);
  gHits.clear();
  QBGlobals::overlap(g, hero);
  EXPECT_EQ(gHits, expected);
  EXPECT_TRUE(hero->overlaps(*g));
}

TEST_F(OverlapTest, ReactionsTakeEffectWithinTheSameCall) {
  auto hero = std::make_shared<Reactor>("hero", 0);
  auto g = std::make_shared<QBGroup>();
  auto a = g->add(std::make_shared<Reactor>("a", 3));
  g->add(std::make_shared<Reactor>("b", -3));
  // The pair in progress is finished, so a is still told, but a dead hero is not tested against b.
  hero->onHit = [&] { hero->kill(); };
  QBGlobals::overlap(hero, g);
  EXPECT_EQ(gHits, (std::vector<std::string>{"hero<-a", "a<-hero"}));

  // A reaction may take the entry out of the group at once.
  hero->revive();
  hero->onHit = nullptr;
  std::weak_ptr<Reactor> watch = a;
  // The callback holds the group and the group holds a, a cycle that ends only when a is removed.
  // The weak pointer keeps a from holding itself as well.
  a->onHit = [g, watch] { g->remove(watch.lock(), true); };
  a = nullptr;
  gHits.clear();
  QBGlobals::overlap(hero, g);
  EXPECT_EQ(gHits, (std::vector<std::string>{"hero<-a", "a<-hero"}));  // b moved into a's slot
  EXPECT_TRUE(watch.expired());
}

TEST_F(OverlapTest, AMemberIsTestedAgainstItselfAndNestedGroupsAreSearched) {
  auto hero = std::make_shared<Reactor>("hero", 0);
  auto outer = std::make_shared<QBGroup>();
  auto inner = std::make_shared<QBGroup>();
  outer->add(hero);
  outer->add(inner);
  inner->add(std::make_shared<Reactor>("deep", 2));
  QBGlobals::overlap(hero, outer);
  // An object tested against a group is not skipped when it meets itself there, so hero is told
  // twice. Members of the inner group follow in turn.
  EXPECT_EQ(gHits, (std::vector<std::string>{"hero<-hero", "hero<-hero", "hero<-deep", "deep<-hero"}));
}

TEST_F(OverlapTest, TwoObjectsAndTwoGroups) {
  auto a = std::make_shared<Reactor>("a", 0);
  auto b = std::make_shared<Reactor>("b", 9);
  QBGlobals::overlap(b, a);
  EXPECT_EQ(gHits, (std::vector<std::string>{"b<-a", "a<-b"}));

  gHits.clear();
  auto g1 = std::make_shared<QBGroup>();
  auto g2 = std::make_shared<QBGroup>();
  g1->add(a);
  g1->add(std::make_shared<Reactor>("c", 50));
  g2->add(b);
  g2->add(a);
  // Of the four pairs only a with b counts: c is too far away, and a meets itself. The member of
  // the first group is told first.
  QBGlobals::overlap(g1, g2);
  EXPECT_EQ(gHits, (std::vector<std::string>{"a<-b", "b<-a"}));  // a against itself is skipped

  gHits.clear();
  auto plain = std::make_shared<QBObject>(0, 0);
  plain->addBound(std::make_shared<QBBCircle>(0, 0, 1));
  std::shared_ptr<QBObject> seen;
  // A plain object reacts through this callback, with no subclass needed.
  plain->overlapCallback = [&](const std::shared_ptr<QBObject>& o) { seen = o; };
  QBGlobals::overlap(plain, a);
  EXPECT_EQ(seen, a);
  EXPECT_EQ(gHits, std::vector<std::string>{"a<-"});
}

TEST_F(ObjectTest, DestroyReleasesBoundsAndPath) {
  QBObject o;
  o.addBound(std::make_shared<QBBPoint>(0, 0));
  auto p = pathOf({{1, 1}});
  o.followPath(p);
  o.overlapCallback = [](const std::shared_ptr<QBObject>&) {};
  o.destroy();
  EXPECT_TRUE(o.bounds.empty());
  EXPECT_EQ(o.path, nullptr);
  // destroy() also destroys the path it was following, so p is left without nodes although the
  // test still holds it.
  EXPECT_EQ(p->nodes, nullptr);
  EXPECT_FALSE(o.overlapCallback);
}

}  // namespace
