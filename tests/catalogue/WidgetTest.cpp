// The picture widget's anchors, the three-picture button and the text label, headlessly.
#include "CatalogueSupport.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace cataloguetest;

namespace {

// Builds a picture on a blank texture of the given size, with one stage unit per texture pixel.
// The casts drop fractions, so pass whole sizes if the bounds are to match exactly.
std::shared_ptr<platform::Bitmap> picture(double w, double h) {
  return std::make_shared<platform::Bitmap>(platform::BitmapData::whole(
      std::make_shared<platform::Texture>(static_cast<int>(w), static_cast<int>(h)), 1));
}

TEST(QBSpriteBitmap, AnchorsAtTheTopLeftCornerTheCentreOrTheBottomMiddle) {
  struct Case {
    bool centred, bottom;
    double x, y;
  };
  // Expected offsets of the picture's top left corner from the sprite's origin, for a 100 x 50
  // picture: half of each side when centred, half the width and the full height when anchored at
  // the bottom.
  const Case cases[] = {
      {false, false, 0, 0},
      {true, false, -50, -25},
      {false, true, -50, -50},
      {true, true, -50, -25},  // centred wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "centred " << c.centred << ", bottom " << c.bottom);
    QBSpriteBitmap s(picture(100, 50), c.centred, c.bottom);
    ASSERT_EQ(s.numChildren(), 1);
    EXPECT_TRUE(s.content->smoothing());
    QBPoint p = s.controlPoint();
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
    // Measured in the sprite's own space, so the corner must equal the control point. This checks
    // that the picture was really moved, not only that the point is reported.
    platform::Rect b = s.getBounds(&s);
    EXPECT_DOUBLE_EQ(b.x, c.x);
    EXPECT_DOUBLE_EQ(b.y, c.y);
  }
  // Planets anchor spikes at the bottom, then move them by the control point.
  QBSpriteBitmap spike(picture(100, 50), false, true);
  // The custom point replaces the (-50, -50) worked out from the flags.
  spike.setCustomControlPoint(QBPoint(-10, -40));
  EXPECT_DOUBLE_EQ(spike.controlPoint().x, -10);
  EXPECT_DOUBLE_EQ(spike.controlPoint().y, -40);
}

class WidgetTest : public CatalogueTest {};

TEST_F(WidgetTest, HoverButtonShowsHoverWhileThePointerIsOverAndPressedAfterwards) {
  auto up = picture(80, 40), down = picture(80, 40), over = picture(80, 40);
  // The constructor takes up, down, over, but the children are stacked with down at the back and
  // up in front.
  auto b = std::make_shared<HoverButton>(up, "ignored", down, over);
  b->setPosition(100, 100);
  backend->stage().addChild(b);
  ASSERT_EQ(b->numChildren(), 3);
  EXPECT_EQ(b->getChildAt(0), down);
  EXPECT_EQ(b->getChildAt(2), up);
  // Reads the live flags on each call, in the order up, over, down.
  auto shown = [&] { return std::make_tuple(up->visible(), over->visible(), down->visible()); };
  EXPECT_EQ(shown(), std::make_tuple(true, false, false));

  // 20 units right of and below the button's origin, inside its 80 x 40 pictures. Pointer input
  // waits for a frame, so frame() must run before the check.
  backend->pointerMove(120, 120);
  frame();
  EXPECT_EQ(shown(), std::make_tuple(false, true, false));
  // The button as a whole is the target and shows the hand cursor.
  EXPECT_EQ(backend->stage().hitTest({120, 120}), b.get());
  EXPECT_TRUE(backend->stage().wantsHandCursor());

  backend->pointerMove(300, 300);
  frame();
  // No press was made: leaving after a hover is enough to show the down picture instead of going
  // back to up.
  EXPECT_EQ(shown(), std::make_tuple(false, false, true));
  EXPECT_THROW(HoverButton(up, "", nullptr, over), std::invalid_argument);
}

TEST_F(WidgetTest, TextFieldBoxIsCentredOnItsOriginAndDrawsWhiteTextInIt) {
  auto t = std::make_shared<TextField>(400, 50, "WICKFEN", "", 40);
  t->setPosition(400, 240);
  backend->stage().addChild(t);
  // Bounds in stage space: 400 -/+ 200 across and 240 -/+ 25 down.
  platform::Rect box = t->field()->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(box.x, 200);
  EXPECT_DOUBLE_EQ(box.y, 215);
  EXPECT_DOUBLE_EQ(box.right(), 600);
  EXPECT_DOUBLE_EQ(box.bottom(), 265);

  const std::string font = TextField::fontFile(TextField::FONT_FAMILY);
  ASSERT_TRUE(std::filesystem::is_regular_file(font)) << "the game font is not in the build: " << font;
  EXPECT_EQ(t->field()->style().font, font);
  EXPECT_EQ(t->field()->color(), 0xFFFFFFu);
  EXPECT_EQ(t->field()->style().align, platform::TextAlign::Center);

  // Some white inside the box (1.6 pixels per unit), nothing outside it.
  backend->draw();
  // Every second pixel is sampled both ways, so 50 lit samples stand for about 200 pixels.
  int lit = 0, outside = 0;
  for (int py = 0; py < 768; py += 2) {
    for (int px = 0; px < 1280; px += 2) {
      platform::Rgba c = backend->pixel(px, py);
      // Dim pixels, such as the soft edges of letters, count neither as lit nor as outside.
      if (c.r < 200 || c.g < 200 || c.b < 200) continue;
      const double sx = px / 1.6, sy = py / 1.6;
      if (sx >= 200 && sx <= 600 && sy >= 215 && sy <= 265)
        ++lit;
      else
        ++outside;
    }
  }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(outside, 0);
}

// Like a default text format, what is written shapes the next text assigned, not the text
// already shown.
TEST_F(WidgetTest, TextFieldFormatAppliesToTextAssignedAfterwards) {
  TextField t(300, 100, "one", "", 30);
  EXPECT_DOUBLE_EQ(t.field()->style().size, 30);
  t.setFontSize(50);
  t.setHAlign("left");
  t.setLeading(-35);
  t.setMultiline(true);
  // The setters have only stored their values so far; the shown style keeps its size of 30 and its
  // centring until setText.
  EXPECT_DOUBLE_EQ(t.field()->style().size, 30);
  EXPECT_EQ(t.field()->style().align, platform::TextAlign::Center);
  t.setText("two\nlines");
  EXPECT_EQ(t.text(), "two\nlines");
  EXPECT_EQ(t.fontSize(), 50);
  EXPECT_DOUBLE_EQ(t.field()->style().size, 50);
  EXPECT_EQ(t.field()->style().align, platform::TextAlign::Left);
  EXPECT_DOUBLE_EQ(t.field()->style().leading, -35);
  EXPECT_TRUE(t.field()->style().multiline);

  // "center" after "left" is stored but leaves the text left-aligned.
  t.setHAlign("center");
  t.setText("three");
  // The getter returns the stored word, so it can differ from the alignment in use.
  EXPECT_EQ(t.hAlign(), "center");
  EXPECT_EQ(t.field()->style().align, platform::TextAlign::Left);
}

}  // namespace
