// A level drawn between its steps: the heroine in flight is drawn between her places before
// and after the last step, by how far the frame lies into the next one; what the steps move
// is drawn by the steps taken and that share alone, and a replay draws what its session drew.
#include "PlayTestSupport.h"

#include "elements/Hero.h"
#include "elements/Planet.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using playtest::PlayTest;

TEST_F(PlayTest, AFrameBetweenTwoStepsDrawsHerBetweenHerTwoPlaces) {
  auto state = startLevel(0, playtest::fixture("camera.json"));
  ASSERT_TRUE(waitForAngle(-20, 20));
  tap(400, 300);
  frames(6);
  auto hero = state->hero;
  ASSERT_TRUE(hero->jumping);
  // 16 ms frames: one step each, nothing left over, so she is drawn where the last step
  // found her.
  const double x0 = hero->x(), y0 = hero->y();
  frames(1);
  const double x1 = hero->x(), y1 = hero->y();
  ASSERT_NE(x0, x1);
  ASSERT_NE(y0, y1);
  EXPECT_DOUBLE_EQ(hero->drawnLocalMatrix().tx, x0);
  EXPECT_DOUBLE_EQ(hero->drawnLocalMatrix().ty, y0);
  // Frames of 4 ms: no step, a quarter, a half, three quarters of the way to her place now.
  backend->setFixedDelta(4);
  for (int quarter = 1; quarter <= 3; ++quarter) {
    SCOPED_TRACE(quarter);
    frames(1);
    EXPECT_DOUBLE_EQ(hero->x(), x1);  // the game sees her where she is
    EXPECT_DOUBLE_EQ(hero->y(), y1);
    const double f = quarter / 4.0;
    EXPECT_NEAR(hero->drawnLocalMatrix().tx, x0 + (x1 - x0) * f, 1e-9);
    EXPECT_NEAR(hero->drawnLocalMatrix().ty, y0 + (y1 - y0) * f, 1e-9);
  }
  // And what is drawn is that: her place in the picture is the drawn one.
  backend->draw();
  const auto drawn = hero->drawnGlobalMatrix();
  const auto now = hero->globalMatrix();
  EXPECT_NE(drawn.tx, now.tx);
}

// A picture of the backend, every pixel.
std::vector<platform::Rgba> picture(platform::HeadlessBackend& backend) {
  std::vector<platform::Rgba> px;
  for (int y = 0; y < backend.pixelHeight(); ++y)
    for (int x = 0; x < backend.pixelWidth(); ++x) px.push_back(backend.pixel(x, y));
  return px;
}

struct FrameTimes {
  const char* display;
  std::vector<uint32_t> pattern;  // ms, repeated
};

TEST_F(PlayTest, AReplayDrawsThePicturesOfItsSessionAtTheFrameTimesOfAnyDisplay) {
  const FrameTimes displays[] = {
      {"60 Hz", {17, 17, 16}}, {"75 Hz", {13, 13, 14}}, {"144 Hz", {7, 7, 7, 7, 7, 7, 6}}, {"240 Hz", {4}}};
  for (const FrameTimes& d : displays) {
    SCOPED_TRACE(d.display);
    startAgain();
    startLevel(0, playtest::fixture("camera.json"));
    // Two jumps, the pictures taken in flight, between steps.
    std::vector<platform::FrameInput> session;
    std::vector<std::vector<platform::Rgba>> seen;
    std::vector<double> shares;
    for (int f = 0; f < 1200; ++f) {
      if (f == 100 || f == 500) tap(400, 300);
      backend->setFixedDelta(d.pattern[static_cast<size_t>(f) % d.pattern.size()]);
      session.push_back(backend->runFrame());
      if (f % 97 == 13) {
        seen.push_back(picture(*backend));
        shares.push_back(platform::DisplayObject::stepFraction());
      }
    }
    // Some pictures are drawn between steps.
    EXPECT_TRUE(std::any_of(shares.begin(), shares.end(), [](double a) { return a > 0.1 && a < 0.9; }));
    startAgain();
    startLevel(0, playtest::fixture("camera.json"));
    size_t shot = 0;
    for (int f = 0; f < 1200; ++f) {
      backend->runFrame(session[static_cast<size_t>(f)]);
      if (f % 97 != 13) continue;
      EXPECT_DOUBLE_EQ(platform::DisplayObject::stepFraction(), shares[shot]);
      EXPECT_TRUE(picture(*backend) == seen[shot]) << "picture " << shot << " (frame " << f << ") differs";
      ++shot;
    }
  }
}

TEST_F(PlayTest, WhatTheStepsMoveIsDrawnTheSameAtAnyFrameTimesThatGiveTheSameStepsAndShare) {
  // Frames of 8, 4 and 2 ms from a step boundary, taps read by the same steps: at every time
  // that is a multiple of 8 ms (on a step, or half way to the next) her drawn place is the
  // same, and so is every planet's drawn turn.
  std::vector<std::vector<double>> runs;
  for (uint32_t delta : {8u, 4u, 2u}) {
    SCOPED_TRACE(delta);
    startAgain();
    backend->setFixedDelta(delta);
    auto state = startLevel(0, playtest::fixture("camera.json"));
    while (QBGlobals::game()->accumulator() != 0) backend->runFrame();
    std::vector<double> drawn;
    int steps = 0;
    for (int ms = 0; ms < 16 * 200;) {
      // Given in the first frame after a step, a tap is read by the next step.
      if (ms % 16 == 0 && (steps == 40 || steps == 120)) tap(400, 300);
      backend->runFrame();
      ms += static_cast<int>(delta);
      if (ms % 16 == 0) ++steps;
      if (ms % 8 != 0) continue;
      const platform::Matrix her = state->hero->drawnLocalMatrix();
      drawn.insert(drawn.end(), {her.tx, her.ty, her.a, her.b});
      for (const auto& p : state->planets) drawn.push_back(p->drawnLocalMatrix().b);
    }
    runs.push_back(std::move(drawn));
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0], runs[2]);
}

}  // namespace
