// The display tree driven through the headless backend: transforms, bounds, hit testing,
// pointer delivery, tint, alpha, shapes and masks, checked on the drawn pixels where it matters.
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// One stage unit per pixel, so stage positions are pixel positions.
class DisplayTest : public ::testing::Test {
 protected:
  HeadlessBackend hb{800, 480};

  // A picture of one colour, w x h stage units, at (x, y).
  std::shared_ptr<Bitmap> solid(uint32_t rgb, double w, double h, double x = 0, double y = 0) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = (rgb >> 16) & 0xFF;
      px[i + 1] = (rgb >> 8) & 0xFF;
      px[i + 2] = rgb & 0xFF;
      px[i + 3] = 255;
    }
    auto data = BitmapData::whole(hb.graphics().createTexture(4, 4, px.data()), 1);
    data->width = w;
    data->height = h;
    auto b = std::make_shared<Bitmap>(data, false);
    b->setPosition(x, y);
    return b;
  }
};

void expectColor(Rgba got, int r, int g, int b, int tolerance = 3) {
  EXPECT_NEAR(got.r, r, tolerance);
  EXPECT_NEAR(got.g, g, tolerance);
  EXPECT_NEAR(got.b, b, tolerance);
}

TEST_F(DisplayTest, PointThroughNestedRotationAndScaleRoundTrips) {
  auto outer = std::make_shared<DisplayObject>();
  outer->setPosition(100, 50);
  outer->setRotation(90);
  outer->setScale(2);
  auto inner = std::make_shared<DisplayObject>();
  inner->setPosition(10, 0);
  inner->setRotation(90);
  inner->setScale(0.5);
  outer->addChild(inner);
  hb.stage().addChild(outer);

  // inner: scale (2, 1), turn 90 clockwise (-1, 2), move (9, 2); outer: scale (18, 4),
  // turn (-4, 18), move (96, 68).
  Point g = inner->localToGlobal({4, 2});
  EXPECT_NEAR(g.x, 96, 1e-9);
  EXPECT_NEAR(g.y, 68, 1e-9);
  Point back = inner->globalToLocal(g);
  EXPECT_NEAR(back.x, 4, 1e-9);
  EXPECT_NEAR(back.y, 2, 1e-9);
  Point mid = outer->globalToLocal(g);  // inner's (4, 2) seen from outer: (9, 2)
  EXPECT_NEAR(mid.x, 9, 1e-9);
  EXPECT_NEAR(mid.y, 2, 1e-9);

  // Drawing goes through the same transform: a 2 x 2 square at inner's (4, 2), turned 180
  // degrees in all, covers stage (94..96, 66..68).
  inner->addChild(solid(0xFF0000, 2, 2, 4, 2));
  expectColor(hb.pixel(95, 67), 255, 0, 0);
  expectColor(hb.pixel(97, 67), 0, 0, 0);
  expectColor(hb.pixel(95, 69), 0, 0, 0);
}

TEST_F(DisplayTest, BoundsOfRotatedChildren) {
  auto parent = std::make_shared<DisplayObject>();
  parent->setPosition(300, 200);
  auto child = solid(0xFFFFFF, 100, 50, 10, 20);
  child->setRotation(90);
  parent->addChild(child);
  parent->addChild(solid(0xFFFFFF, 5, 5, 30, 0));
  hb.stage().addChild(parent);

  // The child's (0, 0, 100, 50) turned 90 clockwise is x -50..0, y 0..100, then moved by
  // (10, 20); the small square adds (30..35, 0..5).
  Rect local = parent->getBounds(parent.get());
  EXPECT_NEAR(local.x, -40, 1e-9);
  EXPECT_NEAR(local.y, 0, 1e-9);
  EXPECT_NEAR(local.width, 75, 1e-9);
  EXPECT_NEAR(local.height, 120, 1e-9);

  Rect global = parent->getBounds(nullptr);
  EXPECT_NEAR(global.x, 260, 1e-9);
  EXPECT_NEAR(global.y, 200, 1e-9);

  parent->setRotation(-90);  // its bounds in the stage turn with it
  EXPECT_NEAR(parent->width(), 120, 1e-9);
  EXPECT_NEAR(parent->height(), 75, 1e-9);
}

TEST_F(DisplayTest, HitTestPicksTopmostHonouringPointerFlags) {
  struct Case {
    const char* name;
    std::function<void(DisplayObject& group, DisplayObject& top)> setup;
    Point at;
    const char* expected;  // name of the node hit; "" for none
  };
  const std::vector<Case> cases = {
      {"overlap: the top one", [](DisplayObject&, DisplayObject&) {}, {150, 150}, "top"},
      {"bottom only", [](DisplayObject&, DisplayObject&) {}, {60, 60}, "bottom"},
      {"nothing there", [](DisplayObject&, DisplayObject&) {}, {700, 400}, ""},
      {"top not mouse-enabled",
       [](DisplayObject&, DisplayObject& t) { t.setMouseEnabled(false); },
       {150, 150},
       "bottom"},
      {"top invisible", [](DisplayObject&, DisplayObject& t) { t.setVisible(false); }, {150, 150}, "bottom"},
      {"children closed: the group",
       [](DisplayObject& g, DisplayObject&) { g.setMouseChildren(false); },
       {150, 150},
       "group"},
      {"children closed, group disabled",
       [](DisplayObject& g, DisplayObject&) {
         g.setMouseChildren(false);
         g.setMouseEnabled(false);
       },
       {150, 150},
       "bottom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = std::make_shared<DisplayObject>();
    auto bottom = solid(0x0000FF, 200, 200, 50, 50);
    bottom->setName("bottom");
    auto group = std::make_shared<DisplayObject>();
    group->setName("group");
    auto top = solid(0xFF0000, 100, 100, 100, 100);
    top->setName("top");
    group->addChild(top);
    root->addChild(bottom);
    root->addChild(group);
    c.setup(*group, *top);
    DisplayObject* hit = root->hitTest(c.at);
    EXPECT_EQ(hit ? hit->name() : std::string(), c.expected);
  }
}

TEST_F(DisplayTest, ScriptedClickReachesTheNodeUnderItAndNotTheOneBeneath) {
  auto bottom = solid(0x0000FF, 200, 200, 50, 50);
  auto top = solid(0xFF0000, 100, 100, 100, 100);
  auto holder = std::make_shared<DisplayObject>();
  holder->addChild(top);
  hb.stage().addChild(bottom);
  hb.stage().addChild(holder);
  std::vector<std::string> log;
  bottom->addEventListener(EventType::Click, [&](Event&) { log.push_back("bottom"); });
  top->addEventListener(EventType::Click, [&](Event& e) {
    log.push_back("top");
    EXPECT_EQ(e.target, top.get());
    EXPECT_NEAR(e.localX, 50, 1e-9);
  });
  holder->addEventListener(EventType::Click, [&](Event&) { log.push_back("holder"); });

  hb.tap(150, 150);
  EXPECT_TRUE(log.empty()) << "input waits for the next frame";
  hb.runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"top", "holder"}));

  log.clear();
  hb.tap(60, 240);
  hb.runFrame();
  EXPECT_EQ(log, std::vector<std::string>{"bottom"});

  // Down on one node and up on another is no click on either.
  log.clear();
  hb.pointerDown(150, 150);
  hb.runFrame();
  hb.pointerUp(60, 240);
  hb.runFrame();
  EXPECT_TRUE(log.empty());
}

TEST_F(DisplayTest, TintAndAlphaChangeThePixels) {
  auto white = solid(0xFFFFFF, 100, 100, 0, 0);
  hb.stage().addChild(white);
  expectColor(hb.pixel(50, 50), 255, 255, 255);

  white->setTint(0x000000, 1);
  hb.draw();
  expectColor(hb.pixel(50, 50), 0, 0, 0);

  white->setTint(0x000000, 0.5);
  hb.draw();
  expectColor(hb.pixel(50, 50), 128, 128, 128);

  white->setTint(0xFF8000, 1);
  hb.draw();
  expectColor(hb.pixel(50, 50), 255, 128, 0);

  // Alpha and tint of a parent reach its children; over black, half alpha halves.
  white->setTint(0, 0);
  auto parent = std::make_shared<DisplayObject>();
  parent->addChild(white);
  parent->setAlpha(0.5);
  hb.stage().addChild(parent);
  hb.draw();
  expectColor(hb.pixel(50, 50), 128, 128, 128);
}

TEST_F(DisplayTest, ShapesDrawPlainColoursWithTheirAlpha) {
  auto shape = std::make_shared<Shape>();
  shape->beginFill(0x00FF00, 1);
  shape->drawRect(10, 10, 50, 50);
  shape->beginFill(0xFF0000, 0.5);
  shape->drawCircle(200, 200, 40);
  shape->endFill();
  hb.stage().addChild(solid(0xFFFFFF, 100, 100, 300, 0));
  hb.stage().addChild(shape);
  expectColor(hb.pixel(30, 30), 0, 255, 0);
  expectColor(hb.pixel(200, 200), 128, 0, 0);
  expectColor(hb.pixel(200, 250), 0, 0, 0);       // outside the circle
  expectColor(hb.pixel(350, 50), 255, 255, 255);  // the picture after a plain batch
}

TEST_F(DisplayTest, MaskClipsDrawingAndHits) {
  auto content = std::make_shared<DisplayObject>();
  auto red = solid(0xFF0000, 200, 200, 0, 0);
  content->addChild(red);
  auto mask = std::make_shared<Shape>();
  mask->beginFill(0xFFFFFF);
  mask->drawRect(50, 50, 100, 100);
  mask->endFill();
  hb.stage().addChild(content);
  hb.stage().addChild(mask);
  content->setMask(mask);

  expectColor(hb.pixel(100, 100), 255, 0, 0);
  expectColor(hb.pixel(25, 25), 0, 0, 0);
  expectColor(hb.pixel(175, 175), 0, 0, 0);
  expectColor(hb.pixel(100, 160), 0, 0, 0);
  EXPECT_EQ(hb.stage().hitTest({100, 100}), red.get());
  EXPECT_NE(hb.stage().hitTest({25, 25}), red.get());

  // Moving the mask moves the window; the mask itself is never drawn.
  mask->setX(100);
  hb.draw();
  expectColor(hb.pixel(100, 100), 0, 0, 0);
  expectColor(hb.pixel(175, 100), 255, 0, 0);
  expectColor(hb.pixel(225, 100), 0, 0, 0);
}

TEST(DisplayScale, StageIsStretchedToTheSurface) {
  HeadlessBackend hb(1600, 600);  // 2 x 1.25 pixels per unit
  auto shape = std::make_shared<Shape>();
  shape->beginFill(0xFFFFFF);
  shape->drawRect(100, 100, 10, 10);
  hb.stage().addChild(shape);
  EXPECT_EQ(hb.pixel(210, 130).r, 255);
  EXPECT_EQ(hb.pixel(195, 130).r, 0);
  EXPECT_EQ(hb.pixel(210, 140).r, 0);
  EXPECT_DOUBLE_EQ(hb.graphics().pixelScale(), 2);
}

}  // namespace
}  // namespace platform
