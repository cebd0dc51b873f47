// Drawing a window frame again only where it changed: the places found between two drawings,
// and a window whose kept frame is drawn again in places showing, frame after frame, exactly
// the pixels of the whole frame drawn anew.
#include "platform/backend/KeptFrame.h"

#include "platform/backend/SdlGraphics.h"
#include "platform/backend/WindowBackend.h"
#include "platform/display/Bitmap.h"
#include "platform/display/RenderDiff.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// ---- places that changed ----

const float UV[8] = {0, 0, 1, 0, 1, 1, 0, 1};
const Texture picture(8, 8);

void addBox(RenderList& l, double x, double y, double w, double h, ColorMod c = {}) {
  const Point p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  l.addQuad(nullptr, true, p, UV, c);
}

// Two quads far apart under a full-window one; `change` alters the second list.
struct DiffCase {
  const char* what;
  void (*change)(RenderList&);
  bool whole;
  std::vector<PixelBox> boxes;
};

void scene(RenderList& l, double ax, double bx, ColorMod bColor = {}) {
  l.clear();
  addBox(l, 0, 0, 400, 300, {0.2f, 0.2f, 0.2f, 1});
  addBox(l, ax, 10, 20, 20);
  addBox(l, bx, 200, 20.5, 20, bColor);
}

TEST(RenderDiffTest, ChangedTrianglesGiveTheirOldAndNewBoxesAndStructureGivesTheWhole) {
  const DiffCase cases[] = {
      {"nothing changed", [](RenderList& l) { scene(l, 10, 300); }, false, {}},
      // Old box 9..31, new 14..36 (a pixel of margin each side): one box over both.
      {"one quad moved", [](RenderList& l) { scene(l, 15, 300); }, false, {{9, 9, 36, 31}}},
      {"one quad's colour", [](RenderList& l) { scene(l, 10, 300, {1, 0, 0, 1}); }, false, {{299, 199, 322, 221}}},
      {"both, far apart", [](RenderList& l) { scene(l, 15, 300, {1, 0, 0, 1}); }, false,
       {{9, 9, 36, 31}, {299, 199, 322, 221}}},
      // The three quads are one batch: a fourth changes its shape, and it counts whole.
      {"a quad more",
       [](RenderList& l) {
         scene(l, 10, 300);
         addBox(l, 50, 50, 5, 5);
       },
       true, {{0, 0, 400, 300}}},
      // Batches after the first: it is compared (unchanged), they count whole (their two
      // boxes lie close: merged).
      {"a picture and a quad more",
       [](RenderList& l) {
         scene(l, 10, 300);
         const Point p[4] = {{50, 50}, {60, 50}, {60, 58}, {50, 58}};
         l.addQuad(&picture, true, p, UV, {});
         addBox(l, 100, 100, 4, 4);
       },
       false, {{49, 49, 105, 105}}},
      {"a clip rectangle",
       [](RenderList& l) {
         l.clear();
         addBox(l, 0, 0, 400, 300, {0.2f, 0.2f, 0.2f, 1});
         l.pushClip({0, 0, 100, 100});
         addBox(l, 10, 10, 20, 20);
         l.popClip();
         addBox(l, 300, 200, 20.5, 20);
       },
       true, {{0, 0, 400, 300}}},
  };
  RenderList before, after;
  scene(before, 10, 300);
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(after);
    RenderDiff d = diffDrawings(before, after, 400, 300);
    EXPECT_EQ(d.whole, c.whole);
    EXPECT_EQ(d.boxes, c.boxes);
  }
}

TEST(RenderDiffTest, PlacesStayInsideTheWindowAndTheirBatchsClip) {
  auto clipped = [](RenderList& l, double x) {
    l.clear();
    l.pushClip({100, 100, 50, 50});
    addBox(l, x, 90, 80, 80);
    l.popClip();
    addBox(l, x + 300, 250, 200, 200);  // runs out of the 400 x 300 window
  };
  RenderList a, b;
  clipped(a, 60);
  clipped(b, 70);
  RenderDiff d = diffDrawings(a, b, 400, 300);
  ASSERT_FALSE(d.whole);
  EXPECT_EQ(d.boxes, (std::vector<PixelBox>{{100, 100, 150, 150}, {359, 249, 400, 300}}));
}

TEST(RenderDiffTest, BoxesTakeInWholeThePicturesTheyCut) {
  struct Case {
    const char* what;
    std::vector<PixelBox> boxes, uncut, after;
  };
  const Case cases[] = {
      {"none cut", {{10, 10, 20, 20}}, {{30, 30, 60, 60}, {20, 0, 40, 10}}, {{10, 10, 20, 20}}},
      {"one cut", {{10, 10, 20, 20}}, {{15, 5, 40, 12}}, {{10, 5, 40, 20}}},
      {"one inside", {{10, 10, 50, 50}}, {{20, 20, 30, 30}}, {{10, 10, 50, 50}}},
      // The grown box cuts a second picture, and then reaches the other box: one box.
      {"in a chain", {{10, 10, 20, 20}, {200, 10, 210, 20}}, {{15, 15, 100, 30}, {90, 25, 205, 40}},
       {{10, 10, 210, 40}}},
      {"past the window", {{390, 10, 395, 20}}, {{380, 0, 500, 30}}, {{380, 0, 400, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderDiff d;
    d.boxes = c.boxes;
    takeInWhole(d, c.uncut, 400, 300);
    EXPECT_EQ(d.boxes, c.after);
    EXPECT_FALSE(d.whole);
  }
}

TEST(RenderDiffTest, MergingKeepsFewBoxesThatDoNotOverlap) {
  std::vector<PixelBox> boxes;
  for (int i = 0; i < 20; ++i) boxes.push_back({i * 300, 0, i * 300 + 10, 10});
  boxes.push_back({5, 5, 15, 15});  // overlaps the first
  mergeBoxes(boxes, 4, 100);
  ASSERT_LE(boxes.size(), 4u);
  long long covered = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    covered += boxes[i].area();
    for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_TRUE(boxes[i].intersected(boxes[j]).isEmpty());
  }
  // Every input box is inside one of them.
  for (int i = 0; i < 20; ++i) {
    PixelBox in{i * 300, 0, i * 300 + 10, 10};
    bool inside = false;
    for (const PixelBox& b : boxes) inside = inside || b.intersected(in) == in;
    EXPECT_TRUE(inside) << i;
  }
}

// ---- a kept window frame ----

// A window of 400 x 240 pixels (the stage at half size) with a backdrop, a turning smoothed
// picture, translucent shapes that move and fade, one inside a clip, and a still panel.
class KeptFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wb = std::make_unique<WindowBackend>(400, 240, "kept", 800, 480);
    world = std::make_shared<DisplayObject>();
    wb->stage().addChild(world);
    DisplayObject& s = *world;
    auto back = std::make_shared<Shape>();
    back->beginFill(0x203040);
    back->drawRect(0, 0, 800, 480);
    s.addChild(back);
    // A picture with a soft edge and colour stripes, drawn smoothed while it turns.
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &px[(y * 64 + x) * 4];
        p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = (x / 8 + y / 8) % 2 ? 255 : 40;
        p[3] = static_cast<uint8_t>(std::min(255, (std::min({x, y, 63 - x, 63 - y}) + 1) * 32));
      }
    auto data = BitmapData::whole(wb->graphics().createTexture(64, 64, px.data()), 1);
    picture = std::make_shared<Bitmap>(data, true);
    holder = std::make_shared<DisplayObject>();
    holder->setPosition(200, 200);
    picture->setPosition(-32, -32);
    holder->addChild(picture);
    s.addChild(holder);
    blob = std::make_shared<Shape>();
    blob->beginFill(0xFFCC00, 0.6);
    blob->drawCircle(0, 0, 30);
    s.addChild(blob);
    // A clipped window with a shape sliding past inside it.
    auto frame = std::make_shared<DisplayObject>();
    auto mask = std::make_shared<Shape>();
    mask->beginFill(0xFFFFFF);
    mask->drawRect(500, 50, 120, 90);
    slider = std::make_shared<Shape>();
    slider->beginFill(0x00FF88, 0.5);
    slider->drawRect(0, 0, 60, 60);
    frame->addChild(slider);
    frame->setMask(mask);
    s.addChild(frame);
    auto panel = std::make_shared<Shape>();
    panel->beginFill(0x000000, 0.5);
    panel->drawRect(250, 150, 300, 200);
    s.addChild(panel);
  }

  // These frames are drawn without the window's own loop: its events (a resize) must not reach
  // the next window.
  void TearDown() override {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Moves the scene to frame n: small motions only.
  void step(int n) {
    holder->setRotation(n * 7.3);
    blob->setPosition(120 + 3.1 * n, 380 + 10 * std::sin(n * 0.4));
    blob->setAlpha(0.4 + 0.3 * std::sin(n * 0.3));
    slider->setPosition(470 + 4.7 * n, 70 + n % 5);
  }

  // The window's drawn pixels (before they are presented).
  std::vector<uint32_t> pixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(wb->graphics().renderer(), &w, &h);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(wb->graphics().renderer(), nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4),
              0);
    for (uint32_t& p : out) p &= 0xFFFFFF;
    return out;
  }

  std::unique_ptr<WindowBackend> wb;
  std::shared_ptr<DisplayObject> world;  // holds the whole scene
  std::shared_ptr<Bitmap> picture;
  std::shared_ptr<DisplayObject> holder;
  std::shared_ptr<Shape> blob, slider;
};

TEST_F(KeptFrameTest, AFrameDrawnAgainInPlacesIsTheWholeFrameDrawnAnew) {
  KeptFrame kept(wb->graphics(), true);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(wb->graphics().renderer(), &info);
  RecordProperty("renderer", info.name);
  RenderList list, shown, fresh;
  const RenderList* known = nullptr;
  int inPlaces = 0;
  for (int n = 0; n < 40; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    step(n);
    wb->stage().render(list);
    const KeptFrame::Way way = kept.draw(list, known, 0x000000);
    if (way == KeptFrame::Way::Places) {
      ++inPlaces;
      ASSERT_FALSE(kept.lastPlaces().empty());
    }
    const std::vector<uint32_t> drawn = pixels();
    // The same frame drawn whole.
    wb->stage().render(fresh);
    wb->graphics().clear(0x000000);
    wb->graphics().draw(fresh);
    const std::vector<uint32_t> whole = pixels();
    ASSERT_EQ(drawn.size(), whole.size());
    size_t differ = 0, first = 0;
    for (size_t i = drawn.size(); i-- > 0;)
      if (drawn[i] != whole[i]) ++differ, first = i;
    std::string places;
    for (const PixelBox& b : kept.lastPlaces())
      places += " " + std::to_string(b.x0) + "," + std::to_string(b.y0) + ".." + std::to_string(b.x1) + "," +
                std::to_string(b.y1);
    ASSERT_EQ(differ, 0u) << "first at pixel " << first % 400 << "," << first / 400 << "; places" << places;
    kept.present();
    std::swap(list, shown);
    known = &shown;
  }
  // All but the first, those before keeping starts and the one that starts it.
  EXPECT_EQ(inPlaces, 40 - kept.framesToStart() - 1);
}

// Under SDL's software renderer an upright picture drawn scaled is copied as a rectangle, and
// a clip rectangle across it has the part left scaled anew, a little off: a place that cuts
// such a picture must take it in whole. Here a small quad moves across the middle of two
// scaled pictures (one smoothed, one not) and so does its place.
TEST_F(KeptFrameTest, APlaceThatCutsAScaledPictureDrawsItAsTheWholeFrameDoes) {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &px[(y * 64 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
      p[2] = (x + y) % 3 ? 255 : 0, p[3] = 255;
    }
  const std::shared_ptr<Texture> texture = wb->graphics().createTexture(64, 64, px.data());
  auto scene = [&](RenderList& l, int n) {
    l.clear();
    addBox(l, 0, 0, 400, 240, {0.1f, 0.2f, 0.3f, 1});
    for (const auto& [x, smooth] : {std::pair{100.0, true}, std::pair{250.0, false}}) {
      const Point p[4] = {{x, 50}, {x + 60.8, 50}, {x + 60.8, 110.8}, {x, 110.8}};
      l.addQuad(texture.get(), smooth, p, UV, {});
    }
    addBox(l, 120 + n, 70, 6, 6, {1, 1, 1, 1});
    addBox(l, 270 + n, 90, 6, 6, {1, 1, 1, 1});
  };
  KeptFrame kept(wb->graphics(), true);
  RenderList list, shown, whole;
  const RenderList* known = nullptr;
  int inPlaces = 0;
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    scene(list, n);
    inPlaces += kept.draw(list, known, 0x000000) == KeptFrame::Way::Places;
    const std::vector<uint32_t> drawn = pixels();
    scene(whole, n);
    wb->graphics().clear(0x000000);
    wb->graphics().draw(whole);
    const std::vector<uint32_t> expected = pixels();
    size_t differ = 0;
    for (size_t i = 0; i < drawn.size() && i < expected.size(); ++i) differ += drawn[i] != expected[i];
    ASSERT_EQ(differ, 0u);
    kept.present();
    std::swap(list, shown);
    known = &shown;
  }
  EXPECT_GT(inPlaces, 0);
}

TEST_F(KeptFrameTest, MuchChangeDrawsWholeFramesAndANewSizeOrALostFrameStartsAgain) {
  KeptFrame kept(wb->graphics(), true);
  RenderList list, shown;
  const RenderList* known = nullptr;
  auto frame = [&](int n) {
    step(n);
    wb->stage().render(list);
    KeptFrame::Way way = kept.draw(list, known, 0x000000);
    kept.present();
    std::swap(list, shown);
    known = &shown;
    return way;
  };
  using W = KeptFrame::Way;
  int n = 0;
  // Frames that change little: whole ones until keeping starts, then in places.
  auto startsKeeping = [&] {
    for (int k = 1; k < kept.framesToStart(); ++k) EXPECT_EQ(frame(n++), W::Whole);
    EXPECT_EQ(frame(n++), W::Keep);
    EXPECT_EQ(frame(n++), W::Places);
  };
  EXPECT_EQ(frame(n++), W::Whole);  // nothing shown is known
  startsKeeping();
  // The whole stage moves: much changes, and after a few such frames nothing is kept.
  world->setX(5);
  EXPECT_EQ(frame(n++), W::Keep);
  world->setX(9);
  EXPECT_EQ(frame(n++), W::Whole);
  startsKeeping();
  // A window of another size: the kept frame does not fit it.
  SDL_SetWindowSize(SDL_RenderGetWindow(wb->graphics().renderer()), 440, 264);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(wb->graphics().renderer(), &w, &h);
  if (w == 440) {
    EXPECT_NE(frame(n++), W::Places);
    // Where GLX shows parts of the back buffer, the first frame at a new size is swapped
    // whole (showing a part before would be an X error), which loses the kept frame once more.
    if (kept.framesToStart() == 1) EXPECT_NE(frame(n++), W::Places);
  }
  EXPECT_EQ(frame(n++), W::Places);
  kept.forget();
  startsKeeping();
}

TEST_F(KeptFrameTest, TurnedOffEveryFrameIsDrawnWhole) {
  KeptFrame kept(wb->graphics(), false);
  RenderList list, shown;
  for (int n = 0; n < 5; ++n) {
    step(n);
    wb->stage().render(list);
    EXPECT_EQ(kept.draw(list, n ? &shown : nullptr, 0), KeptFrame::Way::Whole);
    std::swap(list, shown);
  }
}

}  // namespace
}  // namespace platform
