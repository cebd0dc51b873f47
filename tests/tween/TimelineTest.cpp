/*
 * Builds timelines out of tweens, callbacks and labels, steps the shared clock by hand and
 * compares property values and callback counts with worked-out numbers. The first group of tests
 * shares a fixture holding a two-scene cutscene; the later ones build small timelines for
 * take-over, dead owners or targets, and killing from inside a callback. Nothing moves unless
 * Tweens::advance or a seek is called, so the moments are exact. The clock is global, and the
 * reset in ClockTest keeps the tweens of one test out of the next.
 */
#include "platform/tween/Timeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "TweenTestSupport.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace {

using platform::applyEase;
using platform::Ease;
using platform::Prop;
using platform::rel;
using platform::Timeline;
using platform::Tween;
using platform::Tweens;
using tweentest::box;
using tweentest::Box;
using tweentest::ClockTest;

// Two 8 s scenes in the pattern of the story scenes: the cover fades out at the start of each
// scene and back in over its last 2 s; the closing fade's completion makes the cut.
class CutsceneTimeline : public ClockTest {
 protected:
  void SetUp() override {
    // Must come first: the base reset calls killAll, which would stop the timeline if it ran after
    // the tweens were added.
    ClockTest::SetUp();
    cover->setAlpha(1);
    pan->setX(0);
    fadeIn->setAlpha(0);
    scene2->setX(100);
    late->setAlpha(1);

    tl = Timeline::create();
    // Four tweens share the cover's alpha, over 0 to 2, 6 to 8, 8 to 10 and 14 to 16 s. A seek
    // therefore has to settle which of them owns the value at the landing time.
    tl->add(Tween::to(cover, 2, {{Prop::Alpha, 0}}), 0);
    tl->add(Tween::to(pan, 8, {{Prop::X, rel(+80)}}, {.ease = Ease::Linear}), 0);
    // Runs from 3 to 5 s, so a seek from 1 s to 7.9 s jumps over both its start and its
    // completion.
    fadeInTween = tl->add(
        Tween::to(fadeIn, 2, {{Prop::Alpha, 1}},
                  {.onStart = [this] { ++fadeInStarts; }, .onComplete = [this] { ++fadeInCompletes; }}),
        3);
    // Ends at 8 s, the moment the next cover fade and the second scene's move begin, so the cut
    // and the new scene fall in the same step.
    tl->add(Tween::to(cover, 2, {{Prop::Alpha, 1}}, {.onComplete = [this] { ++cuts; }}), 6);
    tl->addCallback([this] { ++cueAt5; }, 5);
    // Sits at the same time as the "scene2" label, to pin down what a seek does with a callback
    // exactly where it lands.
    tl->addCallback([this] { ++cueAtLanding; }, 7.9);

    tl->add(Tween::to(cover, 2, {{Prop::Alpha, 0}}), 8);
    scene2Tween = tl->add(Tween::to(scene2, 8, {{Prop::X, -50}}, {.ease = Ease::Linear}), 8);
    // Shows its start (alpha 0) at once, as a from-tween does, and fades in from 10.4 s.
    tl->add(Tween::from(late, 2, {{Prop::Alpha, 0}}), 10.4);
    tl->add(Tween::to(cover, 2, {{Prop::Alpha, 1}}, {.onComplete = [this] { ++ends; }}), 14);

    tl->addLabel("start", 0);
    tl->addLabel("scene2", 8 - 0.1);
    tl->addLabel("end", 16 - 0.1);
  }

  // Steps of 0.25 are exact in binary, so whole and quarter seconds are hit without drift. Other
  // lengths round up: playFor(0.3) would advance 0.5 s. The 1e-9 keeps a rounding error from
  // adding a step.
  static void playFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.25) Tweens::advance(0.25);
  }

  // The fixture has to own the boxes, because a tween does not keep its target alive and is
  // dropped once the target is gone.
  std::shared_ptr<Box> cover = box(), pan = box(), fadeIn = box(), scene2 = box(), late = box();
  Timeline::Ptr tl;
  Tween::Ptr fadeInTween, scene2Tween;
  int fadeInStarts = 0, fadeInCompletes = 0, cuts = 0, cueAt5 = 0, cueAtLanding = 0, ends = 0;
};

// 0.1 s before the end of a 2 s quadratic ease-out fade from 0 to 1.
const double kNearlyBlack = applyEase(Ease::QuadOut, 1.9 / 2);

TEST_F(CutsceneTimeline, SeekToLabelSetsEveryTweenToItsStateThereAndFiresNothing) {
  playFor(1);
  EXPECT_LT(cover->alpha(), 1);
  tl->seek("scene2");

  EXPECT_DOUBLE_EQ(tl->time(), 7.9);
  // Linear from 0 to 80 over 8 s gives 79 at 7.9 s.
  EXPECT_NEAR(pan->x(), 80 * 7.9 / 8, 1e-9) << "a tween spanning the landing shows its value there";
  EXPECT_DOUBLE_EQ(fadeIn->alpha(), 1) << "a tween that had not begun and ends before is finished";
  EXPECT_TRUE(fadeInTween->isFinished());
  // The fade that began at 6 s is at 1.9 / 2 = 0.95 of its run, and quadratic ease-out gives 1 -
  // 0.05 * 0.05 = 0.9975.
  EXPECT_NEAR(cover->alpha(), kNearlyBlack, 1e-12) << "the closing fade is 0.1 s short of black";
  EXPECT_DOUBLE_EQ(scene2->x(), 100) << "the next scene has not begun";
  EXPECT_FALSE(scene2Tween->hasStarted());
  EXPECT_DOUBLE_EQ(late->alpha(), 0);
  EXPECT_EQ(fadeInStarts, 0);
  EXPECT_EQ(fadeInCompletes, 0);
  EXPECT_EQ(cueAt5, 0);
  EXPECT_EQ(cuts, 0);
  EXPECT_EQ(cueAtLanding, 0) << "a callback at the landing time waits for play";

  // Goes from 7.9 to 7.95 s, which fires the callback at 7.9 but stays short of the cut at 8.
  Tweens::advance(0.05);
  EXPECT_EQ(cueAtLanding, 1);
  EXPECT_EQ(cuts, 0);
  Tweens::advance(0.05);
  EXPECT_EQ(cuts, 1) << "the cut follows 0.1 s later in the ordinary way";
  EXPECT_TRUE(scene2Tween->hasStarted());
  Tweens::advance(1);
  EXPECT_LT(cover->alpha(), 0.5) << "the second scene fades in from black";
  // From 100 to -50 is a change of -150; one second of eight gives 100 - 18.75 = 81.25.
  EXPECT_NEAR(scene2->x(), 100 - 150 * 1.0 / 8, 1e-9);
  EXPECT_EQ(cueAt5, 0) << "passed-over callbacks never fire later";
  EXPECT_EQ(fadeInCompletes, 0);
}

TEST_F(CutsceneTimeline, TappingAgainBeforeTheCutJumpsBackAndTheCutStillHappensOnce) {
  playFor(2);
  tl->seek("scene2");
  Tweens::advance(0.05);
  // The clock is at 7.95 s here, so this seek goes back by 0.05 s. The cut then needs the full 0.1
  // s again, which is why the next single step must not reach it.
  tl->seek("scene2");
  EXPECT_NEAR(cover->alpha(), kNearlyBlack, 1e-12);
  Tweens::advance(0.05);
  EXPECT_EQ(cuts, 0);
  Tweens::advance(0.05);
  EXPECT_EQ(cuts, 1);
  Tweens::advance(0.5);
  EXPECT_EQ(cuts, 1);
}

TEST_F(CutsceneTimeline, SeekBackPutsBackWhatLaterTweensChanged) {
  // Lands 4 s into the second scene's move, so x is 25, and 1.6 s into the late fade, so its alpha
  // is above 0. Both have something to undo on the way back.
  tl->seek(12);
  EXPECT_NEAR(scene2->x(), 100 - 150 * 4.0 / 8, 1e-9);
  EXPECT_GT(late->alpha(), 0);
  tl->seek("scene2");
  EXPECT_DOUBLE_EQ(scene2->x(), 100);
  EXPECT_FALSE(scene2Tween->hasStarted());
  EXPECT_DOUBLE_EQ(late->alpha(), 0) << "the from-tween shows its start again";
  EXPECT_NEAR(cover->alpha(), kNearlyBlack, 1e-12);
  EXPECT_TRUE(fadeInTween->isFinished());
  // Goes back before the relative pan and the first cover fade have moved anything, so their
  // starting values must return, not those left by a later tween.
  tl->seek("start");
  EXPECT_DOUBLE_EQ(pan->x(), 0);
  EXPECT_DOUBLE_EQ(fadeIn->alpha(), 0);
  EXPECT_DOUBLE_EQ(cover->alpha(), 1);
  EXPECT_FALSE(fadeInTween->hasStarted());

  // Played from the start again, everything fires once.
  playFor(9);
  // The earlier seeks passed these moments without firing, so the counts come only from the 9 s of
  // play: the fade-in over 3 to 5 s, the cue at 5 and the cut at 8.
  EXPECT_EQ(fadeInStarts, 1);
  EXPECT_EQ(fadeInCompletes, 1);
  EXPECT_EQ(cueAt5, 1);
  EXPECT_EQ(cuts, 1);
}

TEST_F(CutsceneTimeline, PlaysToTheEndAndLeavesTheClock) {
  playFor(16.5);
  EXPECT_EQ(cuts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(fadeInCompletes, 1);
  EXPECT_EQ(cueAt5, 1);
  EXPECT_DOUBLE_EQ(scene2->x(), -50);
  EXPECT_FALSE(tl->isActive());
  EXPECT_EQ(Tweens::activeCount(), 0u);

  // A finished timeline can still jump: it goes back on the clock and plays on.
  tl->seek("end");
  // The seek lands at 15.9 s, before the last fade's end. Playing 0.25 s crosses 16 s again, so
  // that completion counts a second time.
  EXPECT_TRUE(tl->isActive());
  playFor(0.25);
  EXPECT_EQ(ends, 2);
}

TEST_F(CutsceneTimeline, KillStopsItsTweensWhereTheyAre) {
  playFor(1);
  // Taken half way through the opening fade, at 0.25. Ten more seconds would cover the cut at 8 s
  // if a tween were still alive.
  const double alpha = cover->alpha();
  tl->kill();
  playFor(10);
  EXPECT_DOUBLE_EQ(cover->alpha(), alpha);
  EXPECT_EQ(cuts, 0);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(CutsceneTimeline, PausedTimelineHoldsStill) {
  playFor(1);
  tl->pause();
  // A paused timeline ignores the clock, so x stays at 10, its value after 1 s, through the next 2
  // s of advances.
  const double x = pan->x();
  playFor(2);
  EXPECT_DOUBLE_EQ(pan->x(), x);
  tl->seek(4);  // a seek keeps it paused
  playFor(1);
  EXPECT_DOUBLE_EQ(tl->time(), 4);
  tl->play();
  playFor(1);
  EXPECT_DOUBLE_EQ(tl->time(), 5);
}

TEST_F(CutsceneTimeline, UnknownLabelAndMisplacedTweenAreProgrammingErrors) {
  EXPECT_THROW(tl->seek("scene9"), std::logic_error);
  EXPECT_THROW(tl->add(fadeInTween, 1), std::logic_error) << "already on a timeline";
  // The box is held in a variable so that the target is alive and the throw can only come from the
  // tween having started.
  auto keep = box();
  auto running = Tween::to(keep, 1, {{Prop::X, 1}});
  Tweens::advance(0.1);
  EXPECT_THROW(tl->add(running, 1), std::logic_error) << "already started";
}

// The splash's cover: a 4 s fade out, taken over at 2.5 s by a 2 s fade back to black.
void addSplashCover(Timeline& tl, const std::shared_ptr<Box>& cover) {
  cover->setAlpha(1);
  tl.add(Tween::to(cover, 4, {{Prop::Alpha, 0}}), 0);
  tl.add(Tween::to(cover, 2, {{Prop::Alpha, 1}}), 2.5);
}

// The expected cover alpha, worked out without a timeline. Up to 2.5 s it follows the first fade;
// after that it runs from the value reached there to 1 over 2 s.
double splashAlphaAt(double t) {
  if (t <= 2.5) return 1 - applyEase(Ease::QuadOut, t / 4);
  // The first fade at 2.5 / 4 = 0.625 of its run: 1 - 0.625 = 0.375, squared by the quadratic
  // ease-out.
  const double from = 0.140625;
  return from + (1 - from) * applyEase(Ease::QuadOut, (t - 2.5) / 2);
}

TEST_F(ClockTest, TakeOverInsideATimelineStartsFromTheValueAtTheExactStartTime) {
  EXPECT_DOUBLE_EQ(splashAlphaAt(2.5), 0.140625);
  auto played = box();
  auto tl = Timeline::create();
  addSplashCover(*tl, played);
  // Frames that never land on 2.5 s.
  while (tl->time() < 3.1) Tweens::advance(1.0 / 60);
  EXPECT_NEAR(played->alpha(), splashAlphaAt(tl->time()), 1e-12);

  // Seeking straight there gives the same picture.
  auto sought = box();
  // Paused, so that only the seek moves it and the comparison does not depend on clock steps.
  auto tl2 = Timeline::create({.paused = true});
  addSplashCover(*tl2, sought);
  tl2->seek(tl->time());
  EXPECT_NEAR(sought->alpha(), played->alpha(), 1e-12);
  // And back before the take-over, the first fade owns the cover again.
  tl2->seek(1);
  EXPECT_NEAR(sought->alpha(), splashAlphaAt(1), 1e-12);
  // Plays over the take-over from 1 s in steps of 0.125, which reach 3 s exactly. Alpha is then
  // 0.140625 + 0.859375 * 0.4375, about 0.5166.
  tl2->play();
  while (tl2->time() < 3.0) Tweens::advance(0.125);
  EXPECT_NEAR(sought->alpha(), splashAlphaAt(3), 1e-12);
}

TEST_F(ClockTest, TimelineTakesOverFromAStandaloneTween) {
  auto node = box();
  Tween::to(node, 10, {{Prop::X, 1000}, {Prop::Y, 1000}}, {.ease = Ease::Linear});
  auto tl = Timeline::create();
  tl->add(Tween::to(node, 1, {{Prop::X, -10}}, {.ease = Ease::Linear}), 1);
  // Three seconds in all. The timeline takes x at 1 s and ends at 2 s, so a standalone tween still
  // writing x would leave 300 there. It keeps y, which is at 300.
  for (int i = 0; i < 12; ++i) Tweens::advance(0.25);
  EXPECT_DOUBLE_EQ(node->x(), -10);
  EXPECT_DOUBLE_EQ(node->y(), 300);
}

TEST_F(ClockTest, TimelineOfAGoneOwnerDropsOutWithoutCallingIt) {
  auto owner = std::make_shared<int>(0);
  // A raw pointer, so the callback does not keep the owner alive. After the reset it dangles, and
  // a call at 0.5 s would write through it.
  int* calls = owner.get();
  auto node = box();
  auto tl = Timeline::create({.owner = owner});
  tl->add(Tween::to(node, 1, {{Prop::X, 10}}), 0);
  tl->addCallback([calls] { ++*calls; }, 0.5);
  Tweens::advance(0.25);
  owner.reset();
  Tweens::advance(1);
  EXPECT_FALSE(tl->isActive());
  EXPECT_LT(node->x(), 10);
}

TEST_F(ClockTest, TimelineTweenWithDeadTargetIsDroppedAndTheRestPlays) {
  auto node = box();
  auto other = box();
  int cues = 0;
  auto tl = Timeline::create();
  tl->add(Tween::to(node, 2, {{Prop::X, 10}}), 0);
  tl->add(Tween::to(other, 2, {{Prop::X, 10}}), 0);
  tl->addCallback([&] { ++cues; }, 1.5);
  Tweens::advance(0.5);
  node.reset();
  Tweens::advance(0.5);
  // These seeks go back and forth over the range of the dropped tween, and pass the cue at 1.5 s
  // in both directions without firing it. Playing from 1 to 3 s then fires it once.
  tl->seek(0.25);
  tl->seek(3);
  tl->seek(1);
  for (int i = 0; i < 8; ++i) Tweens::advance(0.25);
  EXPECT_DOUBLE_EQ(other->x(), 10);
  EXPECT_EQ(cues, 1);
}

TEST_F(ClockTest, CallbackThatKillsEverythingAndSchedulesTheNextScene) {
  auto cover = box();
  auto shaker = box();
  int endScene = 0;
  auto tl = Timeline::create();
  // The shake runs on its own, outside the timeline, and must stop with everything else.
  Tween::to(shaker, 0.05, {{Prop::X, rel(-5)}}, {.ease = Ease::Linear, .repeat = 200, .yoyo = true});
  tl->add(Tween::to(cover, 1, {{Prop::Alpha, 0}},
                    {.onComplete =
                         [&] {
                           // killAll has to come before the delayed call, or it would remove that
                           // call too. It runs while the clock is in the middle of an advance and
                           // also stops the timeline this callback belongs to.
                           Tweens::killAll();
                           Tweens::delayedCall(1, [&] { ++endScene; }, {.owner = owner});
                         }}),
          0);
  tl->add(Tween::to(cover, 1, {{Prop::X, 100}}), 1.5);
  tweentest::ClockTest::run(1.2);
  const double shakeX = shaker->x();
  EXPECT_FALSE(tl->isActive());
  // The fade ends at about 1 s and the delayed call is due 1 s later. The clock is now at 1.7 s,
  // too early for it but past 1.5 s, where the later tween would have begun.
  tweentest::ClockTest::run(0.5);
  EXPECT_EQ(endScene, 0);
  EXPECT_DOUBLE_EQ(shaker->x(), shakeX);
  tweentest::ClockTest::run(0.6);
  EXPECT_EQ(endScene, 1);
  EXPECT_DOUBLE_EQ(cover->x(), 0) << "the timeline's later tween never started";
}

}  // namespace
