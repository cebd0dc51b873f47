// Building armatures, their display tree, keyframe sampling, completion, fades, slots.
#include "Fixture.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/RenderList.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;
using skeletontest::makeFactory;

namespace {

constexpr double EPS = 1e-9;

const BoneTransform& bone(const Armature& a, const char* name) {
  return a.animation().bonePose()[a.data().boneIndex(name)];
}

// Plays `name` from its start and advances it to `t` seconds.
void playTo(Armature& a, const char* name, double t) {
  ASSERT_TRUE(a.animation().gotoAndPlay(name));
  a.advanceTime(t);
}

}  // namespace

TEST(ArmatureFactory, BuildsArmaturesByNameAndNoneForUnknownNames) {
  auto factory = makeFactory();
  auto stick = factory->buildArmature("stick");
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(stick->name(), "stick");
  EXPECT_NE(factory->buildArmature("dot"), nullptr);
  EXPECT_EQ(factory->buildArmature("Stick"), nullptr);
  EXPECT_EQ(factory->buildArmature(""), nullptr);
  // Each build is a figure of its own.
  EXPECT_NE(factory->buildArmature("stick")->display(), stick->display());
  EXPECT_EQ(factory->armatureNames(), (std::vector<std::string>{"stick", "dot", "weave"}));
}

TEST(Armature, DisplayNestsBonesWithExactTransforms) {
  auto stick = makeFactory()->buildArmature("stick");
  const auto& root = stick->display();
  // Drawn hand first, then body: both hang from the root bone, so they share its container.
  ASSERT_EQ(root->numChildren(), 1);
  auto rootBone = root->getChildAt(0);
  EXPECT_EQ(rootBone->name(), "root");
  ASSERT_EQ(rootBone->numChildren(), 2);
  auto arm = rootBone->getChildAt(0);
  EXPECT_EQ(arm->name(), "arm");
  EXPECT_EQ(rootBone->getChildAt(1)->name(), "bodyPic");
  auto hand = arm->getChildAt(0);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->name(), "hand");
  auto handPic = std::dynamic_pointer_cast<Bitmap>(hand->getChildAt(0));
  ASSERT_NE(handPic, nullptr);
  EXPECT_EQ(handPic->name(), "handPic");

  // The hand region: 8 × 6 sheet units at (32, 8), two texture pixels per unit, shown at
  // sheet units / scale 2.
  const auto& data = handPic->bitmapData();
  EXPECT_DOUBLE_EQ(data->region.x, 64);
  EXPECT_DOUBLE_EQ(data->region.y, 16);
  EXPECT_DOUBLE_EQ(data->region.width, 16);
  EXPECT_DOUBLE_EQ(data->region.height, 12);
  EXPECT_DOUBLE_EQ(data->width, 4);
  EXPECT_DOUBLE_EQ(data->height, 3);

  // Setup pose: the pivot (2, 3) of the hand's picture sits on the hand bone at
  // root (100, 50) + arm (10, 0) + arm scale 2 × hand (20, 0).
  Point pivot = handPic->localToGlobal({2, 3});
  EXPECT_NEAR(pivot.x, 150, EPS);
  EXPECT_NEAR(pivot.y, 50, EPS);

  // Turning the arm by 45 degrees (clockwise) swings the hand, still scaled along the arm.
  playTo(*stick, "swing", 0.25);
  const double r = 45 * std::numbers::pi / 180;
  pivot = handPic->localToGlobal({2, 3});
  EXPECT_NEAR(pivot.x, 110 + 40 * std::cos(r), 1e-6);
  EXPECT_NEAR(pivot.y, 50 + 40 * std::sin(r), 1e-6);
  EXPECT_NEAR(arm->rotation(), 45, EPS);
}

TEST(Armature, DrawOrderMayCrossTheBoneTree) {
  auto weave = makeFactory()->buildArmature("weave");
  // The left x of each picture drawn, in drawing order.
  auto drawnLefts = [&] {
    RenderList list;
    weave->display()->collect(list, Matrix{}, ColorMod{});
    std::vector<double> xs;
    for (size_t v = 0; v < list.vertices().size(); v += 4) xs.push_back(list.vertices()[v].x);
    return xs;
  };
  // a on the left bone, b on the right one, then c on the left bone again.
  EXPECT_EQ(drawnLefts(), (std::vector<double>{-10, 10, -11}));
  // Both containers of the left bone follow its animation.
  playTo(*weave, "wave", 0.5);
  EXPECT_EQ(drawnLefts(), (std::vector<double>{-5, 10, -6}));
}

TEST(Animation, SamplesKeysAtAndBetweenKeyTimesWithTheirEases) {
  struct Case {
    double time;
    double rotation;
  };
  // 0 → 90 linear over 0..0.5, then 90 → 0 with quadratic ease-out over 0.5..1, looping.
  const Case cases[] = {
      {0, 0},     {0.25, 45}, {0.5, 90}, {0.75, 90 - 90 * 0.75}, {0.875, 90 - 90 * (1 - 0.25 * 0.25)},
      {1.0, 0},  // one full play: back at the start
      {1.25, 45},
  };
  auto stick = makeFactory()->buildArmature("stick");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    playTo(*stick, "swing", c.time);
    EXPECT_NEAR(bone(*stick, "arm").rotation, c.rotation, 1e-9);
    // Channels without keys keep the setup values.
    EXPECT_DOUBLE_EQ(bone(*stick, "arm").scaleX, 2);
    EXPECT_DOUBLE_EQ(bone(*stick, "arm").x, 10);
  }

  // Offsets add to the setup position and scales multiply it: root x 100 + 0..40, scaleY 1..3.
  playTo(*stick, "slide", 0.25);
  EXPECT_NEAR(bone(*stick, "root").x, 120, EPS);
  EXPECT_NEAR(bone(*stick, "root").scaleY, 2, EPS);
  EXPECT_NEAR(bone(*stick, "root").y, 50, EPS);
}

TEST(Animation, SmallStepsReachTheSamePoseAsOneLargeStep) {
  auto a = makeFactory()->buildArmature("stick");
  auto b = makeFactory()->buildArmature("stick");
  a->animation().gotoAndPlay("swing");
  b->animation().gotoAndPlay("swing");
  for (int i = 0; i < 50; ++i) a->advanceTime(0.016);
  b->advanceTime(0.8);
  EXPECT_NEAR(bone(*a, "arm").rotation, bone(*b, "arm").rotation, 1e-9);
}

TEST(Animation, NonLoopingAnimationCompletesAndHoldsItsLastPose) {
  auto stick = makeFactory()->buildArmature("stick");
  auto& anim = stick->animation();
  EXPECT_FALSE(anim.isComplete());
  EXPECT_EQ(anim.currentAnimationName(), "");

  ASSERT_TRUE(anim.gotoAndPlay("slide", 0));
  EXPECT_EQ(anim.currentAnimationName(), "slide");
  stick->advanceTime(0.49);
  EXPECT_FALSE(anim.isComplete());
  stick->advanceTime(0.01);
  EXPECT_TRUE(anim.isComplete());
  stick->advanceTime(5);
  EXPECT_TRUE(anim.isComplete());
  EXPECT_NEAR(bone(*stick, "root").x, 140, EPS);
  EXPECT_DOUBLE_EQ(anim.currentTime(), 0.5);

  // Starting it again restarts it.
  ASSERT_TRUE(anim.gotoAndPlay("slide", 0));
  EXPECT_FALSE(anim.isComplete());
  EXPECT_NEAR(bone(*stick, "root").x, 100, EPS);

  // A looping animation never completes.
  ASSERT_TRUE(anim.gotoAndPlay("swing"));
  for (int i = 0; i < 1000; ++i) stick->advanceTime(0.016);
  EXPECT_FALSE(anim.isComplete());
  EXPECT_LT(anim.currentTime(), 1.0);
}

TEST(Animation, CallerSettingsOverrideTheAnimationsOwn) {
  auto stick = makeFactory()->buildArmature("stick");
  auto& anim = stick->animation();

  // Twice through the looping "swing": complete after 2 s, not before.
  ASSERT_TRUE(anim.gotoAndPlay("swing", -1, -1, 2));
  stick->advanceTime(1.9);
  EXPECT_FALSE(anim.isComplete());
  EXPECT_NEAR(bone(*stick, "arm").rotation, 90 - 90 * (1 - 0.2 * 0.2), 1e-9);
  stick->advanceTime(0.1);
  EXPECT_TRUE(anim.isComplete());
  EXPECT_NEAR(bone(*stick, "arm").rotation, 0, EPS);

  // "slide" stretched to 1 s, looping: half way at 0.5 s, and round again at 1.25 s.
  ASSERT_TRUE(anim.gotoAndPlay("slide", 0, 1.0, 0));
  stick->advanceTime(0.5);
  EXPECT_NEAR(bone(*stick, "root").x, 120, EPS);
  stick->advanceTime(0.75);
  EXPECT_NEAR(bone(*stick, "root").x, 110, EPS);
  EXPECT_FALSE(anim.isComplete());

  // A duration of 0 shows the last pose at once.
  ASSERT_TRUE(anim.gotoAndPlay("slide", 0, 0));
  EXPECT_TRUE(anim.isComplete());
  EXPECT_NEAR(bone(*stick, "root").x, 140, EPS);

  // Unknown names change nothing.
  EXPECT_FALSE(anim.gotoAndPlay("slid"));
  EXPECT_EQ(anim.currentAnimationName(), "slide");
}

TEST(Animation, FadeInBlendsFromThePoseShownToTheNewAnimation) {
  auto stick = makeFactory()->buildArmature("stick");
  auto& anim = stick->animation();
  ASSERT_TRUE(anim.gotoAndPlay("swing"));
  stick->advanceTime(0.25);  // arm at 45 degrees, root at setup (100, 50), scale 1
  ASSERT_NEAR(bone(*stick, "arm").rotation, 45, EPS);

  // "slide" has no arm keys: its own arm pose is the setup (0 degrees). Its own fade is 0.2 s.
  ASSERT_TRUE(anim.gotoAndPlay("slide"));
  EXPECT_TRUE(anim.isFading());
  EXPECT_NEAR(bone(*stick, "arm").rotation, 45, EPS);  // nothing jumps when the fade starts

  stick->advanceTime(0.1);  // half the fade; slide itself at 0.1 s: root x 108, scaleY 1.4
  EXPECT_NEAR(bone(*stick, "arm").rotation, 22.5, EPS);
  EXPECT_NEAR(bone(*stick, "root").x, 100 + (108 - 100) * 0.5, EPS);
  EXPECT_NEAR(bone(*stick, "root").scaleY, 1 + (1.4 - 1) * 0.5, EPS);
  EXPECT_TRUE(anim.isFading());

  stick->advanceTime(0.1);  // fade over: slide's own pose at 0.2 s
  EXPECT_FALSE(anim.isFading());
  EXPECT_NEAR(bone(*stick, "arm").rotation, 0, EPS);
  EXPECT_NEAR(bone(*stick, "root").x, 116, EPS);

  // The display shows the blended pose too.
  ASSERT_TRUE(anim.gotoAndPlay("swing", 0.4));
  stick->advanceTime(0.2);  // half of 0.4; swing at 0.2 s: arm 36 degrees; from: slide at 0.2
  auto armNode = stick->display()->getChildAt(0)->getChildAt(0);
  EXPECT_NEAR(armNode->rotation(), 18, 1e-9);
  EXPECT_NEAR(stick->display()->getChildAt(0)->x(), 116 + (100 - 116) * 0.5, 1e-9);
}

TEST(Animation, SlotKeysSetAlphaAndVisibility) {
  auto stick = makeFactory()->buildArmature("stick");
  auto bodyTop = stick->display()->getChildAt(0)->getChildByName("bodyPic");
  ASSERT_NE(bodyTop, nullptr);
  EXPECT_DOUBLE_EQ(bodyTop->alpha(), 0.8);  // setup alpha
  EXPECT_TRUE(bodyTop->visible());

  struct Case {
    double time;
    double alpha;
    bool visible;
  };
  const Case cases[] = {
      {0, 1, true}, {0.25, 0.5, true}, {0.55, 0, true}, {0.75, 0, false}, {0.999, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    playTo(*stick, "blink", c.time);
    EXPECT_NEAR(bodyTop->alpha(), c.alpha, 1e-9);
    EXPECT_EQ(bodyTop->visible(), c.visible);
  }

  // Fading from a hidden slot to a shown one passes through its alpha while it is shown.
  playTo(*stick, "blink", 0.75);                              // hidden
  ASSERT_TRUE(stick->animation().gotoAndPlay("swing", 0.5));  // swing leaves bodyPic at setup (0.8, shown)
  stick->advanceTime(0.25);
  EXPECT_TRUE(bodyTop->visible());
  EXPECT_NEAR(bodyTop->alpha(), 0.4, 1e-9);
  stick->advanceTime(0.25);
  EXPECT_NEAR(bodyTop->alpha(), 0.8, 1e-9);
}

TEST(Armature, TimeScaleSlowsItsAnimationAndItsFade) {
  auto stick = makeFactory()->buildArmature("stick");
  auto& anim = stick->animation();
  anim.setTimeScale(0.5);
  ASSERT_TRUE(anim.gotoAndPlay("slide"));  // fade 0.2 s of animation time
  stick->advanceTime(0.2);
  EXPECT_TRUE(anim.isFading());
  EXPECT_DOUBLE_EQ(anim.currentTime(), 0.1);
  stick->advanceTime(0.2);
  EXPECT_FALSE(anim.isFading());
  anim.setTimeScale(0);
  stick->advanceTime(1);
  EXPECT_DOUBLE_EQ(anim.currentTime(), 0.2);
  anim.setTimeScale(-3);  // counts as 0: never runs backwards
  stick->advanceTime(1);
  EXPECT_DOUBLE_EQ(anim.currentTime(), 0.2);
}

TEST(ArmatureFactory, OnePictureFigureShowsThePictureFromItsTopLeftCorner) {
  // The recipe for a figure that shows one whole picture of w × h units: one bone at the
  // picture's centre, its slot's pivot at the same point.
  const double w = 300, h = 200;
  std::string skeleton = R"({"format": "wickfen-skeleton", "version": 1, "name": "picture",
    "armatures": [{"name": "texture",
      "bones": [{"name": "layer", "x": 150, "y": 100}],
      "slots": [{"name": "layer", "bone": "layer", "region": "texture.jpg", "pivotX": 150, "pivotY": 100}]}]})";
  std::string atlas =
      R"({"format": "wickfen-atlas", "version": 1, "name": "picture", "width": 300, "height": 200,
    "regions": [{"name": "texture.jpg", "x": 0, "y": 0, "width": 300, "height": 200}]})";
  auto image = BitmapData::whole(std::make_shared<Texture>(600, 400), 2);
  auto factory = ArmatureFactory::fromText(image, atlas, "picture atlas", skeleton, "picture skeleton");
  auto a = factory->buildArmature("texture");
  ASSERT_NE(a, nullptr);
  Rect b = a->display()->getBounds(a->display().get());
  EXPECT_DOUBLE_EQ(b.x, 0);
  EXPECT_DOUBLE_EQ(b.y, 0);
  EXPECT_DOUBLE_EQ(b.width, w);
  EXPECT_DOUBLE_EQ(b.height, h);
  EXPECT_FALSE(a->animation().gotoAndPlay("anything"));
}

TEST(ArmatureFactory, DisposedFactoryBuildsNothingButEarlierArmaturesStillAnimate) {
  auto factory = makeFactory();
  auto stick = factory->buildArmature("stick");
  factory->dispose();
  EXPECT_TRUE(factory->disposed());
  EXPECT_EQ(factory->buildArmature("stick"), nullptr);
  EXPECT_FALSE(factory->hasArmature("stick"));
  factory.reset();
  playTo(*stick, "swing", 0.25);
  EXPECT_NEAR(bone(*stick, "arm").rotation, 45, EPS);
}

// Figures posed only when drawn: advancing moves their animations exactly as ever (time, fade,
// completion) but leaves their display as it was; a drawing then shows the pose that posing in
// every step would have shown, and a figure started on a new animation is posed at once.
TEST(Armature, PosedOnlyWhenDrawnItKeepsItsClockAndADrawingShowsThePoseOfNow) {
  HeadlessBackend hb(400, 240);
  auto posed = makeFactory()->buildArmature("stick");  // posed as it advances
  auto lazy = makeFactory()->buildArmature("stick");   // posed only when drawn
  hb.stage().addChild(lazy->display());
  auto arm = [](const Armature& a) { return a.display()->getChildAt(0)->getChildAt(0)->rotation(); };
  auto root = [](const Armature& a) { return a.display()->getChildAt(0)->x(); };
  auto advance = [&](double t) {
    posed->advanceTime(t);
    Armature::setPosedOnlyWhenDrawn(true);
    lazy->advanceTime(t);
    Armature::setPosedOnlyWhenDrawn(false);
    EXPECT_EQ(lazy->animation().currentTime(), posed->animation().currentTime());
    EXPECT_EQ(lazy->animation().isFading(), posed->animation().isFading());
    EXPECT_EQ(lazy->animation().isComplete(), posed->animation().isComplete());
  };
  for (Armature* a : {posed.get(), lazy.get()}) ASSERT_TRUE(a->animation().gotoAndPlay("swing"));
  const double started = arm(*lazy);
  advance(0.25);
  EXPECT_NEAR(arm(*posed), 45, EPS);
  EXPECT_EQ(arm(*lazy), started) << "not drawn: not posed";
  hb.draw();
  EXPECT_EQ(arm(*lazy), arm(*posed));

  // A fade starts from the pose of now, drawn or not, and ends in the animation's own pose.
  advance(0.25);
  for (Armature* a : {posed.get(), lazy.get()}) ASSERT_TRUE(a->animation().gotoAndPlay("slide"));
  advance(0.1);
  hb.draw();
  EXPECT_EQ(arm(*lazy), arm(*posed));
  EXPECT_EQ(root(*lazy), root(*posed));
  advance(0.6);
  EXPECT_TRUE(lazy->animation().isComplete());
  hb.draw();
  EXPECT_EQ(root(*lazy), root(*posed));
}
