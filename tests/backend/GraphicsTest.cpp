// Pictures and text as the SDL renderer makes them: SVG sizes and their pixel scale, PNG at
// its pixel size, errors that name the file, and text lines, leading and alignment.
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Paths.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/backend/SvgSize.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(SvgSize, ReadsTheRootElementLikeTheRasterizer) {
  struct Case {
    const char* text;
    std::optional<SvgSize> expected;
  };
  const std::vector<Case> cases = {
      {R"(<svg width="120" height="80"></svg>)", SvgSize{120, 80}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 25"/>)", SvgSize{50, 25}},
      {R"(<svg width="100px" height='2in' viewBox="0 0 10 10">)", SvgSize{100, 192}},
      {R"(<svg width="100%" height="100%" viewBox="-5 -5 40 30">)", SvgSize{40, 30}},
      {R"(<svg width="64" viewBox="0,0,32,16">)", SvgSize{64, 16}},
      {"<?xml version=\"1.0\"?>\n<!-- a <svg width=\"1\" height=\"1\"> in a comment -->\n"
       "<!DOCTYPE svg>\n<svg\n  height=\"30\"\n  width=\"40\">",
       SvgSize{40, 30}},
      {R"(<svg data-x="a>b" width="7" height="9">)", SvgSize{7, 9}},
      {R"(<svg width="12pt" height="6mm">)", SvgSize{16, 6 * 96 / 25.4}},
      {R"(<svg width="0" height="10">)", std::nullopt},
      {R"(<svg width="-4" height="10" viewBox="0 0 0 10">)", std::nullopt},
      {R"(<svg>)", std::nullopt},
      {R"(<svgx width="10" height="10">)", std::nullopt},
      {R"(<html><svg width="10" height="10"></svg></html>)", std::nullopt},
      {R"(<svg width="10" height="10")", std::nullopt},  // the tag never ends
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = readSvgSize(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_NEAR(got->width, c.expected->width, 1e-9);
      EXPECT_NEAR(got->height, c.expected->height, 1e-9);
    }
  }
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("wickfen-graphics-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    font = findFontFile(findDataDir(""));
    ASSERT_FALSE(font.empty());
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  std::string expectError(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
  }

  HeadlessBackend hb{800, 480};
  fs::path dir;
  std::string font;
};

// A 40 x 20 SVG: left half red, right half blue, in a 4 x 2 viewBox.
const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 4 2">)"
                      R"(<rect x="0" y="0" width="2" height="2" fill="#ff0000"/>)"
                      R"(<rect x="2" y="0" width="2" height="2" fill="#0000ff"/></svg>)";

TEST_F(GraphicsTest, SvgIsRasterizedAtThePixelScaleAndShownAtItsOwnSize) {
  std::string path = write("halves.svg", kHalves);
  auto at2 = hb.graphics().loadPicture(path, 2);
  EXPECT_DOUBLE_EQ(at2->width, 40);
  EXPECT_DOUBLE_EQ(at2->height, 20);
  EXPECT_DOUBLE_EQ(at2->region.width, 80);
  EXPECT_DOUBLE_EQ(at2->region.height, 40);
  EXPECT_GE(at2->texture->width(), 80);

  // Drawn at stage size 1:1, the picture shows its two halves where the file puts them.
  auto bmp = std::make_shared<Bitmap>(hb.graphics().loadPicture(path, 1));
  bmp->setPosition(100, 100);
  hb.stage().addChild(bmp);
  Rgba left = hb.pixel(105, 110), right = hb.pixel(135, 110), outside = hb.pixel(145, 110);
  EXPECT_GT(left.r, 240);
  EXPECT_LT(left.b, 15);
  EXPECT_GT(right.b, 240);
  EXPECT_LT(right.r, 15);
  EXPECT_EQ(outside, (Rgba{0, 0, 0, 255}));
}

TEST_F(GraphicsTest, PngIsShownAtItsPixelSizeOverTheScale) {
  // Write a PNG through a screenshot, then load it back as a picture.
  HeadlessBackend small(30, 12);
  std::string png = (dir / "small.png").string();
  small.screenshot(png);
  auto at1 = hb.graphics().loadPicture(png, 1);
  auto at3 = hb.graphics().loadPicture(png, 3);
  EXPECT_DOUBLE_EQ(at1->width, 30);
  EXPECT_DOUBLE_EQ(at1->height, 12);
  EXPECT_DOUBLE_EQ(at3->width, 10);
  EXPECT_DOUBLE_EQ(at3->height, 4);
  EXPECT_DOUBLE_EQ(at3->region.width, 30);

  // A PNG under an SVG's name is still read as the PNG it is.
  fs::copy_file(png, dir / "mislabelled.svg");
  EXPECT_DOUBLE_EQ(hb.graphics().loadPicture((dir / "mislabelled.svg").string(), 1)->width, 30);
}

// The first bytes of a PNG: its signature and an IHDR chunk declaring the size.
std::string pngHeader(uint32_t width, uint32_t height) {
  std::string d = "\x89PNG\r\n\x1a\n";
  d += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) d += static_cast<char>((v >> shift) & 0xFF);
  d += std::string("\x08\x06\0\0\0", 5);
  return d + std::string(4, '\0');
}

TEST_F(GraphicsTest, BadPicturesFailNamingTheFile) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    const char* why;
  };
  const std::vector<Case> cases = {
      {"missing.svg", "", "does not exist"},
      {"nan.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="nan" height="nan"></svg>)", "width"},
      {"inf.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="inf" height="1e999"></svg>)", "width"},
      {"nanbox.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 nan 10"></svg>)", "width"},
      // A header alone, declaring a picture far too large: refused before the decoder runs
      // (which would say "cannot decode" of these few bytes).
      {"huge.png", pngHeader(16385, 16385), "declares 16385 x 16385 pixels"},
      {"wide.png", pngHeader(16385, 1), "more than 16384"},
      // A JPEG's start of image and first frame header: 100 rows of 16385 columns.
      {"huge.jpg",
       std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x64\x40\x01\x03", 12) + std::string(15, '\0'),
       "declares 16385 x 100 pixels"},
      {"nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>)",
       "width"},
      {"huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"></svg>)",
       "too large"},
      {"garbage.png", "this is not a picture", "cannot decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.text.empty() ? (dir / c.name).string() : write(c.name, c.text);
    std::string msg = expectError([&] { hb.graphics().loadPicture(path, 1); });
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.why), std::string::npos) << msg;
  }
  // A FIFO in a picture's place would block a plain open for ever.
  const std::string fifo = (dir / "fifo.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string fifoMsg = expectError([&] { hb.graphics().loadPicture(fifo, 1); });
  EXPECT_NE(fifoMsg.find(fifo + ": is not a regular file"), std::string::npos) << fifoMsg;

  std::string msg =
      expectError([&] { hb.graphics().rasterizeText({.font = (dir / "nofont.ttf").string()}, "hi", 1); });
  EXPECT_NE(msg.find("nofont.ttf"), std::string::npos) << msg;
}

TEST_F(GraphicsTest, TextBreaksOnlyWhereMultilineAndAddsTheLeading) {
  SdlGraphics& g = hb.graphics();
  TextStyle one{.font = font, .size = 20};
  auto single = g.rasterizeText(one, "Wick", 1);
  ASSERT_TRUE(single->texture);
  EXPECT_GT(single->width, 20);
  EXPECT_GT(single->height, 15);

  // Single-line text ignores the break: one line, as wide as both words together.
  auto joined = g.rasterizeText(one, "Wick\nfen", 1);
  EXPECT_DOUBLE_EQ(joined->height, single->height);
  EXPECT_DOUBLE_EQ(joined->width, g.rasterizeText(one, "Wickfen", 1)->width);

  TextStyle multi = one;
  multi.multiline = true;
  auto two = g.rasterizeText(multi, "Wick\nfen", 1);
  EXPECT_DOUBLE_EQ(two->height, 2 * single->height);
  EXPECT_DOUBLE_EQ(two->width, single->width);
  multi.leading = 6;
  EXPECT_DOUBLE_EQ(g.rasterizeText(multi, "Wick\nfen", 1)->height, 2 * single->height + 6);
  EXPECT_DOUBLE_EQ(g.rasterizeText(multi, "a\n\nb", 1)->height, 3 * single->height + 12)
      << "an empty line still takes its height";

  // At scale 2 the texture has twice the pixels, the stage size stays.
  auto sharp = g.rasterizeText(one, "Wick", 2);
  EXPECT_NEAR(sharp->width, single->width, 2);
  EXPECT_NEAR(sharp->region.height, 2 * sharp->height, 1e-9);

  auto empty = g.rasterizeText(multi, "", 1);
  EXPECT_FALSE(empty->texture);
  EXPECT_DOUBLE_EQ(empty->width, 0);
}

// The columns of pixels in a row band that have any light in them.
std::pair<int, int> inkColumns(HeadlessBackend& hb, int x0, int x1, int y0, int y1) {
  int first = -1, last = -1;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      if (hb.pixel(x, y).r > 100) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST_F(GraphicsTest, CentredTextCentresEachLine) {
  auto text = std::make_shared<TextNode>();
  text->setStyle({.font = font, .size = 30, .align = TextAlign::Center, .multiline = true});
  text->setText("WWWWWWWW\nii");
  text->setColor(0xFFFFFF);
  hb.stage().addChild(text);
  double lineH = text->textHeight() / 2;
  auto [l1, r1] = inkColumns(hb, 0, 800, 0, static_cast<int>(lineH));
  auto [l2, r2] = inkColumns(hb, 0, 800, static_cast<int>(lineH), static_cast<int>(2 * lineH));
  ASSERT_GE(l1, 0);
  ASSERT_GE(l2, 0);
  EXPECT_GT(l2, l1 + 40) << "the short line is indented";
  EXPECT_NEAR((l1 + r1) / 2.0, (l2 + r2) / 2.0, 3) << "both lines share a centre";
}

TEST(HeadlessGraphics, TexturesOutliveTheirRendererSafely) {
  std::shared_ptr<BitmapData> kept;
  {
    HeadlessBackend hb(64, 64);
    uint8_t px[4] = {255, 255, 255, 255};
    kept = BitmapData::whole(hb.graphics().createTexture(1, 1, px), 1);
    EXPECT_THROW(hb.graphics().createTexture(0, 1, px), std::invalid_argument);
  }
  kept.reset();  // frees nothing twice (the sanitizers watch)
}

}  // namespace
}  // namespace platform
