// The camera: the framing of the current and the next planet, and following her flight.
#include "PlayTestSupport.h"

#include "engine/QBObject.h"

#include <gtest/gtest.h>

namespace {

using playtest::PlayTest;

struct FramingCase {
  const char* fixture;
  double rectY, rectHeight, scale, contentY;
};

TEST_F(PlayTest, SetUpFramesTheFirstTwoPlanetsAndGlidesThereInOneSecond) {
  // Current planet (200, 200) and next (500, 100), both 100 across; a flower at (300, 10)
  // between them raises the top to 20 above it.
  const FramingCase cases[] = {
      {"camera.json", -30, 400, 1.2, 30},
      {"cameraFlower.json", -90, 460, 480.0 / 460, 90},
  };
  for (const FramingCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto state = startLevel(0, playtest::fixture(c.fixture));
    ASSERT_TRUE(state->isPlaying);
    EXPECT_DOUBLE_EQ(state->cameraRect.x, 0);
    EXPECT_DOUBLE_EQ(state->cameraRect.y, c.rectY);
    EXPECT_DOUBLE_EQ(state->cameraRect.width, 550);
    EXPECT_DOUBLE_EQ(state->cameraRect.height, c.rectHeight);
    // The glide starts from (0, 150) at scale 1.
    frames(30);
    EXPECT_GT(state->content->scaleX(), 1);
    EXPECT_LT(state->content->scaleX(), c.scale);
    frames(40);
    EXPECT_NEAR(state->content->x(), 40, 1e-9);
    EXPECT_NEAR(state->content->y(), c.contentY, 1e-9);
    EXPECT_NEAR(state->content->scaleX(), c.scale, 1e-9);
    EXPECT_NEAR(state->content->scaleY(), c.scale, 1e-9);
  }
}

}  // namespace
