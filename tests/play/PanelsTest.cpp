// The level-complete window's reveal, the pause menu and the sound toggle.
#include "PlayTestSupport.h"

#include "app/Defines.h"
#include "app/Main.h"
#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tweens.h"
#include "ui/LevelCompleteWindow.h"
#include "ui/MuteButton.h"
#include "ui/PauseMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using playtest::PlayTest;

// Plays the level-complete reveal by hand on the tween clock and works the sound toggle with taps,
// then compares what shows, where it sits and what was heard. In the reveal test, clockTo keeps
// _now in step with the tween engine, while the sounds are read from the audio backend's log and
// its list of playing sounds. Defines::CURRENTLEVEL and the SoundManager are shared state, so a
// test that depends on a level or a volume change sets it before building the widget.
class PanelTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Main::registerSounds({data.str() + "/audio"});
  }
  // Moves the tween clock to `t` seconds after show() in steps of at most 10 ms.
  void clockTo(double t) {
    // The small tolerance keeps rounding in the summed steps from causing one more, vanishingly
    // short advance.
    while (_now < t - 1e-12) {
      const double dt = std::min(0.01, t - _now);
      platform::Tweens::advance(dt);
      _now += dt;
    }
  }
  // Counts starts since the log was last cleared, whether or not the sound is still playing.
  int soundsPlayed(const std::string& name) {
    auto plays = backend->audio()->plays();
    return static_cast<int>(
        std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.name == name; }));
  }
  double _now = 0;
};

struct RevealCase {
  const char* name;
  int level;  // Defines::CURRENTLEVEL while the window shows (already advanced)
  // apples is the index of the last apple lit, so -1 means none and 2 means all three.
  int total, collected, rabbits, apples;
  double rabbitAt;   // end of the count; the hop starts here
  double applesAt;   // first apple
  double buttonsAt;  // infinity: never
  const char* counter;
};

TEST_F(PanelTest, TheRevealCountsTheFlowersThenTheRabbitThenTheApplesThenTheButtons) {
  const double never = std::numeric_limits<double>::infinity();
  // The count takes 0.05 s a flower, so 12 flowers end at 0.6 and 15 at 0.75; the apples start 1 s
  // after that, even when there is no rabbit.
  const RevealCase cases[] = {
      {"12 of 15, the rabbit, 3 apples", 6, 15, 12, 1, 2, 0.6, 1.6, 3.0, "12/15"},
      {"nothing gathered", 6, 0, 0, 0, -1, 0, 1.0, 1.0, "0/0"},
      {"every flower, one apple", 6, 15, 15, 1, 0, 0.75, 1.75, 1.75, "15/15"},
      {"the game's last level", 60, 15, 12, 1, 2, 0.6, 1.6, never, "12/15"},
  };
  for (const RevealCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The tween clock is shared, so tweens left from the previous case would otherwise advance
    // along with this one.
    platform::Tweens::killAll();
    backend->audio()->clearLog();
    Defines::CURRENTLEVEL = c.level;
    auto w = std::make_shared<LevelCompleteWindow>();
    backend->stage().addChild(w);
    _now = 0;
    // Started so that the end of the count can be shown to stop the flower loop alone and not
    // every sound.
    platform::SoundManager::instance().play("music-game-end");
    w->show(c.total, c.collected, c.rabbits, c.apples);
    EXPECT_EQ(w->flowersShown(), "0/" + std::to_string(c.total));
    // The count's sound loops while the count runs.
    auto flowerLoops = [&] {
      const auto& now = backend->audio()->playing();
      return std::any_of(now.begin(), now.end(), [](const auto& p) { return p.name == "flower" && p.loop; });
    };
    EXPECT_EQ(flowerLoops(), c.collected > 0);
    // The last time the loop was heard; -1 stands for not at all.
    double flowerHeard = -1;
    ASSERT_TRUE(w->timeline());
    EXPECT_NEAR(*w->timeline()->labelTime("rabbit"), c.rabbitAt, 1e-9);
    EXPECT_NEAR(*w->timeline()->labelTime("apples"), c.applesAt, 1e-9);
    // The label's time is dereferenced, so it is asked for only where buttons are expected.
    if (c.buttonsAt != never) {
      EXPECT_NEAR(*w->timeline()->labelTime("buttons"), c.buttonsAt, 1e-9);
    }

    // Play the reveal to 4 s in 10 ms frames, noting when each part first shows.
    const double restY = w->rabbit1->y();
    // y grows downwards, so lowestRabbit, the smallest y seen, is the top of the hop.
    double rabbitShown = never, buttonsShown = never, counterDone = never, lowestRabbit = restY;
    double applesShown[3] = {never, never, never};
    double biggestApple = 0;
    const std::shared_ptr<platform::Bitmap> full[] = {w->apple1a, w->apple2a, w->apple3a};
    const std::shared_ptr<platform::Bitmap> empty[] = {w->apple1b, w->apple2b, w->apple3b};
    // Integer division: 12 flowers give "6/15", looked for around 0.3 s, and 15 give "7/15",
    // around 0.375 s.
    const std::string halfway = std::to_string(c.collected / 2) + "/" + std::to_string(c.total);
    bool sawHalfway = c.collected == 0;
    // 4 s lies past the latest expected event, the buttons at 3.0.
    while (_now < 4) {
      // One step per pass, so times are noted on a 10 ms grid; the tolerances of 0.011 allow one
      // step plus rounding.
      clockTo(_now + 0.01);
      if (rabbitShown == never && w->rabbit1->visible()) rabbitShown = _now;
      if (buttonsShown == never && w->continueBtn->visible()) buttonsShown = _now;
      if (counterDone == never && w->flowersShown() == c.counter) counterDone = _now;
      if (w->flowersShown() == halfway && std::abs(_now - c.rabbitAt / 2) < 0.03) sawHalfway = true;
      lowestRabbit = std::min(lowestRabbit, w->rabbit1->y());
      for (int i = 0; i < 3; ++i) {
        if (applesShown[i] == never && full[i]->visible()) {
          applesShown[i] = _now;
          EXPECT_FALSE(empty[i]->visible()) << "apple " << i + 1;
        }
      }
      biggestApple = std::max(biggestApple, w->apple1a->scaleX());
      if (flowerLoops()) flowerHeard = _now;
    }
    // and stops with it; the music plays on.
    if (c.collected > 0) {
      // The last pass that still hears the loop is the one before the count ends, so a count
      // ending at 0.6 is last heard near 0.59.
      EXPECT_NEAR(flowerHeard, c.rabbitAt - 0.01, 0.011);
    } else {
      EXPECT_EQ(flowerHeard, -1);
    }
    const auto& playing = backend->audio()->playing();
    EXPECT_TRUE(std::any_of(playing.begin(), playing.end(),
                            [](const auto& p) { return p.name == "music-game-end"; }));
    EXPECT_TRUE(sawHalfway) << "a linear count in whole numbers";
    // With nothing gathered the counter is right from the start, but the first look at it comes at
    // 0.01.
    EXPECT_NEAR(counterDone, std::max(c.rabbitAt, 0.01), 0.011);
    EXPECT_EQ(w->rabbit2->visible(), c.rabbits == 0);
    if (c.rabbits > 0) {
      EXPECT_NEAR(rabbitShown, c.rabbitAt, 0.011);
      EXPECT_NEAR(lowestRabbit, restY - 15, 0.1) << "the hop";
      EXPECT_NEAR(w->rabbit1->y(), restY, 1e-9) << "and back down";
    } else {
      EXPECT_EQ(rabbitShown, never);
    }
    for (int i = 0; i < 3; ++i) {
      // With applesAt 1.6 the three apples show at 1.6, 2.1 and 2.6; an index of -1 lets none
      // through.
      if (i <= c.apples)
        EXPECT_NEAR(applesShown[i], c.applesAt + 0.5 * i, 0.011) << "apple " << i + 1;
      else
        EXPECT_EQ(applesShown[i], never) << "apple " << i + 1;
    }
    EXPECT_EQ(soundsPlayed("apple"), c.apples + 1);
    // Each lit apple swells past its full size and settles back to 1; the first apple is measured
    // for it.
    if (c.apples >= 0) {
      EXPECT_NEAR(biggestApple, 1.2, 0.01);
      EXPECT_NEAR(w->apple1a->scaleX(), 1, 1e-9);
    }
    if (c.buttonsAt == never) {
      EXPECT_EQ(buttonsShown, never);
    } else {
      EXPECT_NEAR(buttonsShown, c.buttonsAt, 0.011);
    }
    for (const auto& b : {w->continueBtn, w->replayBtn, w->menuBtn})
      EXPECT_EQ(b->visible(), c.buttonsAt != never);
    EXPECT_FALSE(w->moregamesBtn->visible()) << "no publisher's page is set";
    if (c.buttonsAt != never) {
      EXPECT_EQ(w->continueBtn->alpha(), 1);
      // The three buttons share the row evenly, centred where the four stand: no hole.
      EXPECT_DOUBLE_EQ(w->menuBtn->x() - w->replayBtn->x(), w->continueBtn->x() - w->menuBtn->x());
      EXPECT_DOUBLE_EQ(w->menuBtn->x(), (22 + 367) / 2.0);
    }
    EXPECT_EQ(w->flowersShown(), c.counter);

    // show runs once.
    w->show(3, 3, 0, -1);
    EXPECT_EQ(w->flowersShown(), c.counter);
    w->removeFromParent();
  }
}

TEST_F(PanelTest, TheWindowTitleNamesTheLevelPlayedFromOne) {
  // The level number counts from zero and the title adds one, so 13 reads as level 14.
  Defines::CURRENTLEVEL = 13;
  LevelCompleteWindow w;
  EXPECT_EQ(w.titleText->text(), "Level 14 completed");
  // Before show runs, the buttons and the full apples are hidden and the empty apples stand in
  // their places.
  EXPECT_FALSE(w.continueBtn->visible());
  EXPECT_FALSE(w.apple1a->visible());
  EXPECT_TRUE(w.apple1b->visible());
}

TEST_F(PanelTest, TheSoundToggleShowsTheMasterVolumeAndFlipsItOnAClick) {
  auto& sounds = platform::SoundManager::instance();
  sounds.setMasterVolume(0.5);  // never set by the game: audible all the same
  auto toggle =
      std::make_shared<MuteButton>(ResourceData::getBitmap("Mute1On"), ResourceData::getBitmap("Mute1Off"));
  backend->stage().addChild(toggle);
  toggle->setPosition(100, 100);
  EXPECT_TRUE(toggle->onSprite->visible());
  EXPECT_FALSE(toggle->offSprite->visible());

  auto [x, y] = centreOf(*toggle);
  tap(x, y);
  frames(1);
  EXPECT_EQ(sounds.masterVolume(), 0);
  EXPECT_FALSE(toggle->onSprite->visible());
  EXPECT_TRUE(toggle->offSprite->visible());

  // A toggle built later (another screen) shows the mute at once; the focus mute flag is not
  // the master volume and changes no picture.
  auto later =
      std::make_shared<MuteButton>(ResourceData::getBitmap("Mute2On"), ResourceData::getBitmap("Mute2Off"));
  // The picture follows the master volume, now 0, as soon as the toggle is built, without a click
  // of its own.
  EXPECT_TRUE(later->offSprite->visible());
  sounds.setMuted(true);
  later->checkMute();
  EXPECT_TRUE(later->offSprite->visible());
  sounds.setMuted(false);

  tap(x, y);
  frames(1);
  // Unmuting sets full volume; the 0.5 from before the mute does not come back.
  EXPECT_EQ(sounds.masterVolume(), 1);
  EXPECT_TRUE(toggle->onSprite->visible());
  EXPECT_FALSE(toggle->offSprite->visible());
}

TEST_F(PanelTest, ThePauseMenusSoundToggleSitsBesideItsCaption) {
  PauseMenu menu;
  EXPECT_EQ(menu.titleText->text(), "PAUSED");
  EXPECT_EQ(menu.muteButton->x(), 260);
  EXPECT_EQ(menu.muteButton->y(), 135);
  EXPECT_EQ(menu.soundTitle->x(), 150);
  EXPECT_EQ(menu.resumeBtn->x(), 362);
  EXPECT_EQ(menu.menuBtn->x(), 22);
  // Holds only while the shared master volume is above 0 when the menu is built.
  EXPECT_TRUE(menu.muteButton->onSprite->visible());
}

}  // namespace
