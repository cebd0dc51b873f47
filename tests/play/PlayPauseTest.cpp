// Pausing: the pause button and focus loss stop the steps while the tween clock goes on; a
// tap on the pause button never makes the heroine jump; Escape pauses and resumes, Space taps.
#include "PlayTestSupport.h"

#include "elements/Hero.h"
#include "elements/Planet.h"
#include "engine/QBGlobals.h"
#include "engine/QBObject.h"
#include "engine/ui/HoverButton.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "ui/PauseMenu.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using playtest::PlayTest;

// Starts each test in a running level 0 and offers taps on the two buttons that pause and resume
// it.
class PauseTest : public PlayTest {
 protected:
  // The base set-up comes first: startLevel needs its data folder and backend.
  void SetUp() override {
    PlayTest::SetUp();
    state = startLevel(0, playtest::fixture("camera.json"));
  }
  // The centre is measured at the moment of the tap, from the button of the current state. The
  // extra frame lets the game act on the tap before the caller checks anything.
  void tapPauseButton() {
    auto [x, y] = centreOf(*state->pauseButton);
    tap(x, y);
    frames(1);
  }
  void tapResume() {
    auto [x, y] = centreOf(*state->pauseMenu->resumeBtn);
    tap(x, y);
    frames(1);
  }
  // The level the tap helpers act on. A test that starts another level must assign it here, or the
  // helpers would aim at the buttons of the old one.
  std::shared_ptr<PlayState> state;
};

TEST_F(PauseTest, PauseStopsTheElementsWhileTheCameraGlideGoesOn) {
  // Only 80 ms in, the opening camera glide is still under way. Pausing after it had ended would
  // leave nothing moving for the check on cameraX.
  frames(5);
  tapPauseButton();
  ASSERT_TRUE(state->paused());
  EXPECT_TRUE(state->pauseMenu->visible());
  EXPECT_FALSE(state->pauseButton->visible());
  EXPECT_FALSE(state->isPlaying);

  const double heroTurn = state->hero->rotation();
  const double planetTurn = state->planets[0]->rotation();
  const double cameraX = state->content->x();
  const long steps = state->steps();
  frames(30);
  EXPECT_EQ(state->hero->rotation(), heroTurn);
  EXPECT_EQ(state->planets[0]->rotation(), planetTurn);
  EXPECT_EQ(state->steps(), steps);
  EXPECT_NE(state->content->x(), cameraX) << "the framing glide runs on the tween clock";
  EXPECT_EQ(backend->stage().frameRate(), PlayState::PAUSED_FRAMERATE) << "shown at the paused rate";

  tapResume();
  EXPECT_FALSE(state->paused());
  EXPECT_TRUE(state->pauseButton->visible());
  EXPECT_TRUE(state->isPlaying);
  EXPECT_EQ(backend->stage().frameRate(), 60);
  // A few frames for the turning to show again; the values compared are those taken before the
  // pause.
  frames(3);
  EXPECT_NE(state->hero->rotation(), heroTurn);
  EXPECT_GT(state->steps(), steps);
}

TEST_F(PauseTest, FocusLossPausesAndRegainingFocusDoesNotResume) {
  frames(3);
  backend->deactivate();
  frames(1);
  EXPECT_TRUE(state->paused());
  EXPECT_EQ(backend->stage().frameRate(), 10);
  backend->activate();
  frames(10);
  EXPECT_TRUE(state->paused());
  EXPECT_FALSE(state->isPlaying);
  EXPECT_EQ(backend->stage().frameRate(), PlayState::PAUSED_FRAMERATE) << "regained focus keeps the paused rate";
  tapResume();
  EXPECT_EQ(backend->stage().frameRate(), 60);
}

TEST_F(PauseTest, WhilePausedTheFiguresKeepTheirTimeAtTheLowerRate) {
  // The figures' clock runs on the steps: paused, with frames ten a second, it still moves a
  // second of game time a second, as when playing at 60 frames.
  const auto figureClock = QBGlobals::animationClock;
  // The hook below adds up the seconds handed to the figures and passes them on to the former
  // clock, so the figures still move. It refers to locals of this test, so it must be taken out
  // again before the test returns, and no ASSERT may leave early in between.
  double figureSeconds = 0;
  QBGlobals::animationClock = [&](double s) {
    figureSeconds += s;
    if (figureClock) figureClock(s);
  };
  // Returns game seconds per second of stage time. Three figure seconds over 3000 ms give 3 * 1000
  // / 3000 = 1.
  auto figureTimePerSecond = [&](bool pause) {
    state = startLevel(0, playtest::fixture("camera.json"));
    frames(5);
    backend->setFixedDelta(0);  // frames as long as the stage's rate makes them
    if (pause) tapPauseButton();
    // Cleared after the start and the pause tap, so that their frames do not count.
    figureSeconds = 0;
    const uint64_t clockStart = backend->stage().frameTimeMs();
    while (backend->stage().frameTimeMs() - clockStart < 3000) frames(1);
    // Divides by the time that really passed, as the last frame usually carries the loop somewhat
    // beyond 3000 ms.
    return figureSeconds * 1000 / static_cast<double>(backend->stage().frameTimeMs() - clockStart);
  };
  const double paused = figureTimePerSecond(true);
  EXPECT_EQ(backend->stage().frameRate(), PlayState::PAUSED_FRAMERATE);
  // Starts a fresh level, which is not paused, so the second measurement owes nothing to the
  // first.
  const double playing = figureTimePerSecond(false);
  QBGlobals::animationClock = figureClock;
  EXPECT_NEAR(playing, 1, 0.03);
  EXPECT_NEAR(paused, playing, 0.03);
}

TEST_F(PlayTest, FocusLossAfterCompletionPausesNothing) {
  auto state = startLevel(0, playtest::fixture("climb.json"));
  // Leaving just before angle 0 sends her up to the goal; the level then completes within 120
  // frames.
  ASSERT_TRUE(waitForAngle(-3.5, 0));
  tap(400, 300);
  ASSERT_TRUE(runUntil([&] { return state->completed(); }, 120));
  backend->deactivate();
  frames(1);
  EXPECT_FALSE(state->pauseMenu->visible());
  EXPECT_FALSE(state->pauseButton->visible());
  EXPECT_FALSE(state->paused());
  // Escape is tried as well, since it is a second way to the pause menu that completion must
  // close.
  backend->key(platform::Key::Escape);
  frames(1);
  EXPECT_FALSE(state->pauseMenu->visible());
}

TEST_F(PauseTest, ATapOnThePauseButtonNeverMakesHerJump) {
  // Until she has finished preparing a missing jump would prove nothing about the button.
  ASSERT_TRUE(runUntil([&] { return !state->hero->preparing; }, 60));
  // A tap latched elsewhere, then the pointer on the pause button at the next step: the step
  // drops the latched tap.
  state->mouseClick();
  auto [px, py] = centreOf(*state->pauseButton);
  // Only a move, no press: the position of the pointer alone has to make the step drop the tap.
  backend->pointerMove(px, py);
  frames(1);
  EXPECT_FALSE(state->hero->jumping);
  EXPECT_TRUE(state->isPlaying);

  tapPauseButton();
  EXPECT_TRUE(state->paused());
  EXPECT_FALSE(state->hero->jumping);
  tapResume();
  // Extra frames, so that a tap kept over from the pause would have had steps in which to become a
  // jump.
  frames(2);
  EXPECT_FALSE(state->hero->jumping) << "neither the pause tap nor the resume tap is a jump";

  // A tap anywhere else is one.
  tap(400, 300);
  frames(1);
  EXPECT_TRUE(state->hero->jumping);
}

TEST_F(PauseTest, SpaceAndEnterTapWhileThePointerRestsOnThePauseButton) {
  auto [px, py] = centreOf(*state->pauseButton);
  for (int key : {platform::Key::Space, platform::Key::Enter}) {
    SCOPED_TRACE(key);
    // A new level for each key, because the first key leaves her in the air. The button's
    // position, measured once, holds for both.
    state = startLevel(0, playtest::fixture("camera.json"));
    ASSERT_TRUE(runUntil([&] { return !state->hero->preparing; }, 60));
    backend->pointerMove(px, py);
    frames(1);
    backend->key(key);
    frames(1);
    EXPECT_TRUE(state->hero->jumping) << "the key is a tap wherever the pointer is";
    EXPECT_FALSE(state->paused());
  }
}

TEST_F(PauseTest, EscapePausesAndResumesAndSpaceIsATap) {
  ASSERT_TRUE(runUntil([&] { return !state->hero->preparing; }, 60));
  backend->key(platform::Key::Escape);
  frames(1);
  EXPECT_TRUE(state->paused());
  backend->key(platform::Key::Escape);
  frames(1);
  EXPECT_FALSE(state->paused());
  // Pauses a third time, so that Space can be tried on the open menu.
  backend->key(platform::Key::Escape);
  frames(1);
  ASSERT_TRUE(state->paused());
  // While paused Space chooses the focused button, resume at first: no jump.
  backend->key(platform::Key::Space);
  frames(1);
  EXPECT_FALSE(state->paused());
  frames(2);
  EXPECT_FALSE(state->hero->jumping) << "Space while paused is no jump after resuming";
  // The same key in the running level does make her jump, which shows that the earlier Space was
  // used up by the menu.
  backend->key(platform::Key::Space);
  frames(1);
  EXPECT_TRUE(state->hero->jumping);
}

}  // namespace
