// The armature object, the factory cache and the one-picture figure, on the headless backend.
#include "CatalogueSupport.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "engine/armature/QBArmature.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/skeleton/FigureError.h"
#include "platform/skeleton/WorldClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace cataloguetest;

namespace {

// A state whose steps a test watches.
class ProbeState : public QBState {
 public:
  // Both hooks may be left empty. onCreate must be set before the root creates the state;
  // afterStep runs after the base update and the count, so it sees steps at 1 on its first call.
  std::function<void(ProbeState&)> onCreate;
  std::function<void(ProbeState&)> afterStep;
  int steps = 0;
  void create() override {
    if (onCreate) onCreate(*this);
  }
  void update() override {
    QBState::update();
    ++steps;
    if (afterStep) afterStep(*this);
  }
};

// Tests either drive an armature by hand with advanceTime(), or hand a ProbeState to startGame()
// and call frame() until its step count reaches the moment they want to look at.
class ArmatureTest : public CatalogueTest {
 protected:
  // Each call writes the figure's files again and leaves their paths in `paths`, which later cache
  // lookups for the same triple rely on.
  std::shared_ptr<platform::ArmatureFactory> figure() {
    paths = writeFigure(dir);
    return QBGlobals::getArmatureFactory(paths.atlas, paths.textureData, paths.skeleton);
  }

  // A root on the stage whose first state is `state`; frames of 16 ms give one step each.
  void startGame(std::shared_ptr<ProbeState> state) {
    // The lambda hands out the state it captured, so the test and the game share one object and
    // the test can read its steps while frames run.
    game = std::make_shared<QBGame>(
        800, 480, [state] { return state; }, 60, 60);
    backend->stage().addChild(game);
  }

  // The arm bone's pose as last shown.
  static const platform::BoneTransform& arm(const QBArmature& a) {
    // Poses are ordered as the bones are in the armature's data, so the name is turned into an
    // index first.
    return a.armature->animation().bonePose()[a.armature->data().boneIndex("arm")];
  }

  void TearDown() override {
    // The stage holds a reference too, so the root is taken off it before the fixture lets go, all
    // ahead of the base teardown. Tests without a game leave the pointer null.
    if (game) game->removeFromParent();
    game = nullptr;
    CatalogueTest::TearDown();
  }

  TempDir dir;
  FigurePaths paths;
  std::shared_ptr<QBGame> game;
};

TEST_F(ArmatureTest, ShowsItsArmatureEnlargedByTheMultiplierAndOnTheSharedClock) {
  // The multiplier is shared by all objects and has to be set before construction. It lands on the
  // display child alone: the child is scaled 2.5 while the object itself stays at 1.
  QBBasic::SCALE_MULTIPLIER = 2.5;
  auto a = std::make_shared<QBArmature>(figure()->buildArmature("stick"), 30, 40);
  ASSERT_NE(a->armatureDisplay, nullptr);
  EXPECT_EQ(a->armatureDisplay->parent(), a.get());
  EXPECT_DOUBLE_EQ(a->armatureDisplay->scaleX(), 2.5);
  EXPECT_DOUBLE_EQ(a->armatureDisplay->scaleY(), 2.5);
  EXPECT_DOUBLE_EQ(a->scaleX(), 1);
  EXPECT_EQ(a->x(), 30);
  EXPECT_EQ(a->y(), 40);
  EXPECT_EQ(a->facing(), QBObject::FACING_RIGHT);
  EXPECT_TRUE(platform::WorldClock::shared().contains(*a->armature));

  // destroy() clears the object's own pointer, so a second reference is kept to see that the
  // armature left the clock and was disposed.
  auto armature = a->armature;
  a->destroy();
  EXPECT_FALSE(platform::WorldClock::shared().contains(*armature));
  EXPECT_TRUE(armature->disposed());
  EXPECT_EQ(a->armature, nullptr);
  EXPECT_EQ(a->numChildren(), 0);
}

TEST_F(ArmatureTest, WithoutAnArmatureShowsAndPlaysNothing) {
  // A null armature is allowed: no display child is added, facing() answers 999 instead of
  // FACING_RIGHT, and playAnimation() leaves the ID empty.
  QBArmature a(nullptr, 5, 6);
  EXPECT_EQ(a.numChildren(), 0);
  EXPECT_EQ(a.facing(), 999u);
  a.playAnimation("spin");
  EXPECT_EQ(a.currentAnimationID(), "");
  EXPECT_FALSE(a.animationCompleted());
  a.destroy();
}

TEST_F(ArmatureTest, FacingFlipsOnlyTheDisplayAndTwiceLeftFlipsOnce) {
  QBBasic::SCALE_MULTIPLIER = 2;
  QBArmature a(figure()->buildArmature("stick"));
  a.setFacing(QBObject::FACING_LEFT);
  EXPECT_DOUBLE_EQ(a.armatureDisplay->scaleX(), -2);
  // Setting the side already faced must change nothing; negating on every call would bring the
  // scale back to 2 here.
  a.setFacing(QBObject::FACING_LEFT);
  EXPECT_DOUBLE_EQ(a.armatureDisplay->scaleX(), -2);
  EXPECT_DOUBLE_EQ(a.scaleX(), 1);
  a.setFacing(QBObject::FACING_RIGHT);
  EXPECT_DOUBLE_EQ(a.armatureDisplay->scaleX(), 2);
  a.setFacing(QBObject::FACING_RIGHT);
  EXPECT_DOUBLE_EQ(a.armatureDisplay->scaleX(), 2);
  EXPECT_DOUBLE_EQ(a.armatureDisplay->scaleY(), 2);
  a.destroy();
}

// The root's steps advance the shared clock: a one-shot animation completes after its
// length, a looping one never does.
TEST_F(ArmatureTest, GameStepsPlayAnimationsToCompletionUnlessTheyLoop) {
  auto state = std::make_shared<ProbeState>();
  std::shared_ptr<QBArmature> once, loop;
  // The figure is fetched inside create() because building a root empties the factory cache, which
  // would dispose a factory fetched before startGame().
  state->onCreate = [&](ProbeState& s) {
    auto f = figure();
    once = s.add(std::make_shared<QBArmature>(f->buildArmature("stick")));
    loop = s.add(std::make_shared<QBArmature>(f->buildArmature("stick")));
    s.addChild(once);
    s.addChild(loop);
    once->playAnimation("once");
    loop->playAnimation("spin");
  };
  startGame(state);
  while (state->steps < 31) frame();  // 0.496 s of steps
  ASSERT_TRUE(once && loop);
  EXPECT_TRUE(once->isPlaying("once"));
  EXPECT_FALSE(once->animationCompleted());
  EXPECT_GT(arm(*once).y, 45);
  while (state->steps < 33) frame();
  // 33 steps make 0.528 s. The animation still ran at 0.496 s, so its end lies between the two
  // checks, and the arm then rests on its last pose, y 50.
  EXPECT_TRUE(once->animationCompleted());
  EXPECT_DOUBLE_EQ(arm(*once).y, 50);
  while (state->steps < 200) frame();
  EXPECT_TRUE(loop->isPlaying("spin"));
  EXPECT_FALSE(loop->animationCompleted());
  EXPECT_EQ(loop->currentAnimationID(), "spin");
}

// Fading in over 0.2 s, the pose moves from the old animation's to the new one's.
TEST_F(ArmatureTest, FadeInBlendsTheOldPoseIntoTheNewAnimation) {
  auto state = std::make_shared<ProbeState>();
  std::shared_ptr<QBArmature> a;
  std::vector<double> xs;
  state->onCreate = [&](ProbeState& s) {
    a = s.add(std::make_shared<QBArmature>(figure()->buildArmature("stick")));
    a->playAnimation("once");  // arm at x 0
    // No step runs between the two calls, so the fade starts from the first pose of "once", with
    // the arm at x 0.
    a->playAnimation("right", 0.2);
  };
  // One sample is taken per step, so xs[i] holds the arm's x after i + 1 steps.
  state->afterStep = [&](ProbeState&) { xs.push_back(arm(*a).x); };
  startGame(state);
  while (state->steps < 20) frame();
  ASSERT_GE(xs.size(), 20u);
  // 100 x elapsed / 0.2 while the fade runs, then the new pose alone.
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(xs[i], 100 * 0.016 * (i + 1) / 0.2, 1e-6) << "step " << i + 1;
  // Step 1 gives 8 and step 12, at 0.192 s, gives 96. Step 13 is at 0.208 s, past the fade, so
  // xs[12] is already the full 100.
  EXPECT_NEAR(xs[12], 100, 1e-9);
  EXPECT_NEAR(xs[19], 100, 1e-9);
  EXPECT_FALSE(a->armature->animation().isFading());
}

TEST_F(ArmatureTest, PlayAnimationPassesDurationAndPlayCountOn) {
  QBArmature a(figure()->buildArmature("stick"));
  a.playAnimation("spin", 0, 2, 1);  // a looping animation stretched to 2 s, played once
  // No root is running, so the armature is advanced by hand. 1.9 s of a 2 s turn is 342 degrees;
  // the next 0.2 s passes the end.
  a.armature->advanceTime(1.9);
  EXPECT_FALSE(a.animationCompleted());
  EXPECT_NEAR(arm(a).rotation, 360 * 1.9 / 2, 1e-6);
  a.armature->advanceTime(0.2);
  EXPECT_TRUE(a.animationCompleted());
  // An unknown name leaves the ID of the last animation in place.
  a.playAnimation("no such animation");
  EXPECT_EQ(a.currentAnimationID(), "spin");
  a.destroy();
}

TEST_F(ArmatureTest, TheCacheGivesOneFactoryPerTripleWhateverTheScale) {
  auto first = figure();
  // The scale is no part of the cache key. The factory made first, at scale 1, comes back
  // unchanged although 0.4 is asked for.
  auto again = QBGlobals::getArmatureFactory(paths.atlas, paths.textureData, paths.skeleton, 0.4);
  EXPECT_EQ(again, first);
  EXPECT_DOUBLE_EQ(again->textureAtlas()->scale(), 1);

  // Another triple over the same files in another order is another factory.
  TempDir other;
  // The figure is written to a second directory; its paths differ, so it gets its own factory, at
  // its own scale of 0.5.
  auto copy = writeFigure(other);
  auto second = QBGlobals::getArmatureFactory(copy.atlas, copy.textureData, copy.skeleton, 0.5);
  EXPECT_NE(second, first);
  EXPECT_DOUBLE_EQ(second->textureAtlas()->scale(), 0.5);

  // Removal disposes the factory at once, even though the test still holds a reference, and
  // touches no other triple.
  QBGlobals::removeAnItemFromCache(paths.atlas, paths.textureData, paths.skeleton);
  EXPECT_TRUE(first->disposed());
  EXPECT_FALSE(second->disposed());
  auto rebuilt = QBGlobals::getArmatureFactory(paths.atlas, paths.textureData, paths.skeleton);
  // The old factory is still held, so its address cannot be reused and unequal pointers really
  // mean a new object.
  EXPECT_NE(rebuilt, first);
  EXPECT_FALSE(rebuilt->disposed());

  QBGlobals::resetFactoryCache();
  EXPECT_TRUE(rebuilt->disposed());
  EXPECT_TRUE(second->disposed());
  EXPECT_NE(QBGlobals::getArmatureFactory(copy.atlas, copy.textureData, copy.skeleton), second);
}

TEST_F(ArmatureTest, BuildingARootEmptiesTheCache) {
  auto f = figure();
  // The root is neither given a state nor put on the stage: its construction alone empties the
  // cache, so a factory fetched earlier must not be used afterwards.
  auto root = std::make_shared<QBGame>(800, 480, nullptr);
  EXPECT_TRUE(f->disposed());
  EXPECT_NE(QBGlobals::getArmatureFactory(paths.atlas, paths.textureData, paths.skeleton), f);
}

TEST_F(ArmatureTest, AMalformedFigureFileIsRejectedNamingItAndNothingIsCached) {
  paths = writeFigure(dir);
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    const char* element;
  };
  // Each case breaks one file. The bone names a parent that is not in the list; the region starts
  // at 5 and is 20 wide, so it ends at 25 on a sheet 10 wide.
  const Case cases[] = {
      {"syntax", paths.skeleton, "{\"format\": \"wickfen-skeleton\", ", "document"},
      {"unknown parent", paths.skeleton,
       R"({"format": "wickfen-skeleton", "version": 1, "name": "x", "armatures": [{"name": "a",
           "bones": [{"name": "b", "parent": "nope"}], "slots": []}]})",
       "parent"},
      {"region outside the sheet", paths.textureData,
       R"({"format": "wickfen-atlas", "version": 1, "name": "x", "width": 10, "height": 10,
           "regions": [{"name": "body", "x": 5, "y": 5, "width": 20, "height": 20}]})",
       "regions[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir broken;
    FigurePaths p = writeFigure(broken);
    // The cases name files by the fixture's paths, so the path only tells which file to replace in
    // this round's own directory, where the other files stay valid.
    const std::string target = c.file == paths.skeleton ? p.skeleton : p.textureData;
    broken.write(std::filesystem::relative(target, broken.path()).string(), c.text);
    try {
      QBGlobals::getArmatureFactory(p.atlas, p.textureData, p.skeleton);
      ADD_FAILURE() << "accepted";
    } catch (const platform::FigureError& e) {
      // The error has to give the file both as a field and within its message; the element is
      // matched by part of its text.
      EXPECT_EQ(e.file(), target);
      EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
      EXPECT_NE(e.element().find(c.element), std::string::npos) << e.element();
    }
    // Repaired, the same triple loads: the failure left nothing in the cache.
    writeFigure(broken);
    EXPECT_TRUE(QBGlobals::getArmatureFactory(p.atlas, p.textureData, p.skeleton)->hasArmature("stick"));
  }
}

TEST_F(ArmatureTest, AMissingPictureIsAnErrorNamingIt) {
  // Nothing writes this file. The request for the factory itself must fail, before any armature is
  // built.
  const std::string missing = dir.str() + "/nothing.svg";
  try {
    QBGlobals::getArmatureTextureFactory(missing);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
}

// The one-picture figure shows the whole picture, w x scale by h x scale units, from its
// top-left corner at the armature's origin.
TEST_F(ArmatureTest, TheSinglePictureArmatureShowsTheWholePictureFromItsTopLeftCorner) {
  const std::string picture = dir.write("quarters.svg", quarterSvg(200, 100));
  for (double scale : {1.0, 0.5}) {
    SCOPED_TRACE(scale);
    auto factory = QBGlobals::getArmatureTextureFactory(picture, scale);
    // This cache too goes by the path alone: asking for scale 3 returns the factory already made.
    EXPECT_EQ(QBGlobals::getArmatureTextureFactory(picture, 3), factory);
    EXPECT_EQ(factory->armatureNames(), std::vector<std::string>{QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME});
    const auto& data = factory->skeletonData()->armatures()[0];
    EXPECT_EQ(data.bones.size(), 1u);
    EXPECT_EQ(data.bones[0].name, "layer");
    EXPECT_TRUE(data.animations.empty());
    // The atlas and region names are fixed and do not follow the picture's file name,
    // quarters.svg.
    EXPECT_EQ(factory->textureAtlas()->name(), "background_test");
    EXPECT_TRUE(factory->textureAtlas()->hasRegion("texture.jpg"));

    auto a = std::make_shared<QBArmature>(factory->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME),
                                          100, 60);
    backend->stage().addChild(a);
    // Measured in the object's own space, so its position of 100, 60 does not show in the bounds.
    platform::Rect b = a->armatureDisplay->getBounds(a.get());
    EXPECT_NEAR(b.x, 0, 1e-9);
    EXPECT_NEAR(b.y, 0, 1e-9);
    EXPECT_NEAR(b.width, 200 * scale, 1e-9);
    EXPECT_NEAR(b.height, 100 * scale, 1e-9);

    // On the 1280 x 768 surface a stage unit is 1.6 pixels.
    backend->draw();
    auto at = [&](double sx, double sy) {
      return backend->pixel(static_cast<int>(sx * 1.6), static_cast<int>(sy * 1.6));
    };
    const double w = 200 * scale, h = 100 * scale;
    // Each probe lies 3 units, 4.8 pixels, inside a corner, clear of blended edges. At scale 1 the
    // last one, 297, 157, reads pixel 475, 251.
    EXPECT_EQ(at(100 + 3, 60 + 3), (platform::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(100 + w - 3, 60 + 3), (platform::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(100 + 3, 60 + h - 3), (platform::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(100 + w - 3, 60 + h - 3), (platform::Rgba{255, 255, 255, 255}));
    // Just outside the picture the surface must still be black. Beside the red quarter the red
    // channel is enough to show a spill; beside the white one all channels are compared.
    EXPECT_EQ(at(100 - 3, 60 + 3).r, 0);
    EXPECT_EQ(at(100 + w + 3, 60 + h - 3), (platform::Rgba{0, 0, 0, 255}));
    a->destroy();
    a->removeFromParent();
    // Without this the next round, at 0.5 on the same path, would be given the factory of scale 1.
    QBGlobals::removeAnItemFromTextureCache(picture);
    EXPECT_TRUE(factory->disposed());
  }
}

}  // namespace
