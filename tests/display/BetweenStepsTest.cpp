// Drawing between the game's steps: what a step moves is drawn between its value before the
// step and its value now, by the frame's share of the next step; what changes outside the
// steps is drawn as set; a node made, added or settled in a step is drawn where it is; the
// values read back are always the ones set.
#include "platform/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

// Runs `body` as one step of the game.
template <typename F>
void inStep(F body) {
  DisplayObject::beginStep();
  body();
  DisplayObject::endStep();
}

class BetweenStepsTest : public ::testing::Test {
 protected:
  void TearDown() override { DisplayObject::setStepFraction(0); }
};

TEST_F(BetweenStepsTest, WhatAStepMovesIsDrawnBetweenItsTwoValues) {
  auto node = std::make_shared<DisplayObject>();
  node->setPosition(10, 20);
  node->setAlpha(0.5);
  inStep([&] {});  // the node as made: drawn as it is
  EXPECT_FALSE(node->drawnBetweenSteps());
  inStep([&] {
    node->setX(30);
    node->setY(60);
    node->setAlpha(1);
    node->setScaleX(3);
    node->setX(50);  // a second change in the same step: still from the step's start
  });
  struct Case {
    double fraction, x, y, alpha, scaleX;
  };
  for (const Case c : {Case{0, 10, 20, 0.5, 1}, Case{0.25, 20, 30, 0.625, 1.5}, Case{0.75, 40, 50, 0.875, 2.5}}) {
    SCOPED_TRACE(c.fraction);
    DisplayObject::setStepFraction(c.fraction);
    ASSERT_TRUE(node->drawnBetweenSteps());
    const Matrix m = node->drawnLocalMatrix();
    EXPECT_DOUBLE_EQ(m.tx, c.x);
    EXPECT_DOUBLE_EQ(m.ty, c.y);
    EXPECT_DOUBLE_EQ(m.a, c.scaleX);
    EXPECT_DOUBLE_EQ(node->drawnAlpha(), c.alpha);
    // Logic reads what was set.
    EXPECT_DOUBLE_EQ(node->x(), 50);
    EXPECT_DOUBLE_EQ(node->alpha(), 1);
  }
  // A later step that leaves it alone: drawn where it stands.
  inStep([] {});
  DisplayObject::setStepFraction(0.5);
  EXPECT_FALSE(node->drawnBetweenSteps());
  EXPECT_DOUBLE_EQ(node->drawnLocalMatrix().tx, 50);
}

TEST_F(BetweenStepsTest, ATurnGoesTheShortWayRound) {
  auto node = std::make_shared<DisplayObject>();
  node->setRotation(170);
  inStep([&] { node->setRotation(-170); });
  DisplayObject::setStepFraction(0.5);
  const Matrix m = node->drawnLocalMatrix();
  // 180 degrees: pointing left, not through 0.
  EXPECT_NEAR(m.a, -1, 1e-12);
  EXPECT_NEAR(m.b, 0, 1e-12);
}

TEST_F(BetweenStepsTest, WhatIsSetOutsideTheStepsIsDrawnAsSet) {
  auto node = std::make_shared<DisplayObject>();
  inStep([&] {
    node->setX(100);
    node->setY(100);
  });
  // A tween of the frame moves y after the step: y as set, x still between.
  node->setY(7);
  DisplayObject::setStepFraction(0.5);
  const Matrix m = node->drawnLocalMatrix();
  EXPECT_DOUBLE_EQ(m.tx, 50);
  EXPECT_DOUBLE_EQ(m.ty, 7);
}

TEST_F(BetweenStepsTest, ANodeMadeAddedOrSettledInAStepIsDrawnWhereItIs) {
  auto parent = std::make_shared<DisplayObject>();
  auto moved = std::make_shared<DisplayObject>();
  auto settled = std::make_shared<DisplayObject>();
  auto child = std::make_shared<DisplayObject>();
  settled->addChild(child);
  std::shared_ptr<DisplayObject> made;
  inStep([&] {
    made = std::make_shared<DisplayObject>();
    made->setX(300);
    moved->setX(300);
    parent->addChild(moved);  // put in a new place in the step
    settled->setX(300);
    child->setX(300);
    settled->settleTree();  // a jump to a new anchor
  });
  DisplayObject::setStepFraction(0.5);
  for (const auto& n : {made, moved, settled, child}) {
    EXPECT_FALSE(n->drawnBetweenSteps());
    EXPECT_DOUBLE_EQ(n->drawnLocalMatrix().tx, 300);
  }
  // The next step moves them on from there.
  inStep([&] {
    for (const auto& n : {made, moved, settled, child}) n->setX(400);
  });
  for (const auto& n : {made, moved, settled, child}) EXPECT_DOUBLE_EQ(n->drawnLocalMatrix().tx, 350);
  EXPECT_DOUBLE_EQ(child->drawnGlobalMatrix().tx, 700);
}

}  // namespace
}  // namespace platform
