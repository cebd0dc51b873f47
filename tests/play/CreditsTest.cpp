// The credits: their scroll and timers, a tap (or a short drag) closing them, a drag across
// the screen starting the love sequence that nothing can skip, and the way to the main menu.
// Also the road there from the game's last level: the ending 5.5 s after its completion, then
// the credits.
#include "StoryTestSupport.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBBasic.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "platform/audio/NullAudioBackend.h"
#include "states/CreditsState.h"
#include "states/Intro6State.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using storytest::StoryTest;

class MarkerState : public QBState {};

class CreditsTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    CreditsState::menuScreen = [] { return std::make_shared<MarkerState>(); };
  }
  void TearDown() override {
    CreditsState::menuScreen = _menu;
    StoryTest::TearDown();
  }
  bool atMenu() const { return std::dynamic_pointer_cast<MarkerState>(QBGlobals::state()) != nullptr; }
  // A press at one point and its release at another, in the same frame.
  void drag(double x0, double y0, double x1, double y1) {
    backend->pointerDown(x0, y0);
    backend->pointerUp(x1, y1);
    frames(1);
  }
  // Frames until the main menu is current; how many.
  int framesToMenu(int max) {
    int n = 0;
    while (!atMenu() && n < max) {
      frames(1);
      ++n;
    }
    return n;
  }

 private:
  std::function<std::shared_ptr<QBState>()> _menu = CreditsState::menuScreen;
};

TEST_F(CreditsTest, UndisturbedTheyScrollForSeventyTwoSecondsToTheMainMenu) {
  auto s = enter(std::make_shared<CreditsState>());
  EXPECT_EQ(played(), std::vector<std::string>{"music-credits"});
  EXPECT_TRUE(backend->audio()->plays().back().loop);
  EXPECT_NE(s->textfield->field()->text().find("Thanks For Playing ;)"), std::string::npos);
  seconds(36);
  EXPECT_NEAR(s->textfield->y(), 1700 - 3700 * 0.5, 5) << "halfway up at 36 s";
  EXPECT_NEAR(s->layer1->scaleX(), 1.15 - 0.3 * 0.6, 0.01);
  EXPECT_EQ(s->blackSquare->alpha(), 0);
  const int n = framesToMenu(3000);
  EXPECT_NEAR((n + 2250) * 0.016, 72, 0.05);
  EXPECT_EQ(played().back(), "music-game") << "the menu's music";
}

TEST_F(CreditsTest, HeadingsAreLargerTextOverTheLinesTheNamesLeaveBlank) {
  // A heading is a line of capitals; names, notices and the last line keep their small letters.
  const auto split = CreditsState::splitHeadings("CREDITS\n\nMUSIC\nHop Along - Wickfen\nSDL2 (zlib)\n\nWickfen (c) 2026");
  EXPECT_EQ(split.names, "\n\n\nHop Along - Wickfen\nSDL2 (zlib)\n\nWickfen (c) 2026");
  const std::vector<std::pair<int, std::string>> heads = {{0, "CREDITS"}, {2, "MUSIC"}};
  EXPECT_EQ(split.headings, heads);

  auto s = enter(std::make_shared<CreditsState>());
  const auto credits = CreditsState::splitHeadings(ResourceData::CreditsText());
  EXPECT_EQ(s->textfield->field()->text(), credits.names);
  ASSERT_EQ(s->headings.size(), credits.headings.size());
  ASSERT_FALSE(s->headings.empty());
  double lastY = -1e9;
  for (size_t i = 0; i < s->headings.size(); ++i) {
    const auto& h = s->headings[i];
    EXPECT_EQ(h->field()->text(), credits.headings[i].second);
    EXPECT_GT(h->fontSize(), s->textfield->fontSize()) << h->field()->text();
    EXPECT_EQ(h->parent(), s->textfield.get()) << "it scrolls with the names";
    EXPECT_GT(h->y(), lastY) << "in the order of the text";
    lastY = h->y();
  }

  drag(0, 0, 800, 480);  // the love song has no headings
  ASSERT_TRUE(s->inLove());
  EXPECT_TRUE(s->headings.empty());
  EXPECT_EQ(s->textfield->numChildren(), 1) << "only the song's own text";
}

TEST_F(CreditsTest, ATapOrAReleaseUpTo900UnitsAwayClosesThemOverTwoSeconds) {
  struct Case {
    const char* what;
    double x0, y0, x1, y1;
    double at;  // seconds after the start
  };
  const Case cases[] = {
      {"a tap during the opening fade", 400, 240, 400, 240, 1},
      {"a tap while scrolling", 100, 100, 100, 100, 10},
      {"a release exactly 900 units away", -100, 0, 800, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = enter(std::make_shared<CreditsState>());
    seconds(c.at);
    const double cover = s->blackSquare->alpha();
    drag(c.x0, c.y0, c.x1, c.y1);
    EXPECT_FALSE(s->inLove());
    EXPECT_FALSE(s->listening());
    EXPECT_GE(s->blackSquare->alpha(), cover - 0.02) << "the fade starts from where the cover is";
    EXPECT_NEAR(framesToMenu(400) * 0.016, 2, 0.05);
  }
}

TEST_F(CreditsTest, ADragOfMoreThan900UnitsStartsTheLoveSequenceWhichTapsCannotSkip) {
  auto s = enter(std::make_shared<CreditsState>());
  seconds(5);
  backend->audio()->clearLog();
  drag(0, 0, 800, 480);  // 933 units
  ASSERT_TRUE(s->inLove());
  EXPECT_EQ(played(), std::vector<std::string>{"music-love"});
  EXPECT_FALSE(backend->audio()->plays().back().loop);
  EXPECT_EQ(s->textfield->field()->text(), CreditsState::LOVE_SONG);
  EXPECT_NEAR(s->textfield->y(), 1700, 1) << "the text starts again from the bottom";
  EXPECT_NEAR(s->layer1->scaleX(), 1.15, 0.001);
  EXPECT_FALSE(s->listening());
  // Taps and drags change nothing; the song closes at 45 s, the menu follows 2 s later.
  int n = 1;
  for (; n < 44 * 62; n += 2) {
    tap(400, 240);
    frames(1);
    drag(0, 0, 800, 480);
  }
  EXPECT_FALSE(atMenu());
  EXPECT_EQ(s->blackSquare->alpha(), 0);
  n += framesToMenu(1000);
  EXPECT_NEAR(n * 0.016, 47, 0.05);
}

TEST_F(CreditsTest, AReleaseWhosePressBeganBeforeTheCreditsIsIgnored) {
  backend->pointerDown(0, 0);
  auto s = enter(std::make_shared<CreditsState>());
  backend->pointerUp(800, 480);
  frames(1);
  EXPECT_FALSE(s->inLove());
  EXPECT_TRUE(s->listening());
  EXPECT_FALSE(atMenu());
}

TEST_F(CreditsTest, CompletingTheLastLevelLeadsToTheEndingAfterFiveAndAHalfSecondsAndThenToTheCredits) {
  auto state = startLevel(59, playtest::fixture("climb.json"));
  ASSERT_TRUE(waitForAngle(-3.5, 0));
  tap(400, 300);
  ASSERT_TRUE(runUntil([&] { return state->completed(); }, 120));
  int n = 0;
  while (!std::dynamic_pointer_cast<Intro6State>(QBGlobals::state()) && n < 600) {
    frames(1);
    ++n;
  }
  EXPECT_NEAR(n * 0.016, 5.5, 0.05) << "the ending";
  EXPECT_EQ(played().back(), "music-end");
  n = 0;
  while (!std::dynamic_pointer_cast<CreditsState>(QBGlobals::state()) && n < 2000) {
    frames(1);
    ++n;
  }
  EXPECT_NEAR(n * 0.016, 17, 0.05) << "two scenes and 1 s of black, then the credits";
  EXPECT_EQ(played().back(), "music-credits");
}

}  // namespace
