// The demo scene as the executable shows it, headless: its picture and its tappable star.
#include "platform/backend/DemoScene.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Paths.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

class DemoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string data = findDataDir("");
    std::string font = findFontFile(data);
    ASSERT_FALSE(data.empty());
    ASSERT_FALSE(font.empty());
    scene = buildDemoScene(hb.stage(), data, font);
    hb.setDrawEveryFrame(false);  // drawn when a pixel is read
    hb.runFrames(60);
  }
  // Stage units to pixels at 1280 x 768 (1.6 per unit).
  Rgba at(double sx, double sy) { return hb.pixel(static_cast<int>(sx * 1.6), static_cast<int>(sy * 1.6)); }

  HeadlessBackend hb{1280, 768};
  std::shared_ptr<DemoScene> scene;
};

TEST_F(DemoSceneTest, PictureHasItsColoursWhereTheyBelong) {
  Rgba sky = at(10, 10);  // deep dusk violet
  EXPECT_LT(sky.r, 60);
  EXPECT_LT(sky.g, 40);
  EXPECT_GT(sky.b, sky.g);

  Rgba moon = at(demo::MOON_X, demo::MOON_Y);  // pale cream disc
  EXPECT_GT(moon.r, 235);
  EXPECT_GT(moon.g, 225);
  EXPECT_GT(moon.b, 180);

  Rgba planet = at(demo::PLANET_X, demo::PLANET_Y);  // green, whatever its turn
  EXPECT_GT(planet.g, planet.r + 30);
  EXPECT_GT(planet.g, planet.b + 30);

  Rgba star = at(demo::STAR_X, demo::STAR_Y);  // gold
  EXPECT_GT(star.r, 220);
  EXPECT_GT(star.g, 170);
  EXPECT_LT(star.b, 120);

  // The girl's cape, the warmest red on the screen, just above the planet.
  Rgba cape = at(demo::PLANET_X - 14, demo::PLANET_Y - demo::PLANET_RADIUS - 20);
  EXPECT_GT(cape.r, 170);
  EXPECT_LT(cape.g, 60);
  EXPECT_LT(cape.b, 70);

  // The title is drawn in light letters across the top middle.
  ASSERT_GT(scene->title->textWidth(), 100);
  int light = 0;
  for (int x = 420; x < 860; x += 2)
    for (int y = 90; y < 170; y += 2) {
      Rgba p = hb.pixel(x, y);
      if (p.r > 230 && p.g > 220) ++light;
    }
  EXPECT_GT(light, 300);
}

TEST_F(DemoSceneTest, TappingTheStarTintsItAndTappingAgainClearsIt) {
  Rgba before = at(demo::STAR_X, demo::STAR_Y);
  hb.tap(demo::STAR_X, demo::STAR_Y);
  hb.runFrame();
  EXPECT_EQ(scene->starTaps, 1);
  Rgba tinted = at(demo::STAR_X, demo::STAR_Y);
  EXPECT_LT(tinted.g, before.g - 60) << "the star turns rose";

  hb.tap(demo::STAR_X + 200, demo::STAR_Y);  // the sky: not the star
  hb.runFrame();
  EXPECT_EQ(scene->starTaps, 1);

  hb.tap(demo::STAR_X, demo::STAR_Y);
  hb.runFrame();
  EXPECT_EQ(scene->starTaps, 2);
  Rgba cleared = at(demo::STAR_X, demo::STAR_Y);
  EXPECT_NEAR(cleared.g, before.g, 4);
}

TEST_F(DemoSceneTest, PlanetTurnsOnTheTweenClock) {
  // 16 s per turn: after 1 s of frames, 22.5 degrees.
  EXPECT_NEAR(scene->planet->rotation(), 22.5, 0.1);
  hb.runFrames(120);
  EXPECT_NEAR(scene->planet->rotation(), 67.5, 0.1);
  EXPECT_TRUE(hb.stage().contains(scene->star.get()));
}

}  // namespace
}  // namespace platform
