// The world clock: time scales, membership, disposal, and advancing without allocating.
#include "Fixture.h"
#include "platform/display/DisplayObject.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/WorldClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

using namespace platform;
using skeletontest::makeFactory;

// The clock moves an armature by step × clock scale × animation scale, and membership works like a
// set: adding twice or removing twice changes nothing further. The expected times are running sums
// over the whole test, so each step depends on the ones before it.
TEST(WorldClock, AdvancesItsArmaturesByTimeTimesBothTimeScales) {
  auto factory = makeFactory();
  auto a = factory->buildArmature("stick");
  auto b = factory->buildArmature("stick");
  auto off = factory->buildArmature("stick");
  // No fade, and "slide" stretched from its own 0.5 s to 10 s, so no armature reaches the end here
  // and currentTime() reads as the plain sum of the steps.
  for (auto* arm : {a.get(), b.get(), off.get()}) arm->animation().gotoAndPlay("slide", 0, 10);
  b->animation().setTimeScale(0.5);

  WorldClock clock;
  clock.add(*a);
  clock.add(*b);
  clock.add(*a);  // already there
  EXPECT_EQ(clock.count(), 2);
  EXPECT_TRUE(clock.contains(*a));
  EXPECT_FALSE(clock.contains(*off));

  // Had the repeated add made a second entry, a would stand at 0.8 after this step.
  clock.advanceTime(0.4);
  EXPECT_DOUBLE_EQ(a->animation().currentTime(), 0.4);
  EXPECT_DOUBLE_EQ(b->animation().currentTime(), 0.2);
  EXPECT_DOUBLE_EQ(off->animation().currentTime(), 0);

  clock.setTimeScale(0.01);  // the game's unfocused slow-down
  clock.advanceTime(1);
  // a: 0.4 + 1 × 0.01 = 0.41. b: 0.2 + 1 × 0.01 × 0.5 = 0.205.
  EXPECT_NEAR(a->animation().currentTime(), 0.41, 1e-12);
  EXPECT_NEAR(b->animation().currentTime(), 0.205, 1e-12);

  clock.setTimeScale(0);
  clock.advanceTime(1);
  EXPECT_NEAR(a->animation().currentTime(), 0.41, 1e-12);

  // Back at full speed, a would jump by a whole second if it were still a member; b goes from
  // 0.205 to 0.705.
  clock.setTimeScale(1);
  clock.remove(*a);
  clock.remove(*a);  // no longer there
  EXPECT_EQ(clock.count(), 1);
  EXPECT_EQ(a->clock(), nullptr);
  clock.advanceTime(1);
  EXPECT_NEAR(a->animation().currentTime(), 0.41, 1e-12);
  EXPECT_NEAR(b->animation().currentTime(), 0.705, 1e-12);
}

TEST(WorldClock, AnArmatureIsOnOneClockAtATime) {
  auto a = makeFactory()->buildArmature("stick");
  a->animation().gotoAndPlay("slide", 0, 10);
  WorldClock first, second;
  first.add(*a);
  // No remove from the first clock is needed: adding to the second takes the armature over. If it
  // stayed on both, the two steps below would add up to 1.5 instead of 0.5.
  second.add(*a);
  EXPECT_EQ(first.count(), 0);
  EXPECT_EQ(a->clock(), &second);
  first.advanceTime(1);
  second.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(a->animation().currentTime(), 0.5);
}

TEST(Armature, DisposalLeavesTheClockAndDetachesTheDisplay) {
  auto a = makeFactory()->buildArmature("stick");
  auto parent = std::make_shared<DisplayObject>();
  parent->addChild(a->display());
  // Held weakly, so that the test itself does not keep the display alive and the expiry below
  // shows that both the armature and the parent let go of it.
  std::weak_ptr<DisplayObject> display = a->display();
  WorldClock clock;
  clock.add(*a);

  a->dispose();
  EXPECT_TRUE(a->disposed());
  EXPECT_EQ(clock.count(), 0);
  EXPECT_EQ(a->clock(), nullptr);
  EXPECT_EQ(parent->numChildren(), 0);
  EXPECT_EQ(a->display(), nullptr);
  EXPECT_TRUE(display.expired());  // nothing else held it
  // A disposed armature still accepts calls but does nothing with them: play reports false, a
  // clock does not take it, and advancing or disposing again has no effect.
  EXPECT_FALSE(a->animation().gotoAndPlay("swing"));
  clock.add(*a);
  EXPECT_EQ(clock.count(), 0);
  a->advanceTime(1);
  a->dispose();  // again: nothing
}

TEST(WorldClock, DestroyedArmaturesLeaveAndADestroyedClockLetsGo) {
  auto factory = makeFactory();
  WorldClock clock;
  {
    auto gone = factory->buildArmature("stick");
    // The clock does not own its members, so the armature dies at the end of this block and has to
    // take itself off the clock.
    clock.add(*gone);
    EXPECT_EQ(clock.count(), 1);
  }
  EXPECT_EQ(clock.count(), 0);
  clock.advanceTime(1);  // would touch freed memory if the armature had stayed

  auto kept = factory->buildArmature("stick");
  {
    // The other order of destruction: the clock goes first and must clear the armature's pointer
    // back to it.
    WorldClock shortLived;
    shortLived.add(*kept);
  }
  EXPECT_EQ(kept->clock(), nullptr);
  kept->dispose();  // must not reach the dead clock
}

// Counting allocations needs the sanitizer runtime's hooks, present in the sanitized test
// build (`make test`).
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
// The hook sees the allocations of the whole process, so this flag limits the count to the steps
// being measured. Both values are atomic because any thread may allocate.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// Runs inside the allocator, so it must not allocate; it touches nothing but the two atomics.
void onMalloc(const volatile void*, size_t) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
void onFree(const volatile void*) {}
}  // namespace
#endif

TEST(WorldClock, AdvancingTwoHundredArmaturesAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  // Static, so that repeating the test in one process does not install the hooks again. The
  // installer returns 0 on failure.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
  ASSERT_TRUE(installed);
  auto factory = makeFactory();
  std::vector<std::shared_ptr<Armature>> armatures;
  WorldClock clock;
  const char* names[] = {"swing", "slide", "blink"};
  for (int i = 0; i < 200; ++i) {
    armatures.push_back(factory->buildArmature("stick"));
    // A fade of 0.1 s, the animation's own duration (-1) and endless play (0), so that the counted
    // steps cover blending as well as plain looping and no animation finishes.
    armatures.back()->animation().gotoAndPlay(names[i % 3], 0.1, -1, 0);
    clock.add(*armatures.back());
  }
  // One step outside the count, for whatever is set up only on a first advance.
  clock.advanceTime(0.016);
  allocations = 0;
  counting = true;
  for (int step = 0; step < 120; ++step) clock.advanceTime(0.016);
  // A restart with a fade copies the pose into buffers of the same size.
  armatures[0]->animation().gotoAndPlay("swing", 0.2);
  // 30 × 0.016 = 0.48 s, which runs past the end of the 0.2 s fade.
  for (int step = 0; step < 30; ++step) clock.advanceTime(0.016);
  // Stopped before the checks, since the test framework may allocate too.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // And the armatures did move.
  EXPECT_GT(armatures[1]->animation().currentTime(), 0);
#else
  GTEST_SKIP() << "allocation counting needs the sanitized build";
#endif
}
