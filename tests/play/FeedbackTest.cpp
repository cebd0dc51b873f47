// What a press shows beside what it does: buttons (an armature button's figure) grow under
// the pointer and darken while held; the focus ring stands around the picture, inside the stage; a closed chapter or
// level shakes, plays "locked" and says what it lacks; keys and wheel notches queue behind a
// slide; a newly opened chapter is announced one press away; and a loss shows its place and
// cause for a moment before the level starts again.
#include "MenuTestSupport.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "elements/Wolf.h"
#include "engine/QBGroup.h"
#include "engine/armature/QBArmatureButton.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/display/Shape.h"
#include "plugins/SharedObjectSaver.h"
#include "states/MenuState.h"
#include "states/SelectLevelState.h"
#include "states/SelectWorldState.h"
#include "ui/ChapterBanner.h"
#include "ui/ChapterNews.h"
#include "ui/DeathCue.h"
#include "ui/HintLine.h"
#include "ui/KeyFocus.h"
#include "ui/LevelButton.h"
#include "ui/MuteButton.h"
#include "ui/PlanetButton.h"
#include "ui/Shake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using playtest::giveTotals;
using playtest::MenuTest;
using playtest::PlayTest;

platform::Rect stageBounds(const platform::DisplayObject& n) { return n.getBounds(nullptr); }

bool inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x - 1e-6 && inner.y >= outer.y - 1e-6 && inner.right() <= outer.right() + 1e-6 &&
         inner.bottom() <= outer.bottom() + 1e-6;
}

TEST_F(MenuTest, TheFocusRingStandsAroundThePictureAndInsideTheStage) {
  auto menu = show<MenuState>();
  frames(200);  // the buttons have faded in
  const platform::Rect stage{0, 0, 800, 480};
  // Play: the ring hugs the figure (its click area reaches further right and lower).
  press(platform::Key::Right);
  press(platform::Key::Left);
  ASSERT_TRUE(menu->keyFocus()->shown());
  ASSERT_EQ(menu->keyFocus()->focused(), 2);
  const platform::Rect ring = stageBounds(*menu->keyFocus()->ring());
  const platform::Rect figure = stageBounds(*menu->playButton->body);
  const platform::Rect area = stageBounds(*menu->playButton->boundSprite);
  EXPECT_TRUE(inside(figure, ring));
  EXPECT_NEAR(ring.x, figure.x - KeyFocus::RING_MARGIN - KeyFocus::RING_WIDTH / 2, 1);
  EXPECT_NEAR(ring.bottom(), figure.bottom() + KeyFocus::RING_MARGIN + KeyFocus::RING_WIDTH / 2, 1);
  EXPECT_LT(area.x, ring.x - 5) << "the click area, further left, is not what is outlined";
  EXPECT_TRUE(inside(ring, stage));
  // The sound toggle in the corner: the ring touches the edge instead of leaving the stage.
  press(platform::Key::Left);  // past the hidden more-games button
  ASSERT_EQ(menu->keyFocus()->focused(), 0);
  const platform::Rect corner = stageBounds(*menu->keyFocus()->ring());
  EXPECT_TRUE(inside(corner, stage));
  EXPECT_TRUE(inside(stageBounds(*menu->muteButton), {corner.x - 1, corner.y - 1, corner.width + 2, corner.height + 2}));
  // And so for every button of the menu.
  for (size_t i = 0; i < menu->keyFocus()->size(); ++i) {
    press(platform::Key::Right);
    SCOPED_TRACE(menu->keyFocus()->focused());
    EXPECT_TRUE(inside(stageBounds(*menu->keyFocus()->ring()), stage));
  }
}

TEST_F(MenuTest, AButtonGrowsUnderThePointerAboutItsCentreAndDarkensWhileHeld) {
  auto menu = show<MenuState>();
  frames(200);
  QBArmatureButton& play = *menu->playButton;
  const platform::Rect before = stageBounds(*play.body);
  const double scale = play.scaleX(), figureScale = play.body->scaleX();
  const double cx = before.x + before.width / 2, cy = before.y + before.height / 2;
  backend->pointerMove(cx, cy);
  frames(1);
  ASSERT_TRUE(play.feel() && play.feel()->hovered());
  EXPECT_NEAR(play.body->scaleX(), figureScale * ButtonFeel::HOVER_SCALE, 1e-9);
  EXPECT_EQ(play.scaleX(), scale) << "the button's own scale is its pulse's";
  const platform::Rect grown = stageBounds(*play.body);
  EXPECT_NEAR(grown.x + grown.width / 2, cx, 0.5) << "grown about its centre";
  EXPECT_NEAR(grown.y + grown.height / 2, cy, 0.5);
  backend->pointerDown(cx, cy);
  frames(1);
  EXPECT_NEAR(play.tintAmount(), ButtonFeel::PRESSED_TINT, 1e-9);
  backend->pointerUp(cx, cy);
  frames(1);
  EXPECT_EQ(play.tintAmount(), 0);
  // The press pulsed the button; once it is over and the pointer has left, all is as before.
  frames(12);
  backend->pointerMove(20, 460);
  frames(1);
  EXPECT_FALSE(play.feel()->hovered());
  EXPECT_NEAR(play.scaleX(), scale, 1e-9);
  EXPECT_NEAR(play.body->scaleX(), figureScale, 1e-9);
  const platform::Rect after = stageBounds(*play.body);
  EXPECT_NEAR(after.x, before.x, 1e-6);
  EXPECT_NEAR(after.width, before.width, 1e-6);
}

// A closed world answers a tap or Enter, without going anywhere.
TEST_F(MenuTest, AClosedChapterShakesPlaysLockedAndSaysWhatItLacks) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "Enter" : "tap");
    boot();
    giveTotals(5, 2);
    Defines::CURRENTWORLD = 1;
    auto s = show<SelectWorldState>();
    PlanetButton& planet = *s->planets[1];
    ASSERT_FALSE(planet.open());
    // The pointer on it first: it grows a little under it, which the shake leaves alone.
    backend->pointerMove(400, 240);
    frames(1);
    const double x = planet.x();
    backend->audio()->clearLog();
    if (key)
      press(platform::Key::Enter);
    else
      tap(400, 240);
    frames(8);
    EXPECT_EQ(playsOf("locked"), 1);
    EXPECT_TRUE(planet.shake().running());
    EXPECT_GT(std::abs(planet.x() - x), 1) << "off its place mid-shake";
    EXPECT_EQ(s->hint->shown(), "Gather 12 more apples and 5 more rabbits to open this chapter");
    frames(40);
    EXPECT_FALSE(planet.shake().running());
    EXPECT_EQ(planet.x(), x) << "back exactly where it was";
    EXPECT_FALSE(s->leaving());
    EXPECT_EQ(current<SelectWorldState>(), s);
    EXPECT_EQ(playsOf("locked"), 1);
  }
  // One of the two thresholds met: only the other is named.
  giveTotals(20, 2);
  Defines::CURRENTWORLD = 1;
  auto s = show<SelectWorldState>();
  tap(400, 240);
  frames(2);
  EXPECT_EQ(s->hint->shown(), "Gather 5 more rabbits to open this chapter");
}

TEST_F(MenuTest, AClosedLevelShakesPlaysLockedAndNamesTheLevelToFinish) {
  boot();
  giveTotals(3, 1);  // level 1 done, level 2 open, 3 to 12 closed
  SharedObjectSaver::DATA.level_apples[1] = 0;
  auto s = show<SelectLevelState>();
  frames(150);
  LevelButton& closed = *s->buttons[2];
  ASSERT_TRUE(closed.closed());
  const double x = closed.x();
  backend->audio()->clearLog();
  click(closed);
  frames(6);
  EXPECT_EQ(playsOf("locked"), 1);
  EXPECT_NE(closed.x(), x);
  EXPECT_EQ(s->hint->shown(), "Finish level 2 to open level 3");
  frames(40);
  EXPECT_EQ(closed.x(), x);
  EXPECT_FALSE(s->leaving());
  // An open one still starts at once, and shakes nothing.
  click(*s->buttons[1]);
  EXPECT_TRUE(s->leaving());
  EXPECT_EQ(playsOf("locked"), 1);
}

TEST_F(MenuTest, KeysAndWheelNotchesDuringASlideAreQueuedUpToTheLastWorld) {
  struct Case {
    int start;
    std::vector<int> keys;
    int end;
  };
  using platform::Key::Left, platform::Key::Right, platform::Key::WheelDown, platform::Key::WheelUp;
  const Case cases[] = {
      {0, {WheelDown, WheelDown, WheelDown}, 3},
      {0, {WheelDown, WheelDown, WheelDown, WheelDown, WheelDown, WheelDown, WheelDown}, 4},
      {3, {WheelUp, Left, WheelUp, WheelUp, WheelUp, WheelUp}, 0},
      {1, {Right, Right, Left}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Defines::CURRENTWORLD = c.start;
    auto s = show<SelectWorldState>();
    for (int k : c.keys) press(k);  // a frame apart: the first slide is under way
    ASSERT_TRUE(runUntil([&] { return !s->busy && s->queuedSlides() == 0; }, 400));
    EXPECT_EQ(Defines::CURRENTWORLD, c.end);
    EXPECT_EQ(s->planetLayer->x(), -800.0 * c.end);
  }
}

TEST_F(MenuTest, AChapterOpenedSinceTheLastVisitIsAnnouncedOnceAndOnePressAway) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "Enter" : "click");
    playtest::resetStatics();
    boot();
    SharedObjectSaver::DATA = GameStats();
    ChapterNews::reset();
    ChapterNews::rememberOpen();  // a fresh record: chapter 1
    Defines::CURRENTWORLD = 0;
    auto s = show<SelectWorldState>();
    EXPECT_FALSE(s->banner) << "nothing new";
    giveTotals(36, 14);  // chapters 2 and 3 open now
    s = show<SelectWorldState>();
    ASSERT_TRUE(s->banner);
    EXPECT_EQ(s->banner->world(), 2) << "the furthest";
    frames(40);
    if (key)
      press(platform::Key::Enter);
    else
      click(*s->banner);
    ASSERT_TRUE(runUntil([&] { return !s->busy && s->queuedSlides() == 0; }, 200));
    EXPECT_EQ(Defines::CURRENTWORLD, 2);
    EXPECT_FALSE(s->banner) << "gone once there";
    EXPECT_FALSE(s->leaving()) << "the press only slides";
    // Told: the next visit says nothing more.
    Defines::CURRENTWORLD = 0;
    s = show<SelectWorldState>();
    EXPECT_FALSE(s->banner);
  }
}

// --- The loss ---

TEST_F(PlayTest, ACreaturesTouchFlashesPopsHerMarksItAndRestartsWithinAQuarterSecond) {
  auto state = startLevel(3, playtest::fixture("wolfAhead.json"));
  auto hero = state->hero;
  ASSERT_TRUE(runUntil([&] { return state->lost(); }, 600)) << "she runs into the wolf";
  EXPECT_FALSE(hero->alive);
  auto wolf = std::dynamic_pointer_cast<Wolf>(hero->killedBy.lock());
  ASSERT_TRUE(wolf) << "the wolf killed her";
  const DeathCue* cue = state->deathCue();
  ASSERT_TRUE(cue);
  ASSERT_TRUE(cue->markedKiller());
  // The mark rings the wolf, in the level's own layer.
  const platform::Rect mark = cue->mark()->getBounds(state->gameLayer.get());
  const platform::Rect w = wolf->getBounds(state->gameLayer.get());
  EXPECT_NEAR(mark.x + mark.width / 2, w.x + w.width / 2, 2);
  EXPECT_NEAR(mark.y + mark.height / 2, w.y + w.height / 2, 2);
  const auto flash = cue->flash();
  EXPECT_GT(flash->alpha(), 0.3) << "the flash starts bright";
  EXPECT_EQ(cue->flash()->parent(), state->uiLayer.get());
  EXPECT_EQ(cue->pop()->parent(), state->gameLayer.get());
  int falls = 0;
  for (const auto& p : backend->audio()->plays()) falls += p.name == "fall";
  EXPECT_EQ(falls, 1);

  // The level is frozen while the cue shows; a pause waits for the restarted level.
  const double heroX = hero->x(), wolfX = wolf->x();
  state->pauseHandler();
  EXPECT_FALSE(state->paused());
  int steps = 0;
  while (play() == state && steps < 60) {
    frames(1);
    ++steps;
    if (play() == state) {
      EXPECT_EQ(hero->x(), heroX);
      EXPECT_EQ(wolf->x(), wolfX);
    }
  }
  // The new run comes at the step after the request: the wait is at most 0.25 s.
  EXPECT_EQ(steps, PlayState::DEATH_CUE_STEPS + 1);
  EXPECT_LE(PlayState::DEATH_CUE_STEPS * 0.016, 0.25);
  ASSERT_TRUE(play());
  EXPECT_TRUE(play()->paused()) << "the pause asked for during the cue";
  EXPECT_FALSE(play()->lost());
  EXPECT_EQ(flash->alpha(), 0) << "faded out before the restart";
}

TEST_F(PlayTest, AFallMarksWhereSheLeftTheScreenAndWithoutACueTheRestartIsImmediate) {
  for (int cueSteps : {PlayState::DEATH_CUE_STEPS_DEFAULT, 0}) {
    SCOPED_TRACE(cueSteps);
    PlayState::DEATH_CUE_STEPS = cueSteps;
    auto state = startLevel(3, playtest::fixture("fall.json"));
    ASSERT_TRUE(waitForAngle(85, 95));
    tap(400, 300);
    ASSERT_TRUE(runUntil([&] { return state->lost() || state->leaving(); }, 400));
    EXPECT_TRUE(state->hero->alive) << "a fall";
    EXPECT_FALSE(state->hero->killedBy.lock());
    if (cueSteps == 0) {
      EXPECT_FALSE(state->deathCue());
      EXPECT_TRUE(state->leaving()) << "the restart asked for in the step of the fall";
      frames(1);
      EXPECT_NE(play(), state);
      continue;
    }
    const DeathCue* cue = state->deathCue();
    ASSERT_TRUE(cue);
    EXPECT_FALSE(cue->markedKiller());
    ASSERT_TRUE(cue->mark());
    EXPECT_EQ(cue->mark()->parent(), state->uiLayer.get());
    const auto mark = cue->mark();
    frames(PlayState::DEATH_CUE_STEPS - 1);
    ASSERT_EQ(play(), state);
    const platform::Rect m = stageBounds(*mark);
    EXPECT_TRUE(inside(m, {0, 0, 800, 480})) << "on screen, at the bottom edge";
    EXPECT_GT(m.y, 400);
    frames(2);
    EXPECT_NE(play(), state);
  }
}

}  // namespace
