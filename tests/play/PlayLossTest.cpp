// Losing: falling below the death line restarts the same level once the loss has shown
// (PlayState::DEATH_CUE_STEPS steps), recording nothing.
#include "PlayTestSupport.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "ui/PauseMenu.h"
#include "engine/QBGlobals.h"
#include "engine/QBObject.h"
#include "platform/audio/NullAudioBackend.h"
#include "plugins/SharedObjectSaver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using playtest::PlayTest;

struct FallCase {
  const char* fixture;
  double lowestPlanetY;
};

TEST_F(PlayTest, AFallBelowTheLowestPlanetPlus350RestartsTheSameLevel) {
  // fall.json: planets at y 300 and 120; fallHigh.json: both above 0, so the line is at 350.
  const FallCase cases[] = {{"fall.json", 300}, {"fallHigh.json", 0}};
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    const GameStats before = SharedObjectSaver::DATA;
    auto state = startLevel(3, playtest::fixture(c.fixture));
    EXPECT_EQ(state->lowestPlanetY, c.lowestPlanetY);
    const double deathLine = c.lowestPlanetY + PlayState::DEATH_OFFSET_Y;

    // Off the right side of the planet, into the void.
    ASSERT_TRUE(waitForAngle(85, 95));
    tap(400, 300);
    double lastY = state->hero->y();
    auto hero = state->hero;
    // The camera follows her flight to the right.
    const double cameraX = state->content->x();
    frames(36);
    EXPECT_TRUE(hero->jumping);
    EXPECT_LT(state->content->x(), cameraX - 50);
    ASSERT_TRUE(runUntil(
        [&] {
          if (state->lost()) return true;
          lastY = hero->y();
          return false;
        },
        300));
    EXPECT_LE(lastY, deathLine) << "alive and playing down to the line";
    EXPECT_GT(hero->y(), deathLine);
    EXPECT_TRUE(hero->alive) << "the fall, not a creature";
    EXPECT_FALSE(state->isPlaying);

    auto* audio = backend->audio();
    ASSERT_NE(audio, nullptr);
    auto plays = audio->plays();
    auto played = [&](const char* name) {
      return std::any_of(plays.begin(), plays.end(), [&](const auto& p) { return p.name == name; });
    };
    EXPECT_TRUE(played("fall"));
    EXPECT_TRUE(played("wolf"));

    // The loss shows on the frozen level, then the same level again.
    frames(PlayState::DEATH_CUE_STEPS);
    EXPECT_TRUE(state->leaving());
    EXPECT_EQ(play(), state);
    frames(1);
    auto again = play();
    ASSERT_TRUE(again);
    EXPECT_NE(again, state) << "a new play state";
    EXPECT_EQ(Defines::CURRENTLEVEL, 3);
    EXPECT_TRUE(again->isPlaying);
    EXPECT_EQ(again->planets.size(), 2u);
    EXPECT_EQ(SharedObjectSaver::DATA, before) << "nothing recorded";
  }
}

}  // namespace

TEST_F(PlayTest, APauseAskedForWhileHerLossShowsPausesTheLevelThatFollows) {
  // An Escape pressed, or the window left, in the moment of her loss is not dropped: the
  // restarted level waits paused rather than running unwatched. Without either it plays on.
  enum class Ask { Nothing, EscapeKey, FocusLost };
  for (Ask ask : {Ask::Nothing, Ask::EscapeKey, Ask::FocusLost}) {
    SCOPED_TRACE(static_cast<int>(ask));
    auto state = startLevel(3, playtest::fixture("fall.json"));
    ASSERT_TRUE(waitForAngle(85, 95));
    tap(400, 300);
    ASSERT_TRUE(runUntil([&] { return state->lost(); }, 300));
    frames(1);
    if (ask == Ask::EscapeKey) backend->key(platform::Key::Escape);
    if (ask == Ask::FocusLost) backend->deactivate();
    frames(1);
    EXPECT_FALSE(state->paused()) << "the cue itself is not paused";
    ASSERT_TRUE(runUntil([&] { return play() && play() != state; }, PlayState::DEATH_CUE_STEPS + 5));
    frames(1);
    auto again = play();
    EXPECT_EQ(again->paused(), ask != Ask::Nothing);
    EXPECT_EQ(again->isPlaying, ask == Ask::Nothing);
    EXPECT_EQ(again->pauseMenu->visible(), ask != Ask::Nothing);
    if (ask == Ask::FocusLost) backend->activate();
  }
}
