// Main driven headlessly: construction order, the layout ratio, sound registration, the back
// key and the first screen.
#include "ShellSupport.h"

#include "app/Defines.h"
#include "app/Main.h"
#include "engine/QBBasic.h"
#include "engine/QBGlobals.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "platform/store/Store.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"
#include "states/DevState.h"
#include "ui/SaveNotice.h"
#include "support/Wav.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using shelltest::ShellTest;
using testing::ElementsAre;

// Builds Main on a headless backend and checks what its constructor sets up, what attachment to
// the stage adds and what removal undoes. The constructor puts the logical layout ratio, the saved
// progress and the sounds in place; attachment sets the scale mode and the ratio for the window,
// and the frames run after it bring up the first state. Much of the result lands in static members
// such as those of Defines, Main and QBGlobals, so tests put marker values there first to see what
// Main really changes.
class MainShellTest : public ShellTest {
 protected:
  // The root leaves the stage and is released before the base fixture cleans up. The pointer is
  // null when a test built no Main or has already released it, hence the check.
  void TearDown() override {
    if (game) game->removeFromParent();
    game.reset();
    ShellTest::TearDown();
  }

  // Kept in the fixture rather than in the test body, so that TearDown still releases it when an
  // ASSERT ends a test early.
  std::shared_ptr<Main> game;
};

struct RatioCase {
  int width, height;
  bool stretch;  // --stretch
  // The expected ratio is the window's shape divided by 5:3, and at most 1. With stretch, 1024x768
  // gives 1.3333 / 1.6667 = 0.8, while 2560x1080 is wider than 5:3 and stays at 1.
  double ratio;
  // The part of the window the stage is shown in, pixels.
  double shownX, shownY, shownW, shownH;
};

TEST_F(MainShellTest, LayoutRatioFollowsTheShownAreaOnAttachment) {
  const RatioCase cases[] = {
      // Exact fit from 5:3 to 16:9; outside, bars and the nearest shape of the range.
      {800, 480, false, 1, 0, 0, 800, 480},
      {1280, 720, false, 1, 0, 0, 1280, 720},
      {1920, 1080, false, 1, 0, 0, 1920, 1080},
      {1024, 768, false, 1, 0, 76.8, 1024, 614.4},  // 4:3: bars above and below
      {1280, 800, false, 1, 0, 16, 1280, 768},      // 16:10
      {2560, 1080, false, 1, 320, 0, 1920, 1080},   // 21:9: bars left and right
      {768, 1024, false, 1, 0, 281.6, 768, 460.8},  // portrait
      // --stretch: the stage fills every window and the ratio follows its shape.
      {1024, 768, true, 0.8, 0, 0, 1024, 768},
      {1280, 800, true, 0.96, 0, 0, 1280, 800},
      {2048, 1536, true, 0.8, 0, 0, 2048, 1536},
      {768, 1024, true, 0.45, 0, 0, 768, 1024},
      {2560, 1080, true, 1, 0, 0, 2560, 1080},
  };
  // The bars follow from the nearest allowed shape. 1024x768 is narrower than 5:3, so the height
  // becomes 1024 / (5/3) = 614.4 and each bar (768 - 614.4) / 2 = 76.8. 2560x1080 is wider than
  // 16:9, so the width becomes 1920 and each bar 320.
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.stretch ? " --stretch" : ""));
    // A static switch, set in each round before Main is built; otherwise the value of the previous
    // case would carry over.
    Main::STRETCH = c.stretch;
    platform::HeadlessBackend hb(c.width, c.height);
    // Any mode but ExactFit serves here, so that the check after attachment proves Main changed
    // it.
    hb.stage().setScaleMode(platform::ScaleMode::ShowAll);
    // No case expects 0.5, so finding 1 after construction shows that the constructor wrote the
    // ratio itself.
    Defines::GAME_SCALE_RATIO_X = Defines::GAME_SCALE_RATIO_Y = 0.5;
    game = std::make_shared<Main>();
    EXPECT_EQ(Defines::GAME_SCALE_RATIO_X, 1) << "construction starts from the logical stage";
    EXPECT_EQ(Defines::GAME_SCALE_RATIO_Y, 1);
    hb.stage().addChild(game);
    EXPECT_NEAR(Defines::GAME_SCALE_RATIO_X, c.ratio, 1e-12);
    EXPECT_EQ(Defines::GAME_SCALE_RATIO_Y, Defines::GAME_SCALE_RATIO_X);
    EXPECT_EQ(hb.stage().scaleMode(), platform::ScaleMode::ExactFit);
    const platform::Rect shown = hb.stage().shownArea();
    EXPECT_NEAR(shown.x, c.shownX, 1e-9);
    EXPECT_NEAR(shown.y, c.shownY, 1e-9);
    EXPECT_NEAR(shown.width, c.shownW, 1e-9);
    EXPECT_NEAR(shown.height, c.shownH, 1e-9);
    // The stage's corners land on the shown area's.
    const platform::Point br = hb.stage().viewMatrix().apply({800, 480});
    EXPECT_NEAR(br.x, c.shownX + c.shownW, 1e-9);
    EXPECT_NEAR(br.y, c.shownY + c.shownH, 1e-9);
    // The backend ends with the loop body, so the root is taken off its stage while that stage
    // still exists.
    game->removeFromParent();
    game.reset();
  }
}

// 1280x720 is wider than 5:3 and gives 1; the change to 1024x768 must then give 0.8 through the
// viewport change alone, with no new attachment.
TEST_F(MainShellTest, LayoutRatioFollowsTheWindowWhenItChangesShape) {
  Main::STRETCH = true;
  platform::HeadlessBackend hb(1280, 720);
  game = std::make_shared<Main>();
  hb.stage().addChild(game);
  EXPECT_EQ(Defines::GAME_SCALE_RATIO_X, 1);
  hb.stage().setViewport(1024, 768);
  EXPECT_NEAR(Defines::GAME_SCALE_RATIO_X, 0.8, 1e-12);
  // Attached once: moving it within the tree starts nothing again.
  hb.stage().removeChild(game);
  // NoScale is a marker: if adding the root again repeated the attachment work, the mode would be
  // back at ExactFit.
  hb.stage().setScaleMode(platform::ScaleMode::NoScale);
  hb.stage().addChild(game);
  EXPECT_EQ(hb.stage().scaleMode(), platform::ScaleMode::NoScale);
}

// Level 0 with 3 apples and level 1 with 2 make 5 apples and 1 rabbit. Completing level 1 opens
// level 2, so the screen must list three open levels.
TEST_F(MainShellTest, SavedProgressIsInForceBeforeTheFirstScreenIsBuilt) {
  GameStats saved;
  saved.recordCompletion(0, 3, 1, true);
  saved.recordCompletion(1, 2, 0, false);
  ASSERT_TRUE(platform::Store::write("wickfen5", {{"level_apples", saved.level_apples},
                                                  {"level_flowers", saved.level_flowers},
                                                  {"level_rabbits", saved.level_rabbits}}));
  // A marker that the constructor has to replace with 1.
  QBBasic::SCALE_MULTIPLIER = 7;

  platform::HeadlessBackend hb(1280, 768);
  game = std::make_shared<Main>();
  EXPECT_EQ(SharedObjectSaver::DATA, saved);
  // The global reference points into this Main, so it must not be used once the game has been
  // released.
  EXPECT_EQ(SharedObjectSaver::REFERENCE, &game->savemanager);
  EXPECT_EQ(QBBasic::SCALE_MULTIPLIER, 1);
  EXPECT_EQ(game->stepMs(), 16u);
  // The cap equals two steps of 16 ms.
  EXPECT_EQ(game->maxAccumulation(), 32u);
  EXPECT_EQ(QBGlobals::gameWidth, 800u);
  EXPECT_EQ(QBGlobals::gameHeight, 480u);
  // Construction alone makes no screen, which leaves time for the save to be loaded before any
  // state reads it.
  EXPECT_EQ(QBGlobals::state(), nullptr);

  hb.stage().addChild(game);
  hb.runFrames(3);
  auto dev = std::dynamic_pointer_cast<DevState>(QBGlobals::state());
  ASSERT_TRUE(dev);
  EXPECT_THAT(dev->lines(), testing::Contains("Progress: apples 5, rabbits 1, open levels 3"));
  EXPECT_EQ(hb.stage().frameRate(), 60);
}

// Defines::SOUNDS decides both which names count and their order. For a name present in two
// folders, the folder given first wins.
TEST_F(MainShellTest, SoundsRegisterInTheTableOrderAndMissingFilesAreSkipped) {
  testsupport::TempDir other;
  const auto audio = data.path() / "audio";
  // Written out of order, with a file that is no sound and a name the game does not use.
  testsupport::writeSilentWav(audio / "apple.wav", 20);
  testsupport::writeSilentWav(audio / "jump.wav", 20);
  testsupport::writeSilentWav(audio / "music-main.wav", 20);
  testsupport::writeSilentWav(audio / "thunder.wav", 20);
  testsupport::writeFile(audio / "laugh.wav", "not a sound");
  testsupport::writeSilentWav(other.path() / "jump.wav", 20);
  // Found only in the second folder, so it shows that the search goes on there for names the first
  // one lacks.
  testsupport::writeSilentWav(other.path() / "dust.wav", 20);

  platform::HeadlessBackend hb(800, 480);
  testing::internal::CaptureStderr();
  const int registered = Main::registerSounds({audio.string(), other.str()});
  const std::string err = testing::internal::GetCapturedStderr();
  // Four are music-main, jump and apple from the first folder and dust from the second. The file
  // thunder.wav is not in the table, and laugh.wav cannot be read as a sound.
  EXPECT_EQ(registered, 4);
  EXPECT_THAT(platform::SoundManager::instance().soundNames(),
              ElementsAre("music-main", "jump", "apple", "dust"));
  EXPECT_NE(err.find("laugh.wav"), std::string::npos) << "the broken file is named: " << err;
  const auto& loads = hb.audio()->loads();
  auto jump = std::find_if(loads.begin(), loads.end(), [](const auto& l) { return l.name == "jump"; });
  ASSERT_NE(jump, loads.end());
  EXPECT_EQ(jump->path, (audio / "jump.wav").string()) << "the data folder comes first";

  // Main registers from the data folder at construction, in the table's order.
  platform::SoundManager::instance().reset();
  game = std::make_shared<Main>();
  std::vector<std::string> names = platform::SoundManager::instance().soundNames();
  EXPECT_THAT(names, testing::IsSupersetOf({"music-main", "jump", "apple"}));
  std::vector<std::string> order;
  for (const auto& s : Defines::SOUNDS)
    if (std::find(names.begin(), names.end(), s.name) != names.end()) order.push_back(s.name);
  // Comparing whole lists also catches a registered name that the table does not hold, since the
  // filtered list would then be shorter.
  EXPECT_EQ(names, order);
}

TEST_F(MainShellTest, NoSoundFilesRegistersNothingAndTheGameRuns) {
  EXPECT_EQ(Main::registerSounds({(data.path() / "audio").string(), ""}), 0);
  EXPECT_TRUE(platform::SoundManager::instance().soundNames().empty());
}

// keyDown returns true when the key was taken. A back key that nothing takes ends the application,
// which is what the last part relies on once the root is gone.
TEST_F(MainShellTest, TheBackKeyIsSwallowedOnEveryScreenAndOtherKeysPass) {
  platform::HeadlessBackend hb(1280, 768);
  game = std::make_shared<Main>();
  // Already before the root is attached (the loading screen's two seconds).
  EXPECT_TRUE(hb.stage().keyDown(platform::Key::Back));
  hb.stage().addChild(game);
  hb.runFrames(2);

  int reached = 0;
  // Counts only events whose propagation is still open, so Back leaves the count at 0 while Escape
  // and Enter bring it to 2.
  hb.stage().addEventListener(platform::EventType::KeyDown, [&](platform::Event& e) {
    if (!e.propagationStopped) ++reached;
  });
  hb.key(platform::Key::Back);
  hb.runFrame();
  EXPECT_FALSE(hb.host().exitRequested());
  EXPECT_EQ(reached, 0);
  EXPECT_FALSE(hb.stage().keyDown(platform::Key::Escape));
  EXPECT_FALSE(hb.stage().keyDown(platform::Key::Enter));
  EXPECT_EQ(reached, 2);

  // Gone with the root: the back key leaves the application again.
  game->removeFromParent();
  game.reset();
  hb.key(platform::Key::Back);
  hb.runFrame();
  EXPECT_TRUE(hb.host().exitRequested());
}

TEST_F(MainShellTest, TheDevelopmentScreenShowsTextAndRunsTheLoop) {
  platform::HeadlessBackend hb(1280, 768);
  game = std::make_shared<Main>();
  hb.stage().addChild(game);
  hb.runFrames(61);  // a second of frames at 60 per second
  auto dev = std::dynamic_pointer_cast<DevState>(QBGlobals::state());
  ASSERT_TRUE(dev);
  // 61 frames last about 1017 ms, which makes 63 steps of 16 ms. The lower bound leaves room for
  // frames that pass before the screen exists.
  EXPECT_GE(dev->steps(), 60);
  EXPECT_LE(dev->steps(), 64);

  int texts = 0;
  for (const auto& child : dev->children())
    if (auto t = std::dynamic_pointer_cast<platform::TextNode>(child)) {
      ++texts;
      EXPECT_GT(t->textWidth(), 0) << "\"" << t->text() << "\" drawn in the game's font";
      EXPECT_NE(t->style().font.find("Quicksand-Bold.ttf"), std::string::npos);
    }
  EXPECT_GE(texts, 6);
  EXPECT_THAT(dev->lines(), testing::Contains(testing::HasSubstr("layout ratio 1.000")));

  // Something is drawn where the title stands, over the background.
  hb.draw();
  const platform::Rgba bg = hb.pixel(4, 4);
  int differing = 0;
  // Samples 120 x 35 = 4200 points and compares them with a pixel near the corner. More than 50
  // must differ, so a few stray pixels do not pass for a title.
  for (int x = 60; x < 300; x += 2)
    for (int y = 40; y < 110; y += 2) differing += !(hb.pixel(x, y) == bg);
  EXPECT_GT(differing, 50);
}

// The failed load prints the path during construction, and the notice appears after attachment.
// Once its time is over, a further failed save must not bring it back.
TEST_F(MainShellTest, ANoticeOnTopOfTheScreenSaysOnceThatProgressCannotBeSaved) {
  // A folder where the save file should be: it cannot be read, so nothing may be saved over it.
  std::filesystem::create_directories(platform::Store::pathOf("wickfen5"));
  // Discards a notice that may be pending from before, so that the one found below belongs to this
  // Main.
  platform::Store::takeNotice();
  platform::HeadlessBackend hb(800, 480);
  testing::internal::CaptureStderr();
  game = std::make_shared<Main>();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(platform::Store::pathOf("wickfen5")), std::string::npos) << err;
  hb.stage().addChild(game);
  hb.runFrames(3);

  // The notice is a direct child of the stage, beside the game root, so the search does not go
  // into the states.
  std::shared_ptr<SaveNotice> notice;
  for (const auto& child : hb.stage().children())
    if (auto n = std::dynamic_pointer_cast<SaveNotice>(child)) notice = n;
  ASSERT_TRUE(notice);
  EXPECT_EQ(hb.stage().children().back(), notice) << "above the screen";
  EXPECT_NE(notice->shown().find("Progress cannot be saved"), std::string::npos) << notice->shown();
  EXPECT_NE(notice->shown().find("is not a regular file"), std::string::npos) << notice->shown();

  // Frames for the whole display time at 60 a second, with 10 more as a margin for rounding.
  hb.runFrames(static_cast<int>(SaveNotice::SHOW_SECONDS * 60) + 10);
  EXPECT_EQ(notice->shown(), "") << "gone after a few seconds";
  // Saving into the same fault says nothing new on screen.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SharedObjectSaver::REFERENCE->levelCompleted(0, 1, 0, false));
  testing::internal::GetCapturedStderr();
  hb.runFrames(2);
  EXPECT_EQ(notice->shown(), "");
  // The failed save must also leave the folder in place instead of replacing it with a file.
  EXPECT_TRUE(std::filesystem::is_directory(platform::Store::pathOf("wickfen5")));
}

}  // namespace
