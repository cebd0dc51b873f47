// The story scenes: skipping a scene by a tap and the cut that follows, tapping through a whole
// scene, the first intro's last scene skipped before and after its shake begins, the fourth
// intro's white flash, quake, music change and slow end, and which intro each chapter opens with.
#include "StoryTestSupport.h"

#include "app/Defines.h"
#include "engine/QBBasic.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "app/ResourceData.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Texture.h"
#include "platform/tween/Timeline.h"
#include "states/CreditsState.h"
#include "states/CutsceneState.h"
#include "states/Intro1State.h"
#include "states/Intro2State.h"
#include "states/Intro3State.h"
#include "states/Intro4State.h"
#include "plugins/PlayerSettings.h"
#include "states/Intro5State.h"
#include "states/Intro6State.h"
#include "states/StoryScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>

namespace {

using storytest::StoryTest;

constexpr double kFrame = 0.016;

class CutsceneTest : public StoryTest {
 protected:
  // Labels, cuts and fades are all measured on timeline1, so every time in these tests is read
  // from this one clock.
  double now(const CutsceneState& s) const { return s.timeline1->time(); }
  // Runs until the scene's clock reaches `t` seconds.
  void runTo(const std::shared_ptr<CutsceneState>& s, double t) {
    // The slack of 1e-9 absorbs the rounding of summed frame steps, which could otherwise cost one
    // frame more. The clock may still stop up to a frame past `t`. A failed ASSERT leaves only
    // this helper, so the calling test carries on.
    ASSERT_TRUE(runUntil([&] { return now(*s) >= t - 1e-9; }, 3000)) << "the clock never reached " << t;
  }
  bool hasPlayed(const std::string& name) const {
    // The list is held in a local so that both iterators below belong to the same container.
    const auto names = played();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // A tap, delivered with the next frame, and that frame.
  void tapNow() {
    tap(400, 240);
    frames(1);
  }
};

// One row of the skip test. Scenes are counted from 0 and last 8 s each, so tapAt 9.5 with
// sceneIndex 1 is 1.5 s into the second scene.
struct SkipCase {
  const char* scene;
  // A factory and not a finished state, so that each scene is built only when its own row runs.
  std::function<std::shared_ptr<CutsceneState>()> make;
  int sceneIndex;     // the scene tapped in
  double tapAt;       // in its first 2 s
  const char* label;  // where the tap lands
};

TEST_F(CutsceneTest, ATapInASceneLandsJustBeforeItsClosingFadeEndsAndTheCutFollows) {
  const SkipCase cases[] = {
      {"intro 1, scene 1", [] { return std::make_shared<Intro1State>(); }, 0, 1.0, "scene2"},
      {"intro 1, scene 2", [] { return std::make_shared<Intro1State>(); }, 1, 9.5, "scene3"},
      {"intro 1, scene 3", [] { return std::make_shared<Intro1State>(); }, 2, 16.2, "end"},
      {"intro 2, scene 2", [] { return std::make_shared<Intro2State>(); }, 1, 8.5, "end"},
      {"intro 5, scene 1", [] { return std::make_shared<Intro5State>(); }, 0, 0.3, "scene2"},
      {"ending, scene 1", [] { return std::make_shared<Intro6State>(); }, 0, 1.9, "scene2"},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.scene);
    auto s = enter(c.make());
    const double landing = *s->timeline1->labelTime(c.label);
    // Each label stands 0.1 s before its scene's 8 s are over: 7.9 for scene 0, 15.9 for scene 1
    // and 23.9 for scene 2.
    EXPECT_DOUBLE_EQ(landing, (c.sceneIndex + 1) * 8 - 0.1);
    runTo(s, c.tapAt);
    // Makes sure the clock time of the row really lies in the scene it names before the tap is
    // judged.
    ASSERT_EQ(s->currentSequene, c.sceneIndex);
    tapNow();
    // Play went on for the tap's frame from the landing point.
    EXPECT_NEAR(now(*s), landing + kFrame, 1e-6);
    // One frame after the landing 0.084 s of the fade remain, so the cover must be almost opaque
    // but not yet at 1.
    EXPECT_GT(s->blackSquare->alpha(), 0.99) << "nearly black at once";
    EXPECT_LT(s->blackSquare->alpha(), 1);
    EXPECT_TRUE(s->layers[c.sceneIndex]->visible());
    // The last scene has no layer after it, so the checks that index sceneIndex + 1 must be left
    // out there. Its cut shows as taps being switched off.
    const bool last = c.sceneIndex + 1 == static_cast<int>(s->layers.size());
    if (!last) {
      EXPECT_FALSE(s->layers[c.sceneIndex + 1]->visible()) << "the next scene waits undrawn";
    }
    // For the first scene the tap's own frame left the clock at 7.916; five more make 7.996, just
    // short of the cut, and the sixth crosses it. Later scenes run the same way, 8 or 16 s on.
    frames(5);  // 7.996: not yet
    EXPECT_EQ(s->currentSequene, c.sceneIndex);
    frames(1);  // 8.012: the closing fade ended, the cut
    if (last) {
      EXPECT_FALSE(s->listening()) << "the end: taps off";
    } else {
      EXPECT_EQ(s->currentSequene, c.sceneIndex + 1);
      EXPECT_FALSE(s->layers[c.sceneIndex]->visible());
      EXPECT_TRUE(s->layers[c.sceneIndex + 1]->visible());
      // About half a second into the new scene, long enough for its opening fade to have visibly
      // begun.
      frames(30);
      EXPECT_LT(s->blackSquare->alpha(), 0.9) << "the next scene fades in";
    }
  }
}

TEST_F(CutsceneTest, ASkipLeavesEveryPictureOfTheSceneAtItsPoseOfTheLandingPoint) {
  // One expected property of one picture, looked up by the picture's name in the scene.
  struct Pose {
    const char* picture;
    platform::Prop prop;
    double value;
  };
  struct Case {
    const char* scene;
    std::function<std::shared_ptr<CutsceneState>()> make;
    double tapAt;
    std::vector<Pose> poses;
  };
  using platform::Prop;
  // The expected values are worked out 0.1 s before the scene's end. The wolf's linear tween over
  // 8 s has 0.0125 of its way left, giving a scale of 0.50625 and a rotation of 9.875. For
  // spider1, 0.1 / 6.4 is 1/64, squared 1/4096, so it is still about 0.073 short in x and 0.066 in
  // y.
  const Case cases[] = {
      {"intro 2, scene 1: the first copy gone, the second shown",
       [] { return std::make_shared<Intro2State>(); },
       3,
       {{"characterA", Prop::Alpha, 0}, {"characterB", Prop::Alpha, 1}}},
      {"intro 2, scene 2 before the spiders drop: both down",
       [] { return std::make_shared<Intro2State>(); },
       9,
       // spider1's quadratic ease-out is 0.1 s of 6.4 short of its end, 1/64² of the way.
       {{"spider2", Prop::Y, -150},
        {"spider1", Prop::X, 0 - 300.0 / 4096},
        {"spider1", Prop::Y, -30 - 270.0 / 4096}}},
      {"ending, scene 1: the wolf at half size and turned",
       [] { return std::make_shared<Intro6State>(); },
       1,
       {{"wolf", Prop::ScaleX, 0.5 + 0.5 * 0.1 / 8}, {"wolf", Prop::Rotation, 10 * (1 - 0.1 / 8)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    auto s = enter(c.make());
    // A time beyond 8 s means the second scene. The first is skipped early to get there, and the
    // wait for the cut makes sure that the next tap belongs to the second scene.
    if (c.tapAt > 8) {
      runTo(s, 0.5);
      tapNow();
      ASSERT_TRUE(runUntil([&] { return s->currentSequene == 1; }, 20));
    }
    runTo(s, c.tapAt);
    // The tap is queued without tapNow() because the timeline has to be paused before the frame
    // that delivers it. One running frame would move the wolf's scale by 0.001, far outside the
    // tolerance of 1e-6.
    tap(400, 240);
    s->timeline1->pause();  // read the poses at the landing point itself
    frames(1);
    for (const Pose& p : c.poses) {
      auto node = s->node(p.picture);
      // Any property not named in this chain is read as the rotation, so a Pose with another
      // property needs a branch of its own here.
      const double v = p.prop == Prop::Alpha    ? node->alpha()
                       : p.prop == Prop::X      ? node->x()
                       : p.prop == Prop::Y      ? node->y()
                       : p.prop == Prop::ScaleX ? node->scaleX()
                                                : node->rotation();
      EXPECT_NEAR(v, p.value, 1e-6) << p.picture;
    }
  }
}

TEST_F(CutsceneTest, ASecondTapBeforeTheCutJumpsBackToTheSameLabelAndTheCutStillHappens) {
  auto s = enter(std::make_shared<Intro1State>());
  // The first cut at 8 s passes without a tap, so both taps below fall in the second scene, whose
  // label is at 15.9.
  runTo(s, 9);
  tapNow();
  frames(4);  // 15.98
  EXPECT_NEAR(now(*s), 15.9 + 5 * kFrame, 1e-6);
  tapNow();
  // The clock runs backwards here, from 15.98 to 15.9, and then gains the frame that delivered the
  // tap.
  EXPECT_NEAR(now(*s), 15.9 + kFrame, 1e-6) << "back to the label";
  EXPECT_EQ(s->currentSequene, 1);
  // Six frames from 15.916 reach 16.012, just past the cut. Had the first landing still counted,
  // the cut would have come at the second frame.
  frames(6);
  EXPECT_EQ(s->currentSequene, 2) << "the cut, 0.1 s after the second landing";
  EXPECT_FALSE(s->layers[1]->visible());
}

TEST_F(CutsceneTest, TappingThroughEverySceneAsFastAsPossibleEndsWithOneSecondOfBlackAndWhatFollows) {
  struct Case {
    const char* scene;
    std::function<std::shared_ptr<CutsceneState>()> make;
    int level;  // the chosen level; -1: the ending, followed by the credits
  };
  // Intro 4 is not in this table; its flash, music change and slow end have tests of their own
  // further down.
  const Case cases[] = {
      {"intro 1", [] { return std::make_shared<Intro1State>(); }, 0},
      {"intro 2", [] { return std::make_shared<Intro2State>(); }, 12},
      {"intro 3", [] { return std::make_shared<Intro3State>(); }, 24},
      {"intro 5", [] { return std::make_shared<Intro5State>(); }, 48},
      {"ending", [] { return std::make_shared<Intro6State>(); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The ending has no level after it, so the level file and the chosen chapter and level are
    // left alone for -1.
    if (c.level >= 0) {
      writeLevel(c.level, playtest::fixture("climb.json"));
      // There are twelve levels to a chapter, so the levels 0, 12, 24 and 48 give the chapters 0,
      // 1, 2 and 4.
      Defines::CURRENTWORLD = c.level / 12;
      Defines::CURRENTLEVEL = c.level;
    }
    auto s = enter(c.make());
    const int scenes = static_cast<int>(s->layers.size());
    // lastSequence starts at 0 because a scene opens on its first layer. An endFrame of -1 means
    // that taps are still accepted.
    int cuts = 0, lastSequence = 0, endFrame = -1, frame = 0;
    bool blackAfterEnd = true;
    // A tap every 8 frames (0.128 s, a player hammering the screen): each lands, and the cut
    // 0.1 s later comes before the next tap.
    while (QBGlobals::state() == s && frame < 2000) {
      // A tap delivered in frame 1 leaves the clock at 7.916, and frame 7 brings it to 8.012 and
      // the cut. The tap queued at frame 8 therefore lands in the next scene instead of jumping
      // back in the old one.
      if (frame % 8 == 0) tap(400, 240);
      frames(1);
      ++frame;
      if (s->currentSequene != lastSequence) {
        ++cuts;
        lastSequence = s->currentSequene;
      }
      // The end is recognised by the scene no longer listening for taps. Only the first such frame
      // is kept, as the start of the black second.
      if (endFrame < 0 && !s->listening()) endFrame = frame;
      // The frame in which the next state takes over is left out, since the cover of the old scene
      // no longer matters then.
      if (endFrame >= 0 && QBGlobals::state() == s)
        blackAfterEnd = blackAfterEnd && s->blackSquare->alpha() == 1;
    }
    // The last scene ends without moving on to another layer, so three scenes give two cuts.
    EXPECT_EQ(cuts, scenes - 1) << "every cut shows";
    ASSERT_GE(endFrame, 0);
    EXPECT_TRUE(blackAfterEnd) << "the last second stays black";
    // One second is 62.5 frames, which cannot be hit exactly; two frames of tolerance allow for
    // the rounding at both ends.
    EXPECT_NEAR((frame - endFrame) * kFrame, 1.0, 2 * kFrame) << "1 s of black before the level";
    if (c.level < 0) {
      EXPECT_TRUE(std::dynamic_pointer_cast<CreditsState>(QBGlobals::state())) << "the credits follow";
      // What follows concerns the level and its music, which the ending does not lead to.
      continue;
    }
    ASSERT_TRUE(play()) << "the play state follows";
    EXPECT_EQ(Defines::CURRENTLEVEL, c.level);
    // "music-game" in the chapter's arrangement.
    EXPECT_EQ(played().back(), Defines::LEVEL_MUSIC[static_cast<size_t>(c.level / Defines::LEVELS_PER_WORLD)]);
    EXPECT_EQ(backend->audio()->plays().back().loop, true);
  }
}

TEST_F(CutsceneTest, SkippingTheFirstIntrosLastSceneBeforeItsShakeLeavesTheEndPoseAndNoShake) {
  auto s = enter(std::make_shared<Intro1State>());
  // The first cut is passed by plain playing, and the tap at 8.3 skips the rest of the second
  // scene.
  runTo(s, 8.3);
  tapNow();
  ASSERT_TRUE(runUntil([&] { return s->currentSequene == 2; }, 20));
  // In the third scene but a second before the shake would start. The jump to 23.9 passes over
  // 17.6, so the tweened pictures take their late poses while the shake must not be set off.
  runTo(s, 16.6);
  tapNow();  // before 17.6
  auto first = s->picture("character1");
  // The first character's moves are complete at the landing point, so its pose is compared
  // exactly. The second is still easing in and gets half a unit of tolerance.
  EXPECT_DOUBLE_EQ(first->rotation(), 0);
  EXPECT_DOUBLE_EQ(first->x(), -30);
  EXPECT_DOUBLE_EQ(first->y(), 670);
  EXPECT_NEAR(s->picture("character2")->y(), -20, 0.5) << "nearly down";
  auto third = s->picture("character3");
  // The clock starts at about 23.916 and the end comes at 24, so the loop watches every frame up
  // to the end and stops there.
  for (int i = 0; i < 8 && s->listening(); ++i) {
    frames(1);
    // The shake moves the content inside the picture, not the picture itself, so the picture's own
    // x would not show it.
    EXPECT_EQ(third->content->x(), 0) << "the third character never shakes";
  }
}

TEST_F(CutsceneTest, SkippingTheFirstIntrosLastSceneAfterItsShakeBeganLeavesTheShakeRunning) {
  auto s = enter(std::make_shared<Intro1State>());
  runTo(s, 0.5);
  tapNow();
  ASSERT_TRUE(runUntil([&] { return s->currentSequene == 1; }, 20));
  // The clock has only just passed 8 s, so this tap skips nearly the whole second scene.
  tapNow();
  ASSERT_TRUE(runUntil([&] { return s->currentSequene == 2; }, 20));
  runTo(s, 18);
  auto third = s->picture("character3")->content;
  EXPECT_NE(third->x(), 0) << "shaking since 17.6 s";
  tapNow();
  // Both extremes start at the resting position 0, so the swing is measured from there even if all
  // samples lie on one side.
  double lo = 0, hi = 0;
  // Five frames after the skip the clock is at about 23.996, still before the end, so each sample
  // is taken while the shake may run.
  for (int i = 0; i < 5; ++i) {
    frames(1);
    lo = std::min(lo, third->x());
    hi = std::max(hi, third->x());
  }
  EXPECT_LT(lo, -1) << "still shaking after the skip";
  EXPECT_GT(hi - lo, 1);
  frames(3);
  EXPECT_FALSE(s->listening()) << "the end";
  // The shake may stop anywhere in its swing, so the test asks only that the position no longer
  // changes, not that it is 0.
  const double stopped = third->x();
  frames(3);
  EXPECT_EQ(third->x(), stopped) << "the end stops the shake";
}

// One pattern of taps for the fourth intro. The times must rise, since each is reached by letting
// the clock run on from the previous tap.
struct MusicCase {
  const char* what;
  std::vector<double> tapsAt;  // scene clock times of the taps, before 8 s
};

TEST_F(CutsceneTest, TheFourthIntroFlashesWhiteShakesAndChangesTheMusicAtEightSecondsWhateverTheTaps) {
  const MusicCase cases[] = {
      {"no tap", {}},
      {"a tap in the first scene", {1.0}},
      {"a tap, then one during the flash", {1.0, 7.95}},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = enter(std::make_shared<Intro4State>());
    for (double t : c.tapsAt) {
      runTo(s, t);
      tapNow();
    }
    if (c.tapsAt.size() == 2) {
      // Only the row with a tap inside the flash gets here. The tap jumps back to the flash's
      // start, so one frame later the white has barely begun to build up again.
      EXPECT_LT(s->whiteSquare->alpha(), 0.3) << "the flash starts again from transparent";
    }
    // The moment just before the cut, when the music of the first scene must still be the latest.
    runTo(s, 7.95);
    EXPECT_FALSE(hasPlayed("music-end")) << "not before 8 s";
    ASSERT_TRUE(runUntil([&] { return s->currentSequene == 1; }, 600));
    // The cut is noticed in the first frame at or after 8 s, so the clock may be up to one frame
    // late.
    EXPECT_NEAR(now(*s), 8, kFrame + 1e-6);
    EXPECT_NEAR(s->whiteSquare->alpha(), 1, 0.02) << "white at the cut";
    EXPECT_FALSE(s->layers[0]->visible());
    EXPECT_TRUE(hasPlayed("music-end")) << "the music changes with the cut";
    EXPECT_EQ(played().front(), "music-intro");
    frames(3);
    EXPECT_LT(s->layers[1]->y(), 0) << "the second scene shakes";
    EXPECT_LT(s->whiteSquare->alpha(), 1) << "the flash clears";
  }
}

TEST_F(CutsceneTest, AStorySceneSaysTapToSkipQuietlyForItsFirstSecondsOnly) {
  auto s = enter(std::make_shared<Intro1State>());
  // An ASSERT, because the lines below dereference the hint.
  ASSERT_TRUE(s->skipHint) << "a desktop build shows the hint";
  EXPECT_EQ(s->skipHint->text(), "tap to skip");
  runTo(s, 1);
  EXPECT_NEAR(s->skipHint->alpha(), CutsceneState::SKIP_HINT_ALPHA, 1e-9) << "quiet, not full white";
  // Children are drawn in order, so being last is what keeps the hint visible over the black
  // cover.
  EXPECT_EQ(s->children().back(), s->skipHint) << "above the cover";
  // The time is built from the scene's own constants, with 0.1 s to spare, so the test follows
  // them when they change.
  runTo(s, CutsceneState::SKIP_HINT_SECONDS + CutsceneState::SKIP_HINT_FADE + 0.1);
  EXPECT_EQ(s->skipHint->alpha(), 0);
}

TEST_F(CutsceneTest, WithFlashesReducedTheFourthIntrosWhiteFadesInSlowlyAndTheGroundSwaysALittle) {
  struct Case {
    bool calm;
    // Read only in the reduced row; the other row demands exactly 0 at 7 s.
    double whiteAt7;  // the white's alpha a second before the cut, at most
    double swayAtMost;  // how far the quake moves the second scene in its first second
  };
  const Case cases[] = {{false, 0.0, 5.01}, {true, 0.5, 1.51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calm ? "reduced" : "as drawn");
    // Set before the scene is entered, so that the whole scene plays under the setting of its row.
    PlayerSettings::current().calm = c.calm;
    auto s = enter(std::make_shared<Intro4State>());
    runTo(s, 7);
    const double white = s->whiteSquare->alpha();
    if (c.calm) {
      EXPECT_GT(white, 0.05) << "the white comes in over more than a second";
      EXPECT_LT(white, c.whiteAt7) << "not a flash";
    } else {
      EXPECT_EQ(white, 0) << "the flash takes the last 0.1 s";
    }
    ASSERT_TRUE(runUntil([&] { return s->currentSequene == 1; }, 600));
    EXPECT_NEAR(s->whiteSquare->alpha(), 1, 0.02) << "white at the cut either way";
    // The quake moves the second scene's layer up and down from where it stands.
    const double y0 = s->layers[1]->y();
    double reach = 0;
    // Sixty frames are 0.96 s, the first second of the quake.
    for (int i = 0; i < 60; ++i) {
      frames(1);
      reach = std::max(reach, std::abs(s->layers[1]->y() - y0));
    }
    // The lower limit catches a reduced setting that switches the quake off instead of softening
    // it.
    EXPECT_GT(reach, 0.1) << "the ground still moves";
    EXPECT_LE(reach, c.swayAtMost);
  }
  // The setting is shared by later tests in the same process, and the second row has left it on.
  PlayerSettings::current().calm = false;
}

TEST_F(CutsceneTest, TheFourthIntroEndsWithASlowFadeIntoChapterFourAtTwentySixSeconds) {
  writeLevel(36, playtest::fixture("climb.json"));
  Defines::CURRENTWORLD = 0;  // the scene itself sets the chapter
  Defines::CURRENTLEVEL = 36;
  auto s = enter(std::make_shared<Intro4State>());
  runTo(s, 23.5);
  // The clock can stop slightly past 23.5, so its real value is kept as the base for the sum at
  // the end.
  const double start = now(*s);
  frames(44);  // 24.2
  EXPECT_FALSE(s->listening()) << "taps off from 24 s";
  EXPECT_GT(s->blackSquare->alpha(), 0);
  EXPECT_LT(s->blackSquare->alpha(), 0.5) << "the closing fade is slow";
  // Were this tap accepted, the clock would jump and the level would not come at 26 s.
  tapNow();  // ignored
  // Counts the 44 frames above and the one inside tapNow().
  int frame = 45;
  while (QBGlobals::state() == s && frame < 300) {
    frames(1);
    ++frame;
  }
  // The time is added up from frames instead of read from the scene, which has been replaced by
  // now. From 23.5 to 26 s takes about 156 frames.
  EXPECT_NEAR(start + frame * kFrame, 26, 2 * kFrame) << "the play state at 26 s";
  ASSERT_TRUE(play());
  EXPECT_EQ(Defines::CURRENTWORLD, 3);
  EXPECT_EQ(Defines::CURRENTLEVEL, 36);
  EXPECT_EQ(played().back(), "music-game-volcano") << "music-game, in the fourth chapter's arrangement";
}

TEST(StoryScenes, EachChaptersFirstLevelOpensWithItsIntroAndNoOtherLevelDoes) {
  struct Case {
    int level;
    const char* intro;  // empty: none
  };
  // The levels 1, 11, 47 and 59 lie inside a chapter. Both 60 and -12 are multiples of twelve but
  // outside the five chapters, so divisibility alone must not be enough to get an intro.
  const Case cases[] = {{0, "Intro1State"},
                        {12, "Intro2State"},
                        {24, "Intro3State"},
                        {36, "Intro4State"},
                        {48, "Intro5State"},
                        {1, ""},
                        {11, ""},
                        {47, ""},
                        {59, ""},
                        {60, ""},
                        {-12, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto state = introForLevel(c.level);
    // No intro comes back as a null state, which is turned into a string here without calling
    // toString() on it.
    EXPECT_EQ(state ? state->toString() : std::string(), c.intro);
  }
}

}  // namespace

namespace {

TEST_F(CutsceneTest, HoldersSetToTheirStartingZoomKeepTheCentreOfWhatTheyHold) {
  auto s = enter(std::make_shared<Intro3State>());
  struct Case {
    const char* holder;
    // How far the holder's centre is meant to be moved from the centre of its contents, in the
    // layer's units.
    double shiftX, shiftY;
  };
  for (const Case& c : {Case{"front", 0, 0}, Case{"back", -100, -100}}) {
    SCOPED_TRACE(c.holder);
    auto holder = s->node(c.holder);
    // Bounds in the holder's own space leave out its zoom and position; the bounds in the layer's
    // space below include both.
    platform::Rect inside = holder->getBounds(holder.get());
    platform::Rect placed = holder->getBounds(s->layers[1].get());
    EXPECT_NEAR(placed.width, inside.width * 1.4, 0.01);
    // A zoom about the centre needs a shifted corner: contents from 0 to 100 become 140 wide and
    // must start at -20 to keep their centre at 50.
    EXPECT_NEAR(placed.x + placed.width / 2, inside.x + inside.width / 2 + c.shiftX, 0.01);
    EXPECT_NEAR(placed.y + placed.height / 2, inside.y + inside.height / 2 + c.shiftY, 0.01);
  }
}

}  // namespace

namespace {

// The textures of the pictures under `node`, each once, and their pixel bytes.
struct LayerTextures {
  // A set, so that a texture shared by several bitmaps adds its bytes only once.
  std::set<const platform::Texture*> textures;
  int64_t bytes = 0;
  int untextured = 0;  // bitmaps without one
};
// Adds to `out` and walks the whole tree below the node, so containers that are not bitmaps still
// have their children counted.
void collectTextures(const platform::DisplayObject& node, LayerTextures& out) {
  if (const auto* b = dynamic_cast<const platform::Bitmap*>(&node)) {
    const auto& data = b->bitmapData();
    // A bitmap without data and one whose data has no texture count alike. For the others insert()
    // reports whether the texture is new, and a new one of 100 by 50 adds 20000 bytes at four per
    // pixel.
    if (!data || !data->texture)
      ++out.untextured;
    else if (out.textures.insert(data->texture.get()).second)
      out.bytes += int64_t(data->texture->width()) * data->texture->height() * 4;
  }
  for (const auto& child : node.children())
    if (child) collectTextures(*child, out);
}
LayerTextures texturesOf(const platform::DisplayObject& node) {
  LayerTextures t;
  collectTextures(node, t);
  return t;
}

TEST_F(CutsceneTest, OnlyTheSceneOnScreenHoldsTexturesAndEachScenesGoAtItsCut) {
  auto s = enter(std::make_shared<Intro3State>());
  runTo(s, 1);
  // The first layer has to be tallied now: it is empty after the cut, and its byte count is still
  // needed there.
  const LayerTextures first = texturesOf(*s->layers[0]), second = texturesOf(*s->layers[1]);
  EXPECT_EQ(first.untextured, 0);
  EXPECT_GT(first.bytes, 0);
  // The next scene is laid out (its pictures have their sizes) but holds no texture yet.
  EXPECT_TRUE(second.textures.empty());
  EXPECT_EQ(second.untextured, 5);
  EXPECT_GT(s->node("background2")->width(), 0);
  // This total covers every texture held, not just the scene's, which is why only its change
  // across the cut is compared.
  const int64_t before = platform::SdlTexture::held().bytes;
  const int pictures = ResourceData::heldPictureCount();

  ASSERT_TRUE(runUntil([&] { return s->currentSequene == 1; }, 700));
  EXPECT_EQ(s->layers[0]->numChildren(), 0);
  const LayerTextures shown = texturesOf(*s->layers[1]);
  EXPECT_EQ(shown.untextured, 0);
  // The first scene's textures went before the second's were made: what is held changed by
  // exactly the two scenes' difference (the cover and the hint stay).
  EXPECT_EQ(platform::SdlTexture::held().bytes, before - first.bytes + shown.bytes);
  // Fewer decoded pictures are held as well, so the cut gives up more than the textures.
  EXPECT_LT(ResourceData::heldPictureCount(), pictures);
  // The next scene, uncovered, shows its pictures.
  runTo(s, 11);
  // Three seconds into the second scene its opening fade is over, so a black pixel in the middle
  // would mean that the pictures failed to appear.
  const platform::Rgba middle = backend->pixel(backend->pixelWidth() / 2, backend->pixelHeight() / 2);
  EXPECT_GT(int(middle.r) + middle.g + middle.b, 0);
}

}  // namespace
