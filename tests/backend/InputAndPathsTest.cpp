/*
 * Checks how SDL keycodes map to the game's key codes, and how the data, font and save folders are
 * found. The save folder rules are tested twice: first through userDataDir, which gets its three
 * candidate paths as arguments, then through findSaveDir, which reads the real environment. That
 * second part changes HOME and XDG_DATA_HOME for the whole process, and EnvVar objects put them
 * back at the end of each block.
 */
#include "platform/backend/KeyMap.h"
#include "platform/backend/Paths.h"
#include "platform/display/Event.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(KeyMap, SdlKeycodesBecomeTheGamesKeyCodes) {
  constexpr int scancodeKey = 1 << 30;  // SDL's keycodes for keys without a character
  struct Case {
    int sdl;
    int expected;
  };
  // Small letters become capitals, and 0 stands for a key without a game code, such as Tab. A
  // capital 'A' gives 0 too, as SDL names letter keys by their small letters.
  const std::vector<Case> cases = {
      {'a', 'A'},
      {'z', 'Z'},
      {'0', '0'},
      {'9', '9'},
      {' ', Key::Space},
      {'\r', Key::Enter},
      {27, Key::Escape},
      {scancodeKey | 79, Key::Right},
      {scancodeKey | 80, Key::Left},
      {scancodeKey | 81, Key::Down},
      {scancodeKey | 82, Key::Up},
      {scancodeKey | 88, Key::Enter},
      {scancodeKey | 270, Key::Back},
      {'\t', 0},
      {scancodeKey | 58, 0} /* F1 */,
      {'A', 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keyFromSdl(c.sdl), c.expected) << "SDL keycode " << c.sdl;
}

TEST(Paths, DataDirOverrideMustExistElseTheBuildsDataIsFound) {
  namespace fs = std::filesystem;
  std::string tmp = fs::temp_directory_path().string();
  EXPECT_EQ(findDataDir(tmp), tmp);
  // A missing override folder gives an empty string; there is no falling back to the build's data.
  EXPECT_EQ(findDataDir(tmp + "/wickfen-no-such-folder"), "");
  std::string found = findDataDir("");
  ASSERT_FALSE(found.empty());
  EXPECT_TRUE(fs::exists(fs::path(found) / "demo" / "sky.svg"));
  std::string font = findFontFile(found);
  EXPECT_EQ(fs::path(font).filename(), "Quicksand-Bold.ttf");
  EXPECT_EQ(findSaveDir("/somewhere/saves"), "/somewhere/saves");
}

// Keeps an environment variable for the test's length, putting it back after.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : _name(name) {
    // Copied before setenv can change the text behind the pointer. An empty optional means the
    // variable was unset, which is not the same as set to nothing.
    if (const char* v = std::getenv(name)) _old = v;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (_old) ::setenv(_name, _old->c_str(), 1);
    else ::unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(Paths, TheSaveFolderFollowsTheXdgRulesAndNeverFallsBackToTheLaunchFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* passwdHome;
    const char* folder;
  };
  // The first absolute path of the three wins, in the order given, and relative ones are passed
  // over. A slash at the end is not doubled.
  const Case cases[] = {
      {"/data", "/home/a", "/home/b", "/data/Wickfen/wickfen"},
      {"/data/", "/home/a", "", "/data/Wickfen/wickfen"},
      {"", "/home/a", "/home/b", "/home/a/.local/share/Wickfen/wickfen"},
      {"relative/data", "/home/a", "", "/home/a/.local/share/Wickfen/wickfen"},  // ignored
      {"", "", "/home/b", "/home/b/.local/share/Wickfen/wickfen"},
      {"", "relative-home", "/home/b", "/home/b/.local/share/Wickfen/wickfen"},
      {"", "/", "", "/.local/share/Wickfen/wickfen"},
      {"", "", "", ""},  // nowhere: progress cannot be kept
      {"rel", "rel", "rel", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(userDataDir(c.xdg, c.home, c.passwdHome), c.folder) << c.xdg << " | " << c.home << " | " << c.passwdHome;

  // The real environment: without HOME and XDG_DATA_HOME the user database's home is used.
  {
    EnvVar home("HOME", nullptr), xdg("XDG_DATA_HOME", nullptr);
    const std::string folder = findSaveDir("");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/') << folder;
    EXPECT_NE(folder.find("/.local/share/Wickfen/wickfen"), std::string::npos) << folder;
  }
  {
    EnvVar home("HOME", "/home/someone"), xdg("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(findSaveDir(""), "/home/someone/.local/share/Wickfen/wickfen");
  }
}

}  // namespace
}  // namespace platform
