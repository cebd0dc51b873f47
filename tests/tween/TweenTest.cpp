/*
 * Checks single tweens: easing, delays, relative and from values, repeats, take-over between
 * tweens of the same property, killing, dead targets and owners, tints, value tweens and scaling
 * about the centre. A test makes a tween on a box, advances the shared clock by fixed amounts and
 * compares the box with values worked out by hand. Many use the linear ease so that the numbers
 * can be checked in the head. Creating a tween puts it on the global clock, which the fixture
 * clears before and after a test.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/Tweens.h"

namespace {

using platform::Ease;
using platform::Prop;
using platform::rel;
using platform::Tween;
using platform::Tweens;
using tweentest::box;
using tweentest::ClockTest;

using TweenTest = ClockTest;

TEST_F(TweenTest, ToReachesTargetsOnTheEaseAndCompletesOnce) {
  auto node = box();
  node->setPosition(10, 20);
  int starts = 0, updates = 0, completes = 0;
  auto t = Tween::to(node, 1, {{Prop::X, 110}, {Prop::Alpha, 0}},
                     {.ease = Ease::Linear,
                      .onStart = [&] { ++starts; },
                      .onUpdate = [&] { ++updates; },
                      .onComplete = [&] { ++completes; }});
  EXPECT_FALSE(t->hasStarted()) << "a tween first moves at the next advance";
  EXPECT_DOUBLE_EQ(node->x(), 10);

  // A quarter of the way from 10 to 110 is 35. The three steps add up to 1.25 s, so the last one
  // overshoots the duration and has to be held at the target.
  Tweens::advance(0.25);
  EXPECT_DOUBLE_EQ(node->x(), 35);
  EXPECT_DOUBLE_EQ(node->alpha(), 0.75);
  EXPECT_DOUBLE_EQ(node->y(), 20) << "untouched properties stay";
  Tweens::advance(0.5);
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->x(), 110);
  EXPECT_DOUBLE_EQ(node->alpha(), 0);
  EXPECT_TRUE(t->isFinished());
  Tweens::advance(0.5);
  EXPECT_EQ(starts, 1);
  // The fourth advance comes after the end and must add no update.
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsQuadOut) {
  auto node = box();
  Tween::to(node, 1, {{Prop::X, 100}});
  Tweens::advance(0.5);
  // Half way, quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75 of the distance.
  EXPECT_DOUBLE_EQ(node->x(), 75);
}

TEST_F(TweenTest, NewTweenTakesOverOnePropertyWhileTheOtherGoesOn) {
  auto node = box();
  bool firstCompleted = false;
  auto first = Tween::to(node, 3, {{Prop::X, 300}, {Prop::Y, 150}},
                         {.ease = Ease::Linear, .onComplete = [&] { firstCompleted = true; }});
  // Made now, but it only takes x over when its delay ends.
  auto second = Tween::to(node, 1, {{Prop::X, -50}}, {.delay = 1, .ease = Ease::Linear});
  // The first tween moves x by 100 and y by 50 per second, so x is 50 here and 100 when the second
  // tween's delay ends.
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->x(), 50) << "the waiting tween must not hold x yet";
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->x(), 100);
  EXPECT_TRUE(second->isRunning());

  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->x(), 25) << "from 100 (its start) half way to -50";
  EXPECT_DOUBLE_EQ(node->y(), 75) << "y still follows the first tween";
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->x(), -50);
  // Reaches 3 s, the end of the first tween, which would put x at 300 if it still held that
  // property.
  Tweens::advance(1);
  EXPECT_DOUBLE_EQ(node->x(), -50) << "the first tween no longer writes x";
  EXPECT_DOUBLE_EQ(node->y(), 150);
  EXPECT_TRUE(firstCompleted) << "it kept y and ends normally";
}

TEST_F(TweenTest, TweenThatLosesEveryPropertyEndsWithoutCompleting) {
  auto node = box();
  int completes = 0;
  auto old = Tween::to(node, 1, {{Prop::X, 100}}, {.onComplete = [&] { ++completes; }});
  Tweens::advance(0.25);
  // A new tween of x every frame, as the parallax does.
  auto a = Tween::to(node, 1, {{Prop::X, 300}}, {.ease = Ease::Linear, .onComplete = [&] { ++completes; }});
  // The new tween starts in this advance and takes x, the only property the old one had, which
  // leaves the old one nothing to write.
  Tweens::advance(0.25);
  EXPECT_FALSE(old->isRunning());
  EXPECT_FALSE(old->isFinished()) << "taken over is not finished";
  auto b = Tween::to(node, 1, {{Prop::X, 300}}, {.ease = Ease::Linear});
  Tweens::advance(0.25);
  EXPECT_FALSE(a->isRunning());
  EXPECT_FALSE(a->isFinished());
  Tweens::advance(1);
  EXPECT_DOUBLE_EQ(node->x(), 300);
  EXPECT_TRUE(b->isFinished());
  // Only the two tweens that were taken over count completions; the last one, which does finish,
  // has no callback.
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

// Width and horizontal scale change the same thing, so the two kinds of target have to displace
// each other even though their names differ.
TEST_F(TweenTest, WidthTakesOverScaleX) {
  auto node = box(100, 50);
  Tween::to(node, 2, {{Prop::ScaleX, 3}, {Prop::ScaleY, 3}}, {.ease = Ease::Linear});
  Tweens::advance(0.5);
  // At this point the scale is 1.5 and the width 150. Bringing the width back to 100 means a
  // horizontal scale of 1, while the vertical scale goes on to 3.
  Tween::to(node, 0.5, {{Prop::Width, 100}}, {.ease = Ease::Linear});
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->width(), 100);
  Tweens::advance(1);
  EXPECT_DOUBLE_EQ(node->scaleX(), 1) << "the scale tween lost its x axis to the width tween";
  EXPECT_DOUBLE_EQ(node->scaleY(), 3);
}

TEST_F(TweenTest, RelativeTargetsCountFromTheValueAtTheStart) {
  auto node = box();
  node->setX(10);
  node->setRotation(20);
  Tween::to(node, 1, {{Prop::X, rel(+5)}, {Prop::Rotation, rel(-30)}}, {.delay = 0.5, .ease = Ease::Linear});
  Tweens::advance(0.25);
  node->setX(100);  // moved during the delay: the change counts from here
  Tweens::advance(0.25);
  Tweens::advance(0.5);
  // Half of +5 from 100, not from the 10 at creation; the rotation is half of -30 from 20.
  EXPECT_DOUBLE_EQ(node->x(), 102.5);
  EXPECT_DOUBLE_EQ(node->rotation(), 5);
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->x(), 105);
  EXPECT_DOUBLE_EQ(node->rotation(), -10);
}

TEST_F(TweenTest, FromShowsItsStartAtOnceEvenDuringTheDelay) {
  auto node = box();
  node->setY(40);
  node->setAlpha(1);
  Tween::from(node, 1, {{Prop::Alpha, 0}, {Prop::Y, rel(-20)}}, {.delay = 1, .ease = Ease::Linear});
  EXPECT_DOUBLE_EQ(node->alpha(), 0) << "jumps to the from value when made";
  EXPECT_DOUBLE_EQ(node->y(), 20);
  // One second of delay and then half of the run, so alpha is 0.5 and y is midway between 20 and
  // 40.
  Tweens::advance(1.5);
  EXPECT_DOUBLE_EQ(node->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(node->y(), 30);
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->alpha(), 1);
  EXPECT_DOUBLE_EQ(node->y(), 40);
}

TEST_F(TweenTest, FromToWithRelativeEndCountsFromTheFromValue) {
  auto node = box();
  node->setX(500);
  // The 500 set before plays no part: x goes from 10 to 10 + 20 = 30. Y is missing from the first
  // list, so it runs from its current value to 8.
  Tween::fromTo(node, 1, {{Prop::X, 10}}, {{Prop::X, rel(+20)}, {Prop::Y, 8}}, {.ease = Ease::Linear});
  EXPECT_DOUBLE_EQ(node->x(), 10);
  Tweens::advance(1);
  EXPECT_DOUBLE_EQ(node->x(), 30);
  EXPECT_DOUBLE_EQ(node->y(), 8);
}

TEST_F(TweenTest, SetWritesAtOnceAndTakesOver) {
  auto node = box();
  Tween::to(node, 1, {{Prop::X, 100}, {Prop::Y, 100}}, {.ease = Ease::Linear});
  Tweens::advance(0.5);
  bool done = false;
  Tween::set(node, {{Prop::X, -1}}, {.onComplete = [&] { done = true; }});
  // Checked without any advance: the value and the completion both have to arrive before set
  // returns.
  EXPECT_DOUBLE_EQ(node->x(), -1);
  EXPECT_TRUE(done);
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(node->x(), -1);
  // Only x was taken, so y still finishes its run to 100.
  EXPECT_DOUBLE_EQ(node->y(), 100);
}

struct RepeatCase {
  const char* name;
  // Counts the runs after the first: 0 is a single run, 2 makes three runs, and -1 goes on without
  // end.
  int repeat;
  // When true, every second run goes backwards, so an odd repeat count ends at the start value and
  // an even one at the target.
  bool yoyo;
  // Has to be a multiple of 0.25, the step the test advances by; otherwise the last step would go
  // past it.
  double at;         // seconds after the start
  double expectedX;  // linear 0 -> 10 over 1 s per run
  bool finished;
};

// Found by GoogleTest through argument lookup, so a failing case is reported by its name instead
// of as raw bytes.
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class RepeatTest : public ClockTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, RunsAndDirections) {
  const RepeatCase& c = GetParam();
  auto node = box();
  int completes = 0;
  auto t = Tween::to(
      node, 1, {{Prop::X, 10}},
      {.ease = Ease::Linear, .repeat = c.repeat, .yoyo = c.yoyo, .onComplete = [&] { ++completes; }});
  // Steps of 0.25 add up exactly. The 1e-9 guards against an extra step, which would move x by
  // 2.5.
  for (double done = 0; done < c.at - 1e-9; done += 0.25) Tweens::advance(0.25);
  EXPECT_NEAR(node->x(), c.expectedX, 1e-9);
  EXPECT_EQ(t->isFinished(), c.finished);
  EXPECT_EQ(completes, c.finished ? 1 : 0);
}

// At 1.25 s the second run is a quarter done: 2.5 when it starts over, 7.5 when it swings back. At
// 41.25 s, 41 runs are complete and the next goes backwards, giving 7.5 again. The names become
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tween, RepeatTest,
                         ::testing::Values(RepeatCase{"once_ends_at_target", 0, false, 1, 10, true},
                                           RepeatCase{"second_run_starts_over", 2, false, 1.25, 2.5, false},
                                           RepeatCase{"three_runs_end_at_target", 2, false, 3, 10, true},
                                           RepeatCase{"not_done_before_last_run", 2, false, 2.75, 7.5, false},
                                           RepeatCase{"yoyo_comes_back", 1, true, 1.25, 7.5, false},
                                           RepeatCase{"yoyo_one_repeat_ends_at_start", 1, true, 2, 0, true},
                                           RepeatCase{"yoyo_two_repeats_end_at_target", 2, true, 3, 10, true},
                                           RepeatCase{"forever_keeps_going", -1, true, 41.25, 7.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ShakeOfTwoHundredRepeatsLastsItsRuns) {
  auto node = box();
  node->setX(50);
  bool done = false;
  auto t = Tween::to(node, 0.05, {{Prop::X, rel(-5)}},
                     {.ease = Ease::Linear, .repeat = 200, .yoyo = true, .onComplete = [&] { done = true; }});
  // 200 repeats and the first run make 201 runs, 10.05 s in all. That is why 10 s leaves it
  // unfinished and another 0.1 s completes it.
  EXPECT_DOUBLE_EQ(t->totalDuration(), 0.05 * 201);
  tweentest::ClockTest::run(10.0);
  EXPECT_FALSE(done);
  // The swings stay between 50 and 45; the margin allows for rounding over some 600 frames.
  EXPECT_GE(node->x(), 45 - 1e-9);
  EXPECT_LE(node->x(), 50 + 1e-9);
  tweentest::ClockTest::run(0.1);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(node->x(), 45) << "201 swings end on the far side";
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndKeepsValues) {
  auto node = box();
  bool completed = false;
  auto t =
      Tween::to(node, 1, {{Prop::X, 100}}, {.ease = Ease::Linear, .onComplete = [&] { completed = true; }});
  Tweens::advance(0.5);
  t->kill();
  Tweens::advance(1);
  EXPECT_DOUBLE_EQ(node->x(), 50);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(t->isKilled());
}

TEST_F(TweenTest, KillFromInsideItsOwnUpdateIsSafe) {
  auto node = box();
  int updates = 0;
  // Declared before the tween because the callback uses it by reference. It is filled when
  // Tween::to returns, which is in time since no update comes before the first advance.
  Tween::Ptr t;
  t = Tween::to(node, 1, {{Prop::X, 100}}, {.onUpdate = [&] {
                  ++updates;
                  t->kill();
                }});
  Tweens::advance(0.1);
  Tweens::advance(0.1);
  EXPECT_EQ(updates, 1);
  t.reset();
}

TEST_F(TweenTest, TintToBlackMovesTheAmountWithTheColourAtTarget) {
  auto node = box();
  Tween::to(node, 2, {{Prop::TintColor, 0x000000}, {Prop::TintAmount, 1}});
  Tweens::advance(1);
  EXPECT_EQ(node->tintColor(), 0x000000u);
  EXPECT_DOUBLE_EQ(node->tintAmount(), 0.75) << "quadratic ease-out half way";
  Tweens::advance(1);
  EXPECT_DOUBLE_EQ(node->tintAmount(), 1);
}

TEST_F(TweenTest, TintColourBlendsPerChannelFromATintedNode) {
  auto node = box();
  node->setTint(0xFF0000, 1);
  Tween::to(node, 1, {{Prop::TintColor, 0x0000FF}}, {.ease = Ease::Linear});
  Tweens::advance(0.5);
  // Each channel is half way: red falls from 255 and blue rises to 255, both at 127.5, which
  // rounds to 0x80, and green stays 0.
  EXPECT_EQ(node->tintColor(), 0x800080u);
  EXPECT_DOUBLE_EQ(node->tintAmount(), 1);
}

TEST_F(TweenTest, ValueTweenDrivesASetterAndTakesOverByProperty) {
  struct Counter {
    double value = 0;
  };
  auto owner = std::make_shared<Counter>();
  std::vector<double> seen;
  // Captures the raw pointer rather than the shared one, because a closure holding the shared
  // pointer would keep the owner alive.
  auto get = [c = owner.get()] { return c->value; };
  auto set = [c = owner.get(), &seen](double v) {
    c->value = v;
    seen.push_back(v);
  };
  // The address given as the property is only a key: two value tweens with the same key count as
  // tweens of one property, which lets the second take over from the first. The from value 0 is
  // written at once.
  Tween::fromToValue(owner, get, set, 1, 0, 20, {.ease = Ease::Linear, .property = &owner->value});
  EXPECT_EQ(seen, std::vector<double>({0}));
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(owner->value, 10);
  Tween::toValue(owner, get, set, 0.5, rel(-10), {.ease = Ease::Linear, .property = &owner->value});
  Tweens::advance(0.25);
  // In this advance the first tween gets to 15 before the second starts, so the relative end is 15
  // - 10 = 5, and half of the way there is 10.
  EXPECT_DOUBLE_EQ(owner->value, 10) << "from 15, where the first had got to, half way to 5";
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(owner->value, 5) << "the first tween no longer writes (it would end at 20)";
}

TEST_F(TweenTest, DeadTargetIsDroppedQuietly) {
  auto node = box();
  auto other = box();
  bool fired = false;
  auto t = Tween::to(node, 1, {{Prop::X, 100}}, {.onComplete = [&] { fired = true; }});
  Tween::to(other, 1, {{Prop::X, 100}}, {.ease = Ease::Linear});
  Tweens::advance(0.5);
  // Drops the only owning pointer. The tween does not own its target and finds it gone at the next
  // advance.
  node.reset();  // the screen that owned it is gone
  Tweens::advance(0.25);
  Tweens::advance(1);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(t->isKilled());
  EXPECT_DOUBLE_EQ(other->x(), 100) << "other tweens go on";
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(TweenTest, DeadOwnerStopsTheTweenAndItsCallbacks) {
  auto node = box();
  auto owner = std::make_shared<int>(0);
  int* counter = owner.get();
  Tween::to(node, 1, {{Prop::X, 100}}, {.onUpdate = [counter] { ++*counter; }, .owner = owner});
  Tweens::advance(0.25);
  EXPECT_EQ(*counter, 1);
  owner.reset();
  Tweens::advance(0.25);  // would write through a dangling pointer if it ran
  EXPECT_EQ(Tweens::activeCount(), 0u);
  // The node outlives the owner, so this shows the tween itself stopped and not just its callback.
  EXPECT_LT(node->x(), 100);

  // A value tween whose owner is gone writes nothing.
  auto valueOwner = std::make_shared<double>(0);
  double* v = valueOwner.get();
  Tween::toValue(
      valueOwner, [v] { return *v; }, [v](double x) { *v = x; }, 1, 5);
  // The owner goes before the first advance, so the getter, which would read through a dangling
  // pointer, must not be called either.
  valueOwner.reset();
  Tweens::advance(0.5);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(TweenTest, TweenOfAnAlreadyDeadNodeDoesNothing) {
  std::weak_ptr<platform::DisplayObject> gone;
  {
    auto node = box();
    // The weak pointer outlives the block while the node does not, so both tweens are made on a
    // target that is already gone.
    gone = node;
  }
  auto t = Tween::to(gone, 1, {{Prop::X, 1}});
  auto f = Tween::from(gone, 1, {{Prop::X, 1}});
  Tweens::advance(0.5);
  EXPECT_TRUE(t->isKilled());
  EXPECT_TRUE(f->isKilled());
}

// ---- about the centre ----

platform::Point centreOf(const platform::DisplayObject& node) {
  const platform::Rect b = node.getBounds(node.parent());
  return {b.x + b.width / 2, b.y + b.height / 2};
}

TEST_F(TweenTest, ScaleAboutCentreKeepsTheBoundsCentreFixed) {
  auto parent = std::make_shared<platform::DisplayObject>();
  // Gives the parent an offset and a scale of its own, so that a correction worked out in the
  // wrong coordinate space would show up as a moving centre.
  parent->setPosition(300, 200);
  parent->setScale(2);
  auto node = box(100, 40);
  parent->addChild(node);
  node->setPosition(10, 20);
  node->setScale(0.5);
  node->setRotation(30);
  const platform::Point c0 = centreOf(*node);

  // The back ease overshoots its target before settling, so the centre has to hold at scales
  // beyond 1.5 too, and while the rotation changes.
  Tween::to(node, 1, {{Prop::Scale, 1.5}, {Prop::Rotation, -45}},
            {.ease = Ease::BackOut, .aboutCentre = true});
  for (int i = 0; i < 8; ++i) {
    Tweens::advance(0.125);
    const platform::Point c = centreOf(*node);
    EXPECT_NEAR(c.x, c0.x, 1e-9);
    EXPECT_NEAR(c.y, c0.y, 1e-9);
  }
  EXPECT_DOUBLE_EQ(node->scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(node->rotation(), -45);
}

TEST_F(TweenTest, ScaleAboutCentreWhileDriftingMovesTheCentreByTheDrift) {
  auto node = box(200, 100);
  node->setScale(1.4);
  const platform::Point c0 = centreOf(*node);
  // The drift and the correction for the scale add up. The centre sits 50 times the scale below
  // the node's y, 70 at first and 55 at the end, so y itself ends 170 + 15 higher than it began
  // while the centre moves by 170.
  Tween::to(node, 1, {{Prop::Scale, 1.1}, {Prop::Y, rel(170)}}, {.ease = Ease::Linear, .aboutCentre = true});
  Tweens::advance(0.5);
  platform::Point c = centreOf(*node);
  EXPECT_NEAR(c.x, c0.x, 1e-9);
  EXPECT_NEAR(c.y, c0.y + 85, 1e-9);
  Tweens::advance(0.5);
  c = centreOf(*node);
  EXPECT_NEAR(c.y, c0.y + 170, 1e-9);
  EXPECT_DOUBLE_EQ(node->scaleY(), 1.1);
}

TEST_F(TweenTest, PlainScaleIsAboutTheOrigin) {
  auto node = box(100, 100);
  node->setPosition(5, 5);
  Tween::to(node, 1, {{Prop::Scale, 2}});
  Tweens::advance(1);
  // Without the centre option the position is left alone, and the box grows away from its origin.
  EXPECT_DOUBLE_EQ(node->x(), 5);
  EXPECT_DOUBLE_EQ(node->y(), 5);
}

}  // namespace
