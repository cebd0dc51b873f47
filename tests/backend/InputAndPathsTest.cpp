#include "platform/backend/KeyMap.h"
#include "platform/backend/Paths.h"
#include "platform/display/Event.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace platform {
namespace {

TEST(KeyMap, SdlKeycodesBecomeTheGamesKeyCodes) {
  constexpr int scancodeKey = 1 << 30;  // SDL's keycodes for keys without a character
  struct Case {
    int sdl;
    int expected;
  };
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
  EXPECT_EQ(findDataDir(tmp + "/wickfen-no-such-folder"), "");
  std::string found = findDataDir("");
  ASSERT_FALSE(found.empty());
  EXPECT_TRUE(fs::exists(fs::path(found) / "demo" / "sky.svg"));
  std::string font = findFontFile(found);
  EXPECT_EQ(fs::path(font).filename(), "Quicksand-Bold.ttf");
  EXPECT_EQ(findSaveDir("/somewhere/saves"), "/somewhere/saves");
}

}  // namespace
}  // namespace platform
