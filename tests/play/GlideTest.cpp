// The parallax glide: each target starts a fresh eased glide from where the node stands, on
// the tween clock; stopping every tween stops it, and a later target starts it again.
#include "utils/Glide.h"

#include "platform/display/DisplayObject.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(GlideTest, EachTargetStartsAFreshGlideFromWhereTheNodeStands) {
  platform::Tweens::killAll();
  auto node = std::make_shared<platform::DisplayObject>();
  Glide glide(node, 0.5);
  glide.to(100);
  EXPECT_EQ(node->x(), 0) << "it first moves with the clock";
  platform::Tweens::advance(0.25);
  EXPECT_NEAR(node->x(), 75, 1e-9) << "quadratic ease-out, half way in time";
  glide.to(100);  // from 75
  platform::Tweens::advance(0.25);
  EXPECT_NEAR(node->x(), 75 + 25 * 0.75, 1e-9);
  platform::Tweens::advance(1);
  EXPECT_NEAR(node->x(), 100, 1e-9);
  EXPECT_FALSE(glide.gliding());

  glide.to(-100);
  platform::Tweens::advance(0.1);
  const double stopped = node->x();
  platform::Tweens::killAll();
  platform::Tweens::advance(0.3);
  EXPECT_EQ(node->x(), stopped) << "stopped with every tween";
  glide.to(0);
  platform::Tweens::advance(0.5);
  EXPECT_NEAR(node->x(), 0, 1e-9) << "a new target after the stop glides again";
  platform::Tweens::killAll();
}

}  // namespace
