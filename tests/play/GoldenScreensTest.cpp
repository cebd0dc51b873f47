// Golden pictures of the screens before a level (fresh record, 800 x 480, software renderer):
// each screen's screenshot is compared with the stored one. A pixel counts as different when
// a channel is off by more than kChannelTolerance, and a screen passes while at most
// kDifferentShare of its pixels differ: enough for text hinted a little differently, far too
// little for a picture or button out of place. WICKFEN_UPDATE_GOLDENS=1 writes the pictures
// instead (look at them before committing).
#include "MenuTestSupport.h"

#include "states/MenuState.h"
#include "states/SelectLevelState.h"
#include "states/SelectWorldState.h"
#include "states/SplashOrvaneState.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using playtest::MenuTest;

constexpr int kChannelTolerance = 40;
constexpr double kDifferentShare = 0.01;

class GoldenTest : public MenuTest {
 protected:
  static std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(WICKFEN_TEST_DIR) / "goldens" / (name + ".png");
  }

  // Compares the backend's picture now with the golden `name`.
  void expectLikeGolden(const std::string& name) {
    const auto file = golden(name);
    if (const char* update = std::getenv("WICKFEN_UPDATE_GOLDENS"); update && std::string(update) == "1") {
      backend->screenshot(file.string());
      return;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    SDL_Surface* g = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->w, backend->pixelWidth());
    ASSERT_EQ(g->h, backend->pixelHeight());
    long different = 0;
    for (int y = 0; y < g->h; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(g->pixels) + y * g->pitch);
      for (int x = 0; x < g->w; ++x) {
        const uint32_t want = row[x];
        const platform::Rgba got = backend->pixel(x, y);
        const int dr = std::abs(int((want >> 16) & 0xff) - got.r);
        const int dg = std::abs(int((want >> 8) & 0xff) - got.g);
        const int db = std::abs(int(want & 0xff) - got.b);
        different += std::max({dr, dg, db}) > kChannelTolerance;
      }
    }
    const double share = double(different) / (double(g->w) * g->h);
    SDL_FreeSurface(g);
    if (share > kDifferentShare) {
      const auto seen = std::filesystem::temp_directory_path() / ("wickfen-" + name + "-seen.png");
      backend->screenshot(seen.string());
      ADD_FAILURE() << name << ": " << share * 100 << " % of the pixels differ from " << file
                    << " (seen: " << seen << ")";
    }
  }
};

TEST_F(GoldenTest, TheScreensBeforeALevelLookAsStored) {
  boot();
  ASSERT_TRUE(current<SplashOrvaneState>());
  frames(125);  // 2 s
  expectLikeGolden("splash");
  ASSERT_TRUE(runUntil([] { return current<MenuState>() != nullptr; }, 200));
  frames(220);  // everything faded in
  expectLikeGolden("menu");
  show<SelectWorldState>();
  frames(80);
  expectLikeGolden("select-world");
  show<SelectLevelState>();
  frames(220);
  expectLikeGolden("select-level");
}

}  // namespace
