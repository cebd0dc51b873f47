// The armature button: its pulse step by step inside the root's loop, its click area, its
// states and its rotation.
#include "CatalogueSupport.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "engine/armature/QBArmatureButton.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/ArmatureFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace cataloguetest;

namespace {

class ButtonState : public QBState {
 public:
  std::function<void(ButtonState&)> onCreate;
  std::function<void()> afterStep;
  void create() override {
    if (onCreate) onCreate(*this);
  }
  void update() override {
    QBState::update();
    if (afterStep) afterStep();
  }
};

// A button at (400, 240) with a 100 x 60 click area centred 20 units right of its origin,
// in a state that records, step by step, the button's scale and whether the action ran.
class ButtonTest : public CatalogueTest {
 protected:
  struct Step {
    double scaleX, scaleY;
    int actions;
  };

  void start(double pulse, double scale = 1) {
    paths = writeFigure(dir);
    state = std::make_shared<ButtonState>();
    // The factory is asked for once the root exists: building a root empties the cache.
    state->onCreate = [this, pulse, scale](ButtonState& s) {
      auto factory = QBGlobals::getArmatureFactory(paths.atlas, paths.textureData, paths.skeleton);
      button = std::make_shared<QBArmatureButton>(
          factory->buildArmature("stick"), [this] { ++actions; }, pulse, 100, 60, 20, 0, 400, 240);
      button->setScaleX(scale);
      button->setScaleY(scale);
      s.add(button);
      s.addChild(button);
    };
    state->afterStep = [this] {
      if (recording) steps.push_back({button->scaleX(), button->scaleY(), actions});
    };
    game = std::make_shared<QBGame>(
        800, 480, [s = state] { return s; }, 60, 60);
    backend->stage().addChild(game);
    while (!button) frame();
  }

  // Taps at a stage point and records the steps of the next `n` frames (one step each).
  void tapAndRecord(double sx, double sy, int n) {
    backend->tap(sx, sy);
    recording = true;
    for (int i = 0; i < n; ++i) frame();
    recording = false;
  }

  void TearDown() override {
    if (game) game->removeFromParent();
    game = nullptr;
    state = nullptr;
    button = nullptr;
    CatalogueTest::TearDown();
  }

  TempDir dir;
  FigurePaths paths;
  std::shared_ptr<QBGame> game;
  std::shared_ptr<ButtonState> state;
  std::shared_ptr<QBArmatureButton> button;
  int actions = 0;
  bool recording = false;
  std::vector<Step> steps;
};

TEST_F(ButtonTest, PulseOfATenthOfASecondAtSixteenMillisecondSteps) {
  for (double base : {1.0, 0.5}) {
    SCOPED_TRACE(base);
    actions = 0;
    steps.clear();
    button = nullptr;
    if (game) game->removeFromParent();
    start(0.1, base);
    // The click lands inside the area (its centre is at x 420 at scale 1, 410 at 0.5).
    tapAndRecord(400 + 20 * base, 240, 10);
    ASSERT_EQ(steps.size(), 10u);
    const double grow[] = {0.032, 0.064, 0.096, 0.1, 0.068, 0.036, 0.004, 0.004, 0, 0};
    for (int i = 0; i < 10; ++i) {
      EXPECT_NEAR(steps[i].scaleX, base + grow[i], 1e-9) << "step " << i + 1;
      EXPECT_NEAR(steps[i].scaleY, base + grow[i], 1e-9) << "step " << i + 1;
      EXPECT_EQ(steps[i].actions, i >= 8 ? 1 : 0) << "step " << i + 1;
    }
    EXPECT_FALSE(button->busy);
    EXPECT_EQ(button->state, QBArmatureButton::BUTTON_STATE_WAITING_CLICK);
  }
}

TEST_F(ButtonTest, ZeroPulseActsAtTheFirstStep) {
  start(0);
  tapAndRecord(420, 240, 3);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].actions, 1);
  EXPECT_EQ(steps[2].actions, 1);
  EXPECT_DOUBLE_EQ(steps[0].scaleX, 1);
}

TEST_F(ButtonTest, ClicksDuringThePulseAreIgnoredAndAcceptedAgainAfterTheAction) {
  start(0.1);
  tapAndRecord(420, 240, 3);
  tapAndRecord(420, 240, 7);
  EXPECT_EQ(actions, 1);
  tapAndRecord(420, 240, 10);
  EXPECT_EQ(actions, 2);
}

TEST_F(ButtonTest, OnlyTheClickAreaTakesClicks) {
  start(0);
  // The area spans x 370..470, y 210..270.
  struct Case {
    double x, y;
    int actions;
  };
  const Case cases[] = {{372, 240, 1}, {468, 268, 1}, {365, 240, 0},
                        {475, 240, 0}, {420, 205, 0}, {420, 275, 0}};
  for (const Case& c : cases) {
    actions = 0;
    tapAndRecord(c.x, c.y, 2);
    EXPECT_EQ(actions, c.actions) << "(" << c.x << ", " << c.y << ")";
  }
  // Moved by its offset, the area leaves the body (x 390..430 around the origin) behind: a
  // click on the body alone does nothing.
  button->setClickAreaOffsetX(-100);
  actions = 0;
  tapAndRecord(300, 240, 2);
  EXPECT_EQ(actions, 1);
  actions = 0;
  tapAndRecord(420, 240, 2);
  EXPECT_EQ(actions, 0);
}

TEST_F(ButtonTest, ADisabledButtonIsDimmedAndIgnoresClicks) {
  start(0);
  button->setEnabled(false);
  EXPECT_DOUBLE_EQ(button->body->alpha(), QBArmatureButton::DISABLED_ALPHA);
  tapAndRecord(420, 240, 3);
  EXPECT_EQ(actions, 0);
  button->setEnabled(true);
  EXPECT_DOUBLE_EQ(button->body->alpha(), 1);
  tapAndRecord(420, 240, 2);
  EXPECT_EQ(actions, 1);
  // An inert button pulses but does nothing.
  button->_onClick = nullptr;
  tapAndRecord(420, 240, 2);
  EXPECT_EQ(actions, 1);
}

TEST_F(ButtonTest, RotationTurnsTheBodyAndLeavesTheClickAreaUnrotated) {
  start(0);
  button->setRotation(90);
  EXPECT_DOUBLE_EQ(button->rotation(), 90);
  EXPECT_DOUBLE_EQ(button->body->rotation(), 90);
  EXPECT_DOUBLE_EQ(static_cast<platform::DisplayObject&>(*button).rotation(), 0);
  // Unrotated, the area still spans x 370..470 at y 240; rotated by 90 degrees it would not.
  tapAndRecord(465, 240, 2);
  EXPECT_EQ(actions, 1);
  // Spinning at 5 degrees per second (the world planets) turns the body step by step.
  button->setAngularVelocity(5);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(button->rotation(), 90 + 5 * 0.016 * 60, 1e-6);
  EXPECT_DOUBLE_EQ(static_cast<platform::DisplayObject&>(*button).rotation(), 0);
  actions = 0;
  tapAndRecord(465, 240, 2);
  EXPECT_EQ(actions, 1);
  button->setFacing(QBObject::FACING_LEFT);
  EXPECT_EQ(button->facing(), QBObject::FACING_LEFT);
  EXPECT_LT(button->body->armatureDisplay->scaleX(), 0);
}

TEST_F(ButtonTest, TheActionMayClickTheButtonAgain) {
  start(0.1);
  button->_onClick = [this] {
    ++actions;
    if (actions == 1) {
      platform::Event e{platform::EventType::Click};
      button->clickHandler(e);
    }
  };
  tapAndRecord(420, 240, 20);
  EXPECT_EQ(actions, 2);
  EXPECT_FALSE(button->busy);
}

TEST_F(ButtonTest, WithTheDebugSwitchTheClickAreaIsDrawnOnTheDebugLayer) {
  QBGlobals::DEBUGGER_ENABLED = true;
  start(0);
  ASSERT_NE(button->debugSprite, nullptr);
  EXPECT_EQ(button->debugSprite->parent(), game->debugSprite.get());
  EXPECT_DOUBLE_EQ(button->debugSprite->x(), 370);
  EXPECT_DOUBLE_EQ(button->debugSprite->y(), 210);
  button->destroy();
  EXPECT_EQ(button->debugSprite, nullptr);
  EXPECT_EQ(game->debugSprite->numChildren(), 0);
}

}  // namespace
