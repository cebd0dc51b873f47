// Leaving out what is off screen never changes what is seen: a level played and photographed
// from several camera positions looks the same with culling on and off, figures that were off
// screen included (their clocks ran; they are posed when seen again).
#include "PlayTestSupport.h"

#include "app/Main.h"
#include "elements/Coin.h"
#include "engine/QBObject.h"
#include "platform/Random.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/WorldClock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using playtest::PlayTest;

// Nine planets left to right, far wider than the screen, with flowers over each.
std::string wideLevel() {
  nlohmann::json planets = nlohmann::json::array(), coins = nlohmann::json::array();
  for (int i = 0; i < 9; ++i) {
    planets.push_back({{"x", 200 + 330 * i},
                       {"y", 220 + (i % 3) * 60 - 60},
                       {"diameter", 150 - (i % 3) * 20},
                       {"rotateSpeed", i % 2 ? -40 : 30},
                       {"index", i}});
    for (int k = 0; k < 3; ++k) coins.push_back({{"x", 150 + 330 * i + 50 * k}, {"y", 60 + 20 * k}});
  }
  return nlohmann::json{{"planets", planets}, {"coins", coins}}.dump();
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlayCullingTest : public PlayTest {
 protected:
  void TearDown() override {
    platform::Stage::setCulling(true);
    PlayTest::TearDown();
  }

  // Plays the level with every frame drawn; at each camera offset (world units from where the
  // camera is) photographs the screen, then plays on. Returns the pictures' bytes and counts
  // the figures that were off screen at some step.
  std::vector<std::string> photograph(bool culling, const std::string& tag, int* offScreenSeen = nullptr) {
    platform::Stage::setCulling(culling);
    platform::seedRandom(99);
    backend->setDrawEveryFrame(true);
    auto state = startLevel(0, wideLevel());
    const double offsets[][2] = {{0, 0}, {-700, 0}, {-1500, 40}, {-2300, -30}, {120, 0}, {-2700, 0}};
    std::vector<std::string> shots;
    int i = 0;
    for (const auto& o : offsets) {
      frames(25);
      if (offScreenSeen)
        for (const auto& coin : state->coins)
          if (coin->armature && coin->armature->offScreen()) ++*offScreenSeen;
      const double x = state->content->x(), y = state->content->y();
      state->content->setPosition(x + o[0], y + o[1]);
      const std::string file = shots.emplace_back(tag + std::to_string(i++) + ".png");
      backend->draw();
      backend->screenshot(pictures.file(file));
      state->content->setPosition(x, y);
    }
    for (std::string& s : shots) s = readAll(pictures.file(s));
    game->removeFromParent();
    game.reset();
    return shots;
  }

  testsupport::TempDir pictures;
};

TEST_F(PlayCullingTest, ScreensAreTheSameWithCullingOnAndOff) {
  int offScreen = 0;
  const auto on = photograph(true, "on", &offScreen);
  EXPECT_GT(offScreen, 0) << "some figures must have been off screen for the test to mean anything";
  const auto off = photograph(false, "off");
  ASSERT_EQ(on.size(), off.size());
  for (size_t i = 0; i < on.size(); ++i) {
    SCOPED_TRACE("camera position " + std::to_string(i));
    EXPECT_FALSE(on[i].empty());
    EXPECT_TRUE(on[i] == off[i]);
  }
}

}  // namespace
