// Completing a level: the record (best counts kept, flower mark), the save written before the
// window shows, the next level opened, and the level-complete window's result.
#include "PlayTestSupport.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "engine/QBObject.h"
#include "engine/armature/QBArmature.h"
#include "engine/ui/HoverButton.h"
#include "platform/store/Store.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"
#include "ui/LevelCompleteWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using playtest::PlayTest;

class CompletionTest : public PlayTest {
 protected:
  // Jumps straight up from the top of the first planet onto the one above it (through the
  // apple, the flower and the rabbit of climb.json) and waits for the completion.
  void climb(const std::shared_ptr<PlayState>& state) {
    ASSERT_TRUE(waitForAngle(-3.5, 0));
    tap(400, 300);
    ASSERT_TRUE(runUntil([&] { return state->completed(); }, 120)) << "she never reached the last planet";
  }
};

struct RecordCase {
  const char* fixture;
  int bestApples, bestRabbits, bestFlowers;  // before the run
  int apples, rabbits, flowers;              // in the record after it
  const char* counter;                       // the window's flower counter
  int gathered;                              // apples of this run
};

TEST_F(CompletionTest, TheRecordKeepsTheBestCountsAndTheFlowerMarkAndIsSavedBeforeTheWindowShows) {
  const RecordCase cases[] = {
      {"climb.json", 0, 0, 0, 1, 1, 1, "1/1", 1},           // everything gathered
      {"climbBare.json", 3, 1, 1, 3, 1, 1, "0/1", 0},       // a worse run leaves the best in place
      {"climbBare.json", 0, 0, 0, 0, 0, 0, "0/1", 0},       // a flower missed: no mark
      {"climbNoFlowers.json", 0, 0, 0, 0, 0, 1, "0/0", 0},  // no flowers: the mark is earned
      {"climbTwoApples.json", 0, 0, 0, 2, 1, 1, "1/1", 2},  // two apples in one step
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Each case is a player of its own: a save never lowers what is already on disk.
    std::filesystem::remove(platform::Store::pathOf("wickfen5"));
    GameStats before;
    before.level_apples[0] = c.bestApples;
    before.level_rabbits[0] = c.bestRabbits;
    before.level_flowers[0] = c.bestFlowers;
    SharedObjectSaver::DATA = before;
    auto state = startLevel(0, playtest::fixture(c.fixture));
    climb(state);

    // The completion step: recorded and saved, the window not yet counting.
    const GameStats& now = SharedObjectSaver::DATA;
    EXPECT_EQ(now.level_apples[0], c.apples);
    EXPECT_EQ(now.level_rabbits[0], c.rabbits);
    EXPECT_EQ(now.level_flowers[0], c.flowers);
    EXPECT_EQ(now.level_apples[1], 0) << "the next level opens";
    EXPECT_EQ(Defines::CURRENTLEVEL, 1);
    const nlohmann::json saved = platform::Store::read("wickfen5");
    ASSERT_TRUE(saved.contains("level_apples"));
    EXPECT_EQ(saved["level_apples"][0], c.apples);
    EXPECT_EQ(saved["level_rabbits"][0], c.rabbits);
    EXPECT_EQ(saved["level_flowers"][0], c.flowers);
    EXPECT_EQ(saved["level_apples"][1], 0);
    EXPECT_EQ(state->levelComplete->flowersShown(), "") << "the window shows after the save";
    EXPECT_TRUE(state->levelComplete->visible());
    EXPECT_FALSE(state->pauseButton->visible());
    EXPECT_FALSE(state->isPlaying);

    // The window fades in over 1 s, then counts.
    frames(70);
    EXPECT_EQ(state->levelComplete->flowersShown(), c.counter);
    EXPECT_TRUE(runUntil([&] { return state->levelComplete->buttonsShown(); }, 200));
    EXPECT_EQ(PlayState::LAST_RUN.complete, true);
    // The head-up apples light one per apple gathered, also two taken in the same step.
    EXPECT_EQ(PlayState::LAST_RUN.apples, c.gathered);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(state->applesHud[static_cast<size_t>(i)]->alpha(), i < PlayState::LAST_RUN.apples ? 1 : 0.25);
    // The last planet glides to the middle of the screen at full size in 2 s.
    frames(60);
    EXPECT_NEAR(state->content->x(), 400 - 200, 1e-9);
    EXPECT_NEAR(state->content->scaleX(), 1, 1e-9);
  }
}

}  // namespace
