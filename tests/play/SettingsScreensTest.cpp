// The desktop's screens over the menu and the paused level: settings (kept beside the save,
// surviving a damaged file), the controls page, the quit question and the pause panel's
// restart, driven by keys and by taps as a player does.
#include "MenuTestSupport.h"

#include "app/Defines.h"
#include "app/Main.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "plugins/PlayerSettings.h"
#include "plugins/SharedObjectSaver.h"
#include "states/MenuState.h"
#include "ui/ConfirmPanel.h"
#include "ui/HelpPanel.h"
#include "ui/KeyFocus.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsPanel.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
namespace Key = platform::Key;
using playtest::MenuTest;
using Kind = platform::SoundManager::Kind;

// Reads in binary mode so that two snapshots compare byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Matches case-sensitively and within one string at a time: a phrase split over two texts is not
// found, and an empty list gives false.
bool mentions(const std::vector<std::string>& texts, const std::string& what) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.find(what) != std::string::npos; });
}

class SettingsTest : public MenuTest {
 protected:
  // The cast gives null both when nothing is open and when another panel is, so callers assert the
  // result before using it.
  std::shared_ptr<SettingsPanel> settingsOver(const std::shared_ptr<MenuState>& menu) {
    return std::dynamic_pointer_cast<SettingsPanel>(menu->overlay());
  }
  // A press at a point of a node given in its own units.
  void tapIn(const platform::DisplayObject& node, double lx, double ly) {
    // The same node is measured twice, in the coordinates tap() takes and in its own units, and
    // the point is carried over in proportion. With own.x 0, own.width 200, r.x 100 and r.width
    // 100, lx 50 becomes 100 + 50 * 100 / 200 = 125. The node must have a width and height above
    // zero, and the mapping holds only while it is not rotated.
    const platform::Rect r = node.getBounds(nullptr);
    const platform::Rect own = node.getBounds(&node);
    tap(r.x + (lx - own.x) * r.width / own.width, r.y + (ly - own.y) * r.height / own.height);
    frames(1);
  }
  // Reads the record back through the store instead of asking PlayerSettings::current(), so a
  // check on it shows that a change was really written.
  static nlohmann::json kept() { return platform::Store::read(PlayerSettings::SLOT); }
};

// Walks the rows from top to bottom by keys alone. Each Left takes 10 off a value that starts at
// 100, and after each change the test looks at what the setting drives (sound kind, window, stage)
// or at the current record; the stored record is compared once at the end.
TEST_F(SettingsTest, KeysOpenSettingsFromTheMenuAndEveryChangeIsHeardAppliedAndKept) {
  auto menu = show<MenuState>();
  ASSERT_TRUE(menu->settingsBtn && menu->helpBtn && menu->quitBtn) << "a desktop build has them";
  // From Play the ring goes right to the corner's buttons: settings first.
  press(Key::Right);
  press(Key::Enter);
  auto settings = settingsOver(menu);
  ASSERT_TRUE(settings) << "Enter on the settings button opens them";
  EXPECT_TRUE(settings->focus().shown()) << "opened by a key, the ring shows at once";
  frames(2);
  EXPECT_EQ(menu->children().back(), settings) << "the menu's own ring stays under the page";

  auto& sounds = platform::SoundManager::instance();
  press(Key::Left);  // music 90
  EXPECT_EQ(PlayerSettings::current().musicVolume, 90);
  EXPECT_DOUBLE_EQ(sounds.kindVolume(Kind::Music), 0.9);
  press(Key::Down);
  // Counted after the ring has moved to the effects row, so the one extra play below can only come
  // from the change of volume.
  const int before = playsOf(SettingsPanel::EFFECT_SAMPLE);
  press(Key::Left);  // effects 90, heard at once
  EXPECT_DOUBLE_EQ(sounds.kindVolume(Kind::Effect), 0.9);
  EXPECT_EQ(playsOf(SettingsPanel::EFFECT_SAMPLE), before + 1);
  press(Key::Down);
  press(Key::Enter);  // fullscreen
  EXPECT_TRUE(backend->host().fullscreen());
  press(Key::Down);
  press(Key::Right);  // calm on
  EXPECT_TRUE(PlayerSettings::calmNow());
  press(Key::Down);
  press(Key::Left);  // slower: 90 %
  press(Key::Left);  // 80 %
  EXPECT_EQ(backend->stage().speedPercent(), 80u);
  // The whole object is compared, so a missing or an additional key fails as well as a wrong
  // value.
  EXPECT_EQ(kept(), (nlohmann::json{{"music", 90}, {"effects", 90}, {"fullscreen", true}, {"calm", true},
                                    {"speed", 80}}));
  EXPECT_TRUE(platform::Store::read("wickfen5").empty()) << "the progress record is not written";

  // Escape closes them and gives the keys back to the menu.
  press(Key::Escape);
  frames(1);
  EXPECT_FALSE(menu->overlay());
  EXPECT_TRUE(current<MenuState>() == menu) << "Escape on the settings does not leave the menu";
}

TEST_F(SettingsTest, TapsDriveTheSlidersSwitchesAndSpeedAndTheBackPlaqueClosesThem) {
  auto menu = show<MenuState>();
  click(*menu->settingsBtn);
  auto settings = settingsOver(menu);
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->focus().shown()) << "opened by a tap, no ring";
  // The track's 0 % and 25 % marks (picture units of the slider).
  tapIn(*settings->musicSlider, SettingsPanel::TRACK_START, 14);
  EXPECT_EQ(PlayerSettings::current().musicVolume, 0);
  // A quarter of the span past the start is 25 %. The tap goes through the scaled bounds, so one
  // percent either way is accepted.
  tapIn(*settings->effectsSlider, SettingsPanel::TRACK_START + SettingsPanel::TRACK_SPAN / 4, 14);
  EXPECT_NEAR(PlayerSettings::current().effectsVolume, 25, 1);
  click(*settings->calmBox);
  EXPECT_TRUE(PlayerSettings::current().calm);
  click(*settings->calmBox);
  EXPECT_FALSE(PlayerSettings::current().calm);
  // Five steps of 10 would take 100 down to 50, but the value stops at 70. The one faster press
  // then gives 80, which shows that the surplus presses were not stored up.
  for (int i = 0; i < 5; ++i) click(*settings->slowerBtn);
  EXPECT_EQ(PlayerSettings::current().speedPercent, 70u) << "70 % is the slowest";
  click(*settings->fasterBtn);
  EXPECT_EQ(backend->stage().speedPercent(), 80u);
  // A press behind the panel reaches nothing of the menu.
  tap(653, 378);
  // The tap was at the Play button's place on the menu. 80 frames of 16 ms are 1.28 s, longer than
  // Play's pulse and the one second before its switch, so a press that got through would have
  // changed the state by now.
  frames(80);
  EXPECT_TRUE(current<MenuState>() == menu) << "Play under the backdrop does not answer";
  click(*settings->backBtn);
  frames(1);
  EXPECT_FALSE(menu->overlay());
  EXPECT_EQ(kept()["speed"], 80);
}

TEST_F(SettingsTest, SettingsAreKeptAcrossARestartAndADamagedFileFallsBackToTheDefaultsOnly) {
  // Music, effects, calm and speed all differ from the defaults, so a launch that fell back to
  // those could not pass the comparison below.
  const PlayerSettings changed{.musicVolume = 40, .effectsVolume = 70, .fullscreen = false, .calm = true,
                               .speedPercent = 90};
  {
    auto menu = show<MenuState>();
    PlayerSettings::current() = changed;
    ASSERT_TRUE(PlayerSettings::save());
  }
  // The next launch: everything back to the start, a new root.
  platform::Tweens::killAll();
  game->removeFromParent();
  game.reset();
  // The settings, the sound manager and the stage outlive the root. They are put back by hand, or
  // the values checked after the relaunch could simply be left over from before it.
  PlayerSettings::reset();
  platform::SoundManager::instance().setKindVolume(Kind::Music, 1);
  backend->stage().setSpeedPercent(100);
  show<MenuState>();
  EXPECT_EQ(PlayerSettings::current(), changed);
  EXPECT_DOUBLE_EQ(platform::SoundManager::instance().kindVolume(Kind::Music), 0.4);
  EXPECT_EQ(backend->stage().speedPercent(), 90u);

  // Damaged files, each beside a progress record that must stay as it is.
  SharedObjectSaver::DATA.recordCompletion(0, 2, 1, true);
  ASSERT_TRUE(SharedObjectSaver::REFERENCE->saveData());
  const fs::path progress = platform::Store::pathOf("wickfen5");
  // Taken once before the loop, so every case is held against the same snapshot and a change made
  // by an earlier case would still show.
  const std::string progressBytes = readBytes(progress);
  const fs::path file = platform::Store::pathOf(PlayerSettings::SLOT);
  // One damaged file: the text written, the settings that must result, and a fragment the reported
  // problem must contain.
  struct Case {
    const char* text;
    PlayerSettings expected;
    const char* said;
  };
  // A cut-off text and an array, which parses but is no object, both give the full defaults. In
  // the third, the object is readable and each value is judged alone: music 300, speed 85 and calm
  // "yes" fall back, while effects 20 is kept.
  const Case cases[] = {
      {"{\"music\": 40, \"spe", PlayerSettings{}, "damaged"},
      {"[1, 2]", PlayerSettings{}, "damaged"},
      {"{\"music\": 300, \"effects\": 20, \"speed\": 85, \"calm\": \"yes\"}",
       PlayerSettings{.effectsVolume = 20}, "\"music\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::writeFile(file, c.text);
    // Nothing is reset between cases, so values from the previous load must not linger: the first
    // case starts from effects 70 and has to end at 100.
    PlayerSettings::load();
    EXPECT_EQ(PlayerSettings::current(), c.expected);
    EXPECT_NE(PlayerSettings::loadProblem().find(c.said), std::string::npos) << PlayerSettings::loadProblem();
    EXPECT_NE(PlayerSettings::loadProblem().find(file.string()), std::string::npos) << "the file is named";
    EXPECT_EQ(readBytes(progress), progressBytes) << "the progress is never touched";
  }
  // A file that did not parse was moved aside and replaced by the defaults.
  testsupport::writeFile(file, "not json");
  PlayerSettings::load();
  EXPECT_EQ(kept(), (nlohmann::json{{"music", 100}, {"effects", 100}, {"fullscreen", false}, {"calm", false},
                                    {"speed", 100}}));
  int aside = 0;
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    if (e.path().filename().string().starts_with(std::string(PlayerSettings::SLOT) + ".json.corrupt")) ++aside;
  // At least one, not exactly one, because the damaged cases above may have left copies of their
  // own.
  EXPECT_GE(aside, 1);
  // The settings screen says so.
  auto menu = show<MenuState>();
  // The file is damaged and loaded again before the page opens, so the problem is current when its
  // texts are read.
  testsupport::writeFile(file, "{");
  PlayerSettings::load();
  menu->openSettings();
  EXPECT_TRUE(mentions(menu->overlay()->texts(), "damaged"));
}

TEST_F(SettingsTest, ResetProgressAsksNamingWhatIsLostAndErasesOnlyOnYes) {
  auto menu = show<MenuState>();
  // Three levels with 2 apples and 1 rabbit each give the 6 apples and 3 rabbits the question must
  // name.
  for (int level = 0; level < 3; ++level) SharedObjectSaver::DATA.recordCompletion(level, 2, 1, true);
  ASSERT_TRUE(SharedObjectSaver::REFERENCE->saveData());
  menu->openSettings(true);
  auto settings = settingsOver(menu);
  ASSERT_TRUE(settings);
  // Keys: down to the reset plaque, Enter asks.
  for (int i = 0; i < 5; ++i) press(Key::Down);
  // The rows run music, effects, fullscreen, calm, speed, so the fifth Down leaves speed for the
  // reset plaque.
  press(Key::Enter);
  auto confirm = std::dynamic_pointer_cast<ConfirmPanel>(settings->over());
  ASSERT_TRUE(confirm);
  const std::vector<std::string> said = confirm->texts();
  EXPECT_TRUE(mentions(said, "3 completed levels")) << said.front();
  EXPECT_TRUE(mentions(said, "6 apples"));
  EXPECT_TRUE(mentions(said, "3 rabbits"));
  // The safe answer is focused first: Enter keeps the progress.
  press(Key::Enter);
  frames(1);
  EXPECT_FALSE(settings->over());
  EXPECT_EQ(GameStats::totalApples(), 6);
  // Asked again by a tap and answered by a tap: erased, on disk too, settings untouched.
  click(*settings->resetBtn);
  // Fetched again because the first question has closed; the old pointer would still hold that
  // panel.
  confirm = std::dynamic_pointer_cast<ConfirmPanel>(settings->over());
  ASSERT_TRUE(confirm);
  click(*confirm->actBtn);
  EXPECT_EQ(GameStats::totalApples(), 0);
  // After the reset level 0 is open with no apples, while level 1 is closed again.
  EXPECT_EQ(SharedObjectSaver::DATA.level_apples[1], GameStats::CLOSED);
  const nlohmann::json onDisk = platform::Store::read("wickfen5");
  EXPECT_EQ(onDisk["level_apples"][1], GameStats::CLOSED) << "written over, not merged back";
  EXPECT_EQ(onDisk["level_apples"][0], 0);
  EXPECT_TRUE(settings->parent()) << "the settings stay open";
}

TEST_F(SettingsTest, TheControlsPageNamesEveryControlAndClosesByKeyOrTap) {
  auto menu = show<MenuState>();
  // The first Right reaches settings, the second the controls button.
  press(Key::Right);
  press(Key::Right);
  press(Key::Enter);
  auto help = std::dynamic_pointer_cast<HelpPanel>(menu->overlay());
  ASSERT_TRUE(help);
  const std::vector<std::string> texts = help->texts();
  for (const char* what : {"Space", "Enter", "Escape", "R", "F11", "Controller A / B", "Start"})
    EXPECT_TRUE(mentions(texts, what)) << what;
  press(Key::Escape);
  frames(1);
  EXPECT_FALSE(menu->overlay());
  click(*menu->helpBtn);
  help = std::dynamic_pointer_cast<HelpPanel>(menu->overlay());
  ASSERT_TRUE(help);
  click(*help->backBtn);
  frames(1);
  EXPECT_FALSE(menu->overlay());
}

TEST_F(SettingsTest, EscapeOnTheMenuAsksToQuitAndQuitEndsAtOnceWritingNothing) {
  auto menu = show<MenuState>();
  // Counted once the menu is up, so files written while starting belong to the baseline.
  const auto filesBefore = std::distance(fs::directory_iterator(saves.path()), fs::directory_iterator());
  press(Key::Escape);
  auto ask = std::dynamic_pointer_cast<ConfirmPanel>(menu->overlay());
  ASSERT_TRUE(ask);
  EXPECT_TRUE(mentions(ask->texts(), "Quit"));
  press(Key::Enter);  // "Stay" is focused first
  frames(1);
  EXPECT_FALSE(menu->overlay());
  EXPECT_FALSE(backend->host().exitRequested());
  // The first Escape opens the question and the second answers it as "Stay" does.
  press(Key::Escape);
  press(Key::Escape);  // Escape on the question stays too
  frames(1);
  EXPECT_FALSE(backend->host().exitRequested());
  // By taps: the corner's quit, then Quit.
  click(*menu->quitBtn);
  ask = std::dynamic_pointer_cast<ConfirmPanel>(menu->overlay());
  ASSERT_TRUE(ask);
  click(*ask->actBtn);
  EXPECT_TRUE(backend->host().exitRequested());
  EXPECT_EQ(std::distance(fs::directory_iterator(saves.path()), fs::directory_iterator()), filesBefore)
      << "quitting writes nothing";
}

class PausePagesTest : public SettingsTest {
 protected:
  std::shared_ptr<PlayState> pausedLevel() {
    // Levels count from 0, so index 13 is the one the pause panel calls "Level 14".
    auto p = startLevel(13, playtest::fixture("climb.json"));
    frames(30);
    press(Key::Escape);
    // EXPECT, not ASSERT: GoogleTest's fatal assertions return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(p->paused());
    return p;
  }
};

TEST_F(PausePagesTest, ThePausePanelNamesTheLevelAndRestartsIt) {
  auto p = pausedLevel();
  ASSERT_TRUE(p->pauseMenu->levelText);
  EXPECT_EQ(p->pauseMenu->levelText->text(), "Level 14 \u00b7 Chapter II \"The dangerous hills\"");
  click(*p->pauseMenu->restartBtn);
  frames(2);
  auto again = play();
  ASSERT_TRUE(again);
  // The test still holds p, so the new state cannot have been given the same address and the
  // comparison is reliable.
  EXPECT_NE(again, p) << "a new run of the level";
  EXPECT_EQ(Defines::CURRENTLEVEL, 13);
  EXPECT_FALSE(again->paused());
}

TEST_F(PausePagesTest, SettingsAndControlsOpenOverThePausedLevelByKeysAndTaps) {
  auto p = pausedLevel();
  // The ring starts on resume; left over restart, exit, controls and sound to settings.
  for (int i = 0; i < 5; ++i) press(Key::Left);
  press(Key::Enter);
  auto settings = std::dynamic_pointer_cast<SettingsPanel>(p->overlay());
  ASSERT_TRUE(settings);
  press(Key::Left);
  EXPECT_EQ(PlayerSettings::current().musicVolume, 90);
  press(Key::Escape);
  frames(1);
  EXPECT_FALSE(p->overlay());
  EXPECT_TRUE(p->paused()) << "Escape closes the settings, not the pause";
  click(*p->pauseMenu->helpBtn);
  auto help = std::dynamic_pointer_cast<HelpPanel>(p->overlay());
  ASSERT_TRUE(help);
  // Sampled with the page already open; a running level would add steps during the next 20 frames.
  const long steps = p->steps();
  frames(20);
  EXPECT_EQ(p->steps(), steps) << "the level stays paused under the page";
  click(*help->backBtn);
  frames(1);
  EXPECT_FALSE(p->overlay());
  // With no page open, the same key now ends the pause.
  press(Key::Escape);
  EXPECT_FALSE(p->paused());
}

}  // namespace
