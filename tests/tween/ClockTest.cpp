/*
 * Drives the static Tweens clock by hand and checks what delayed calls, tweens and timelines do as
 * it moves. Time passes only through Tweens::advance, so each test schedules its work, steps the
 * clock and compares exact values. The scheduled work and the time scale belong to the clock, not
 * to a test's own objects, and delayed calls are tied to an owner whose end cancels them. The last
 * tests leave the clock aside and check applyEase as a plain function of progress.
 */
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tween.h"

namespace {

using platform::applyEase;
using platform::Ease;
using platform::Prop;
using platform::Timeline;
using platform::Tween;
using platform::Tweens;
using tweentest::box;
using tweentest::ClockTest;

using DelayedCallTest = ClockTest;

TEST_F(DelayedCallTest, RunsOnceWhenItsDelayHasPassed) {
  int calls = 0;
  Tweens::delayedCall(0.3, [&] { ++calls; }, {.owner = owner});
  Tweens::advance(0.1);
  Tweens::advance(0.1);
  EXPECT_EQ(calls, 0);
  Tweens::advance(0.1);  // 0.1 + 0.1 + 0.1 falls a hair short of 0.3 in doubles
  EXPECT_EQ(calls, 1);
  Tweens::advance(1);
  EXPECT_EQ(calls, 1);
}

// At 50 nothing is due yet, so the kill removes both calls under its key, the one due at 100 and
// the one due at 300. The step to 450 then passes every due time, which proves that the other key
// and the call without a key were untouched.
TEST_F(DelayedCallTest, CancellingOneFunctionLeavesTheOthers) {
  std::vector<std::string> ran;
  // Two focus losses schedule two exits; one regain cancels both.
  Tweens::delayedCall(300, [&] { ran.push_back("checkFocus"); }, {.key = "checkFocus", .owner = owner});
  Tweens::delayedCall(100, [&] { ran.push_back("checkFocus"); }, {.key = "checkFocus", .owner = owner});
  Tweens::delayedCall(100, [&] { ran.push_back("endScene"); }, {.key = "endScene", .owner = owner});
  Tweens::delayedCall(100, [&] { ran.push_back("unnamed"); }, {.owner = owner});
  Tweens::advance(50);
  Tweens::killDelayedCalls("checkFocus");
  Tweens::advance(400);
  EXPECT_EQ(ran, (std::vector<std::string>{"endScene", "unnamed"}));
}

// Both calls fall due within the single step to 301, so the first one cancels the second while the
// clock is already working through that step. A cancelled call must therefore be skipped even
// then. The running call carries the same key, so killing by key from inside it has to be
// harmless.
TEST_F(DelayedCallTest, ACallCanCancelTheOtherPendingCallsOfItsOwnFunction) {
  int exits = 0;
  auto checkFocus = [&] {
    Tweens::killDelayedCalls("checkFocus");
    ++exits;
  };
  Tweens::delayedCall(300, checkFocus, {.key = "checkFocus", .owner = owner});
  Tweens::delayedCall(300.5, checkFocus, {.key = "checkFocus", .owner = owner});
  Tweens::advance(301);
  EXPECT_EQ(exits, 1);
}

// Calls are scheduled as 5, 4, 3, 1 to show that due time sets the order, not insertion. Call 3
// kills call 4 before its turn, leaving 1, 3, 5. Call 99 has no delay yet waits for the next
// advance; if a batch took in new calls, one that reschedules itself would never let it end.
TEST_F(DelayedCallTest, RunPendingRunsEveryCallNowInTheOrderTheyFallDue) {
  auto node = box();
  Tween::to(node, 1, {{Prop::X, 100}}, {.ease = Ease::Linear});
  std::vector<int> order;
  Tweens::delayedCall(5, [&] { order.push_back(5); }, {.owner = owner});
  auto cancelled = Tweens::delayedCall(4, [&] { order.push_back(4); }, {.owner = owner});
  Tweens::delayedCall(3, [&] {
    order.push_back(3);
    cancelled->kill();
    Tweens::delayedCall(0, [&] { order.push_back(99); }, {.owner = owner});  // scheduled by the batch: waits
  }, {.owner = owner});
  Tweens::delayedCall(1, [&] { order.push_back(1); }, {.owner = owner});
  Tweens::advance(0.5);

  Tweens::runPendingDelayedCalls();
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));
  EXPECT_DOUBLE_EQ(node->x(), 50) << "tweens are left alone";

  Tweens::advance(0.25);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 99}));
  EXPECT_DOUBLE_EQ(node->x(), 75);
  // This step passes the original due times 1, 3 and 5, so a call that the batch ran but left
  // scheduled would show up here.
  Tweens::advance(10);
  EXPECT_EQ(order.size(), 4u) << "nothing runs twice";
}

// The callback holds a raw pointer into its owner, so running it after the owner has gone would
// write to freed memory. The clock must neither keep the owner alive nor run the call.
TEST_F(DelayedCallTest, CallOfAGoneOwnerIsDropped) {
  auto owner = std::make_shared<int>(0);
  int* counter = owner.get();
  auto call = Tweens::delayedCall(1, [counter] { ++*counter; }, {.owner = owner});
  owner.reset();
  Tweens::advance(2);
  EXPECT_FALSE(call->isPending());
  // The temporary owner dies at the end of this statement, so the run-now path has to check owners
  // just as advance does.
  Tweens::delayedCall(1, [counter] { ++*counter; }, {.owner = std::make_shared<int>(0)});
  Tweens::runPendingDelayedCalls();
}

#ifndef NDEBUG
TEST_F(DelayedCallTest, ACallWithoutAnOwnerIsAProgrammingError) {
  EXPECT_DEATH(Tweens::delayedCall(1, [] {}), "needs an owner");
  // An empty weak_ptr counts as no owner, and a key does not make up for it.
  EXPECT_DEATH(Tweens::delayedCall(1, [] {}, {.key = "named", .owner = std::weak_ptr<int>()}), "needs an owner");
}
#endif

// At 0.25 only the first tween's onUpdate has fired: the alpha tween is still in its delay, and
// the timeline callback and delayed call wait for 0.75. The later step of 2 would have finished
// all of them, so an unchanged count shows that no completion or late start slipped through.
TEST_F(ClockTest, KillAllStopsEverythingWithoutCompletingIt) {
  auto node = box();
  auto other = box();
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  Tween::to(node, 1, {{Prop::X, 100}}, {.ease = Ease::Linear, .onUpdate = count, .onComplete = count});
  Tween::to(other, 1, {{Prop::Alpha, 0}}, {.delay = 0.5, .onStart = count});
  auto tl = Timeline::create();
  tl->add(Tween::to(other, 1, {{Prop::Y, 100}}, {.ease = Ease::Linear, .onComplete = count}), 0);
  tl->addCallback(count, 0.75);
  Tweens::delayedCall(0.75, count, {.owner = owner});
  Tweens::advance(0.25);
  EXPECT_EQ(callbacks, 1);

  Tweens::killAll();
  EXPECT_EQ(Tweens::activeCount(), 0u);
  Tweens::advance(2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_DOUBLE_EQ(node->x(), 25) << "values stay where they were";
  EXPECT_DOUBLE_EQ(other->y(), 25);
  EXPECT_DOUBLE_EQ(other->alpha(), 1);
}

// Scaled time adds up to 1 * 0.5 + 5 * 0 + 0.5 * 1 = 1, exactly the length of both tweens and the
// call's delay. A scale of 0 freezes progress without losing it.
TEST_F(ClockTest, GlobalTimeScaleScalesTweensTimelinesAndDelayedCalls) {
  auto a = box();
  auto b = box();
  int calls = 0;
  Tween::to(a, 1, {{Prop::X, 100}}, {.ease = Ease::Linear});
  auto tl = Timeline::create();
  tl->add(Tween::to(b, 1, {{Prop::X, 100}}, {.ease = Ease::Linear}), 0);
  Tweens::delayedCall(1, [&] { ++calls; }, {.owner = owner});

  Tweens::setTimeScale(0.5);
  Tweens::advance(1);
  EXPECT_DOUBLE_EQ(a->x(), 50);
  EXPECT_DOUBLE_EQ(b->x(), 50);
  EXPECT_EQ(calls, 0);
  Tweens::setTimeScale(0);
  Tweens::advance(5);
  EXPECT_DOUBLE_EQ(a->x(), 50);
  EXPECT_EQ(calls, 0);
  Tweens::setTimeScale(1);
  Tweens::advance(0.5);
  EXPECT_DOUBLE_EQ(a->x(), 100);
  EXPECT_DOUBLE_EQ(b->x(), 100);
  EXPECT_EQ(calls, 1);
}

struct EaseCase {
  Ease ease;
  double half;  // eased value at 0.5
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// The clamp applies to progress, not to the result: the Back curves still leave the 0 to 1 range
// between their ends.
TEST_P(EaseTable, EndsAtZeroAndOneAndMatchesAtTheMiddle) {
  const EaseCase& c = GetParam();
  EXPECT_DOUBLE_EQ(applyEase(c.ease, 0), 0);
  EXPECT_DOUBLE_EQ(applyEase(c.ease, 1), 1);
  EXPECT_NEAR(applyEase(c.ease, 0.5), c.half, 1e-12);
  EXPECT_DOUBLE_EQ(applyEase(c.ease, -0.5), 0) << "clamped below";
  EXPECT_DOUBLE_EQ(applyEase(c.ease, 1.5), 1) << "clamped above";
}

// Each Out value is one minus its In value at the middle, as with 0.125 and 0.875 for the cubics.
// BackIn gives about -0.088 there and BackOut about 1.088.
INSTANTIATE_TEST_SUITE_P(Ease, EaseTable,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5}, EaseCase{Ease::QuadIn, 0.25},
                                           EaseCase{Ease::QuadOut, 0.75}, EaseCase{Ease::QuadInOut, 0.5},
                                           EaseCase{Ease::CubicIn, 0.125}, EaseCase{Ease::CubicOut, 0.875},
                                           EaseCase{Ease::CubicInOut, 0.5},
                                           EaseCase{Ease::SineIn, 1 - std::sqrt(0.5)},
                                           EaseCase{Ease::SineOut, std::sqrt(0.5)},
                                           EaseCase{Ease::SineInOut, 0.5}, EaseCase{Ease::ExpoInOut, 0.5},
                                           // t^2 ((s + 1) t - s) with s = 1.70158
                                           EaseCase{Ease::BackIn, 0.25 * (2.70158 * 0.5 - 1.70158)},
                                           EaseCase{Ease::BackOut, 1 - 0.25 * (2.70158 * 0.5 - 1.70158)}));

// Symmetry means that the values at t and 1 - t add up to 1. That alone would also hold for a
// straight line, so two points pin the shape: QuadInOut at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
// ExpoInOut is 0.5 / 32 = 0.015625.
TEST(EaseShape, InOutCurvesAreSymmetricAndBackOvershoots) {
  for (Ease e : {Ease::QuadInOut, Ease::CubicInOut, Ease::SineInOut, Ease::ExpoInOut}) {
    for (double t : {0.1, 0.25, 0.4}) {
      EXPECT_NEAR(applyEase(e, t) + applyEase(e, 1 - t), 1, 1e-12) << static_cast<int>(e) << " at " << t;
    }
  }
  EXPECT_NEAR(applyEase(Ease::QuadInOut, 0.25), 0.125, 1e-12);
  EXPECT_NEAR(applyEase(Ease::ExpoInOut, 0.25), 0.5 * std::exp2(-5), 1e-12);
  // The standard overshoot: BackOut peaks about 10% past the end, BackIn dips 10% below.
  double peak = 0, dip = 0;
  for (int i = 0; i <= 1000; ++i) {
    peak = std::max(peak, applyEase(Ease::BackOut, i / 1000.0));
    dip = std::min(dip, applyEase(Ease::BackIn, i / 1000.0));
  }
  EXPECT_NEAR(peak, 1.1, 0.001);
  EXPECT_NEAR(dip, -0.1, 0.001);
}

}  // namespace
