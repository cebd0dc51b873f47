// What of a batch is left out because a later batch paints it over with an opaque band of its
// picture: only an unturned quad at full opacity hides anything, only the pixels whose every
// smoothed sample falls in the band (a pixel to spare at each side), and the rest of the batch
// is drawn in pieces that do not overlap; what the band of a picture is; and what the opaque
// tiles of a picture hide, turned or not.
#include "platform/display/PaintedOver.h"
#include "platform/display/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using platform::ColorMod;
using platform::PixelRect;
using platform::Point;
using platform::Rect;
using platform::RenderList;
using platform::Texture;

namespace {

constexpr int kSide = 400;  // the target is kSide x kSide pixels
const float kWholeTexture[8] = {0, 0, 1, 0, 1, 1, 0, 1};

void addBox(RenderList& list, const Texture& t, Rect r, double turn = 0, float alpha = 1) {
  const double cx = r.x + r.width / 2, cy = r.y + r.height / 2, c = std::cos(turn), s = std::sin(turn);
  Point corners[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  for (Point& p : corners) p = {cx + (p.x - cx) * c - (p.y - cy) * s, cy + (p.x - cx) * s + (p.y - cy) * c};
  ColorMod m;
  m.a = alpha;
  list.addQuad(&t, true, corners, kWholeTexture, m);
}

// "whole", "none", or the pieces as "x0,y0-x1,y1 " each.
std::string show(const platform::AreasToDraw& a) {
  if (a.whole) return "whole";
  std::string s;
  for (const PixelRect& r : a.rects)
    s += std::to_string(r.x0) + "," + std::to_string(r.y0) + "-" + std::to_string(r.x1) + "," + std::to_string(r.y1) + " ";
  return s.empty() ? "none" : s;
}

}  // namespace

TEST(PaintedOverTest, AnOpaqueBandHidesWhatItPaintsOver) {
  // Under: a picture over the whole target. Over: a picture of 10 rows whose rows 2 to 9 are
  // opaque, 40 pixels a row from y = 160, wider and taller than the target: smoothed samples
  // lie wholly in the band from y = 261 on, and a pixel is given up at each side.
  Texture under(8, 8), band(10, 10), plain(10, 10);
  band.setOpaqueRows({2, 9});
  const Rect all{-10, -10, 420, 420}, wide{-10, 160, 420, 400};
  struct Case {
    const char* name;
    std::function<void(RenderList&)> build;
    std::string underDrawn;
  };
  const Case cases[] = {
      {"hidden from the band down", [&](RenderList& l) { addBox(l, under, all); addBox(l, band, wide); },
       "0,0-399,261 "},
      {"a band at part opacity hides nothing",
       [&](RenderList& l) { addBox(l, under, all); addBox(l, band, wide, 0, 0.5f); }, "whole"},
      {"a band short of the width hides what it covers",
       [&](RenderList& l) { addBox(l, under, all); addBox(l, band, {40, 160, 400, 400}); },
       "0,0-399,261 0,262-40,399 "},
      {"a band covering too little hides nothing",
       [&](RenderList& l) { addBox(l, under, all); addBox(l, band, {200, 160, 40, 400}); }, "whole"},
      {"a turned band hides nothing", [&](RenderList& l) { addBox(l, under, all); addBox(l, band, wide, 0.01); },
       "whole"},
      {"a picture without a band hides nothing", [&](RenderList& l) { addBox(l, under, all); addBox(l, plain, wide); },
       "whole"},
      {"a band drawn first hides nothing", [&](RenderList& l) { addBox(l, band, wide); addBox(l, under, all); },
       "whole"},
      {"a band clipped hides only what it draws",
       [&](RenderList& l) {
         addBox(l, under, all);
         l.pushClip({0, 0, kSide, 320});
         addBox(l, band, wide);
         l.popClip();
       },
       "0,0-399,261 0,320-399,399 "},
      {"a shorter picture under the band is hidden where the band is",
       [&](RenderList& l) { addBox(l, under, {0, 0, 400, 360}); addBox(l, band, wide); }, "0,0-399,261 "},
      {"a picture wholly under the band is left out",
       [&](RenderList& l) { addBox(l, under, {0, 280, 400, 80}); addBox(l, band, wide); }, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderList list;
    list.clear();
    c.build(list);
    const auto areas = platform::areasToDraw(list, kSide, kSide);
    ASSERT_EQ(areas.size(), list.batches().size());
    const size_t underBatch = list.batches()[0].texture == &under ? 0 : 1;
    EXPECT_EQ(show(areas[underBatch]), c.underDrawn);
    EXPECT_TRUE(areas[1 - underBatch].whole);  // nothing is drawn over the band
  }
}

TEST(PaintedOverTest, APicturesBandIsItsLongestRunOfFullyOpaqueRows) {
  struct Case {
    const char* name;
    std::vector<int> rowAlpha;  // the alpha of each row's pixels (one pixel of each row 128)
    bool dentEveryRow;
    int first, last;
  };
  const Case cases[] = {
      {"all opaque", {255, 255, 255, 255}, false, 0, 3},
      {"nothing opaque", {0, 128, 0, 254}, false, 0, -1},
      {"the longer of two runs", {255, 0, 255, 255, 255, 0, 255, 255}, false, 2, 4},
      {"a row with one pixel short of opaque breaks it", {255, 255, 255}, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = 3, h = static_cast<int>(c.rowAlpha.size());
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[(y * w + x) * 4 + 3] = static_cast<uint8_t>(c.rowAlpha[y]);
    if (c.dentEveryRow)
      for (int y = 0; y < h; ++y) px[(y * w + (y % w)) * 4 + 3] = 128;
    const Texture::Rows rows = Texture::findOpaqueRows(px.data(), w, h);
    EXPECT_EQ(rows.first, c.first);
    EXPECT_EQ(rows.last, c.last);
  }
}

TEST(PaintedOverTest, ATurnedOpaqueDiscHidesTheMiddleOfWhatIsUnderIt) {
  // A 100 x 100 picture opaque within 50 pixels of its centre, drawn 2.83 pixels a texel
  // around (200, 200), unturned or turned by 45 degrees: what lies under the unturned square
  // inside the disc's picture (less the reach of smoothing and a pixel at each side: half
  // sides of 95.7 pixels) is left out, the rest drawn in four pieces.
  Texture under(8, 8), planet(100, 100);
  planet.setOpaqueRadius(50);
  const double side = 200 * std::sqrt(2.0);
  for (double turn : {0.0, std::atan(1.0)}) {
    SCOPED_TRACE(turn);
    RenderList list;
    list.clear();
    addBox(list, under, {-10, -10, 420, 420});
    addBox(list, planet, {200 - side / 2, 200 - side / 2, side, side}, turn);
    const auto areas = platform::areasToDraw(list, kSide, kSide);
    EXPECT_EQ(show(areas[0]), "0,0-399,104 0,295-399,399 0,105-104,294 295,105-399,294 ");
  }
}

TEST(PaintedOverTest, APicturesOpaqueDiscReachesItsNearestPixelNotOpaque) {
  struct Case {
    const char* name;
    int width, height;
    double disc;  // pixels this far from the centre are opaque (all of them: 1e9)
    double radius;
  };
  const Case cases[] = {
      {"a round picture", 64, 64, 20, 20},
      {"an opaque picture: its shorter half side", 10, 6, 1e9, 3},
      {"nothing opaque at the centre", 16, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> px(static_cast<size_t>(c.width) * c.height * 4, 200);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const double d = std::hypot(x + 0.5 - c.width / 2.0, y + 0.5 - c.height / 2.0);
        px[(y * c.width + x) * 4 + 3] = d < c.disc ? 255 : 0;
      }
    EXPECT_NEAR(Texture::findOpaqueRadius(px.data(), c.width, c.height), c.radius, 1.0);
  }
}

TEST(PaintedOverTest, APictureIsDrawnOnlyWhereItShows) {
  // A 256 x 256 picture whose left half is fully transparent, but for a dot at (40, 200).
  std::vector<uint8_t> px(256 * 256 * 4, 0);
  auto alpha = [&](int x, int y) -> uint8_t& { return px[(static_cast<size_t>(y) * 256 + x) * 4 + 3]; };
  for (int y = 0; y < 256; ++y)
    for (int x = 128; x < 256; ++x) alpha(x, y) = 200;
  alpha(40, 200) = 200;
  Texture pic(256, 256), opaque(256, 256), unknown(256, 256);
  pic.setShownTiles(Texture::findShownTiles(px.data(), 256, 256));
  opaque.setShownTiles(pic.shownTiles());
  opaque.setOpaque(true);
  EXPECT_FALSE(pic.mayShow(0, 0, 31, 150));
  EXPECT_TRUE(pic.mayShow(0, 190, 47, 207));
  EXPECT_TRUE(pic.mayShow(120, 0, 130, 10));
  struct Case {
    const char* name;
    const Texture* texture;
    Rect box;
    double turn;
    std::string drawn;  // empty: only checked to hold every pixel that may show
  };
  const Case cases[] = {
      // At its size from (0, 0): the cells (32 pixels) that may read the dot or the right
      // half, which begins in the cell before it (its samples reach two pixels on).
      {"unturned", &pic, {0, 0, 256, 256}, 0, "96,0-256,256 0,160-63,223 "},
      {"twice as large", &pic, {0, 0, 400, 400}, 0, "192,0-399,399 32,288-95,351 "},
      {"turned", &pic, {40, 40, 256, 256}, 0.3, ""},
      {"opaque pictures are drawn unblended, all of them", &opaque, {0, 0, 256, 256}, 0, "whole"},
      {"where it shows is not known", &unknown, {0, 0, 256, 256}, 0, "whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderList list;
    list.clear();
    addBox(list, *c.texture, c.box, c.turn);
    const auto areas = platform::areasToDraw(list, kSide, kSide);
    ASSERT_EQ(areas.size(), 1u);
    if (!std::string(c.drawn).empty()) {
      EXPECT_EQ(show(areas[0]), c.drawn);
      continue;
    }
    ASSERT_FALSE(areas[0].whole);
    // Every pixel whose sample lies within 1.5 texels of a pixel that shows is drawn.
    const double cx = c.box.x + c.box.width / 2, cy = c.box.y + c.box.height / 2;
    const double k = 256 / c.box.width, co = std::cos(c.turn), si = std::sin(c.turn);
    int missing = 0, drawn = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double s = 128 + k * (dx * co + dy * si), t = 128 + k * (-dx * si + dy * co);
        if (s < 0 || t < 0 || s >= 256 || t >= 256) continue;
        bool shows = false;
        for (int ty = std::max(0, int(t - 1.5)); ty <= std::min(255, int(t + 1.5)) && !shows; ++ty)
          for (int tx = std::max(0, int(s - 1.5)); tx <= std::min(255, int(s + 1.5)) && !shows; ++tx)
            shows = alpha(tx, ty) != 0;
        bool in = false;
        for (const PixelRect& r : areas[0].rects) in = in || (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1);
        missing += shows && !in;
        drawn += in;
      }
    EXPECT_EQ(missing, 0);
    EXPECT_LT(drawn, 0.8 * c.box.width * c.box.height) << "something is left out";
  }
}

TEST(PaintedOverTest, APicturesOpaqueTilesHideWhatIsUnderThem) {
  // Over: a 256 x 256 picture opaque below a wavy line (a hill's edge), transparent above it,
  // with a half-transparent patch inside the opaque part. Under: a picture over the whole
  // target, of 800 x 800 pixels.
  constexpr int side = 800;
  std::vector<uint8_t> px(256 * 256 * 4, 0);
  auto alpha = [&](int x, int y) -> uint8_t& { return px[(static_cast<size_t>(y) * 256 + x) * 4 + 3]; };
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) alpha(x, y) = y > 90 + 40 * std::sin(x / 25.0) ? 255 : 0;
  for (int y = 180; y < 200; ++y)
    for (int x = 100; x < 140; ++x) alpha(x, y) = 128;
  Texture over(256, 256), under(8, 8);
  over.setShownTiles(Texture::findShownTiles(px.data(), 256, 256));
  EXPECT_TRUE(over.allOpaque(0, 144, 255, 175));
  EXPECT_FALSE(over.allOpaque(96, 176, 111, 191)) << "a tile with a half-transparent pixel";
  EXPECT_FALSE(over.allOpaque(0, 0, 15, 15)) << "a transparent tile";
  EXPECT_FALSE(over.allOpaque(0, 240, 15, 256)) << "past the picture's edge";
  struct Case {
    const char* name;
    Rect box;
    double turn;
    float alpha;
    bool hides;
  };
  const Case cases[] = {
      {"twice as large", {40, 80, 512, 512}, 0, 1, true},
      {"three times as large", {10, 10, 768, 768}, 0, 1, true},
      {"turned", {80, 80, 640, 640}, 0.4, 1, true},
      {"not at full opacity", {40, 80, 512, 512}, 0, 0.9f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderList list;
    list.clear();
    addBox(list, under, {0, 0, side, side});
    addBox(list, over, c.box, c.turn, c.alpha);
    const auto areas = platform::areasToDraw(list, side, side);
    ASSERT_EQ(areas.size(), 2u);
    if (!c.hides) {
      EXPECT_EQ(show(areas[0]), "whole");
      continue;
    }
    ASSERT_FALSE(areas[0].whole);
    // Every pixel left out is drawn by the picture over it, and every texel a smoothed sample
    // there may read lies in the picture and is opaque.
    const double cx = c.box.x + c.box.width / 2, cy = c.box.y + c.box.height / 2;
    const double k = 256 / c.box.width, co = std::cos(c.turn), si = std::sin(c.turn);
    int wrong = 0, leftOut = 0, drawnTwice = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        int in = 0;
        for (const PixelRect& r : areas[0].rects) in += x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
        drawnTwice += in > 1;
        if (in) continue;
        ++leftOut;
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double s = 128 + k * (dx * co + dy * si), t = 128 + k * (-dx * si + dy * co);
        bool hidden = s - 1.5 >= 0 && t - 1.5 >= 0 && s + 1.5 < 256 && t + 1.5 < 256;
        for (int ty = int(t - 1.5); hidden && ty <= int(t + 1.5); ++ty)
          for (int tx = int(s - 1.5); hidden && tx <= int(s + 1.5); ++tx) hidden = alpha(tx, ty) == 255;
        wrong += !hidden;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(drawnTwice, 0);
    EXPECT_GT(leftOut, 0.2 * c.box.width * c.box.height) << "too little is left out";
  }
}
