// Rasterized pictures kept on disk: read back on the next load and drawn the same, damaged
// entries rebuilt and never shown, an unwritable folder ignored; pictures larger than the
// renderer's largest texture drawn whole.
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/TextureAtlas.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Left half red, right half blue, a green bar across the middle: a picture whose every part
// shows whether it was drawn whole.
const char* kPicture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"100\">"
    "<rect width=\"200\" height=\"100\" fill=\"#ff0000\"/>"
    "<rect x=\"200\" width=\"200\" height=\"100\" fill=\"#0000ff\"/>"
    "<rect y=\"40\" width=\"400\" height=\"20\" fill=\"#00ff00\"/></svg>";

class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture = dir.write("art/picture.svg", kPicture);
    PictureDiskCache::setFolder(dir.file("cache"));
  }
  void TearDown() override { PictureDiskCache::setFolder(""); }

  // A fresh backend (a new start of the game) showing the picture at the top-left; every
  // pixel of the frame.
  std::vector<Rgba> drawFresh(int maxSide = 0) {
    HeadlessBackend hb(800, 480);
    if (maxSide > 0) hb.graphics().setMaxTextureSide(maxSide);
    auto data = hb.graphics().loadPicture(picture, hb.stage().pixelScale());
    lastTextureWidth = data->texture->width();
    auto bitmap = std::make_shared<Bitmap>(data, true);
    hb.stage().addChild(bitmap);
    hb.draw();
    std::vector<Rgba> px;
    for (int y = 0; y < 120; y += 2)
      for (int x = 0; x < 420; x += 2) px.push_back(hb.pixel(x, y));
    bitmap->removeFromParent();
    return px;
  }

  std::vector<fs::path> entries() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir.path() / "cache" / "pictures", ec))
      out.push_back(e.path());
    return out;
  }

  testsupport::TempDir dir;
  std::string picture;
  int lastTextureWidth = 0;
};

TEST_F(PictureCacheTest, ASecondLoadReadsTheCacheAndDrawsTheSame) {
  const auto before = PictureDiskCache::counts();
  const auto first = drawFresh();
  EXPECT_EQ(PictureDiskCache::counts().stores, before.stores + 1);
  EXPECT_EQ(PictureDiskCache::counts().hits, before.hits);
  ASSERT_EQ(entries().size(), 1u);

  const auto second = drawFresh();
  EXPECT_EQ(PictureDiskCache::counts().hits, before.hits + 1);
  EXPECT_EQ(PictureDiskCache::counts().stores, before.stores + 1);
  EXPECT_EQ(first, second);
}

TEST_F(PictureCacheTest, AChangedPictureOrScaleIsNotTakenFromTheCache) {
  drawFresh();
  const auto hits = PictureDiskCache::counts().hits;
  EXPECT_NE(PictureDiskCache::key(kPicture, 400, 100, 1), PictureDiskCache::key(kPicture, 800, 200, 2));
  dir.write("art/picture.svg",
            std::string(kPicture).replace(std::string(kPicture).find("#ff0000"), 7, "#ffff00"));
  const auto px = drawFresh();
  EXPECT_EQ(PictureDiskCache::counts().hits, hits);
  EXPECT_EQ(px[10 * 210 + 10], (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(entries().size(), 2u);
}

TEST_F(PictureCacheTest, DamagedEntriesAreRebuiltNeverShown) {
  const auto good = drawFresh();
  ASSERT_EQ(entries().size(), 1u);
  const fs::path entry = entries().front();
  const auto size = fs::file_size(entry);
  std::mt19937 rng(7);
  std::string noise(size, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::ifstream in(entry, std::ios::binary);
  std::string whole((std::istreambuf_iterator<char>(in)), {});
  std::string flipped = whole;
  flipped[flipped.size() / 2] ^= 0x40;
  const Case cases[] = {
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"random bytes", noise},
      {"one pixel changed", flipped},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::writeFile(entry, c.bytes);
    const auto damaged = PictureDiskCache::counts().damaged;
    testing::internal::CaptureStderr();
    const auto px = drawFresh();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(PictureDiskCache::counts().damaged, damaged + 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(px, good);
    // Rebuilt: the next start reads it again.
    EXPECT_EQ(fs::file_size(entry), size);
    const auto hits = PictureDiskCache::counts().hits;
    EXPECT_EQ(drawFresh(), good);
    EXPECT_EQ(PictureDiskCache::counts().hits, hits + 1);
  }
}

TEST_F(PictureCacheTest, AnUnwritableFolderIsSaidOnceAndThePictureStillLoads) {
  testsupport::writeFile(dir.path() / "blocked", "a file where the folder should be");
  PictureDiskCache::setFolder(dir.file("blocked"));
  testing::internal::CaptureStderr();
  const auto first = drawFresh();
  const auto second = drawFresh();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("picture cache"), std::string::npos);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first[10 * 210 + 10], (Rgba{255, 0, 0, 255}));
}

TEST_F(PictureCacheTest, APictureWiderThanTheLargestTextureDrawsWhole) {
  PictureDiskCache::setFolder("");
  const auto full = drawFresh();
  ASSERT_EQ(lastTextureWidth, 400);
  const auto capped = drawFresh(128);
  EXPECT_LE(lastTextureWidth, 128);
  // Same places show the same colours, away from the edges where the smaller texture blurs.
  auto at = [](const std::vector<Rgba>& px, int x, int y) { return px[(y / 2) * 210 + x / 2]; };
  const int probes[][2] = {{10, 10}, {190, 90}, {210, 10}, {390, 90}, {100, 50}, {300, 50}, {398, 98}};
  for (const auto& p : probes) {
    SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
    EXPECT_EQ(at(capped, p[0], p[1]), at(full, p[0], p[1]));
  }
  // Nothing past its right edge.
  EXPECT_EQ(at(capped, 404, 50), (Rgba{0, 0, 0, 255}));
}

TEST(TextureCount, TexturesAreCountedWhileTheyLive) {
  HeadlessBackend hb(64, 64);
  const auto before = SdlTexture::held();
  std::vector<uint8_t> px(8 * 4 * 4, 255);
  {
    auto t = hb.graphics().createTexture(8, 4, px.data());
    EXPECT_EQ(SdlTexture::held().count, before.count + 1);
    EXPECT_EQ(SdlTexture::held().bytes, before.bytes + 8 * 4 * 4);
  }
  EXPECT_EQ(SdlTexture::held().count, before.count);
  EXPECT_EQ(SdlTexture::held().bytes, before.bytes);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(OpaquePictures, AnOpaquePictureIsKnownAndStillBlendsWhenFaded) {
  testsupport::TempDir dir;
  PictureDiskCache::setFolder("");
  HeadlessBackend hb(200, 100, 200, 100);
  const auto solid = hb.graphics().loadPicture(
      dir.write("solid.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                "<rect width=\"100\" height=\"100\" fill=\"#2040ff\"/></svg>"),
      1);
  const auto holed = hb.graphics().loadPicture(
      dir.write("holed.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#2040ff\"/></svg>"),
      1);
  EXPECT_TRUE(solid->texture->opaque());
  EXPECT_FALSE(holed->texture->opaque());

  auto back = std::make_shared<Bitmap>(solid);
  auto front = std::make_shared<Bitmap>(solid);
  front->setX(50);
  front->setTint(0xFFFFFF, 0);
  hb.stage().addChild(back);
  hb.stage().addChild(front);
  hb.draw();
  EXPECT_EQ(hb.pixel(75, 50), (Rgba{0x20, 0x40, 0xff, 255}));
  front->setAlpha(0.5);
  hb.draw();
  const Rgba over = hb.pixel(75, 50), black = hb.pixel(125, 50);
  EXPECT_NEAR(over.r, 0x20, 1) << "over itself";
  EXPECT_NEAR(over.b, 0xff, 1);
  EXPECT_NEAR(black.b, 0x80, 1) << "half over black";
  EXPECT_NEAR(black.r, 0x10, 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A strip along the bottom of a large, otherwise empty picture: kept without its empty part,
// drawn where it was, as a picture and as a one-region atlas.
TEST(TrimmedPictures, AMostlyEmptyPictureKeepsOnlyItsContentAndDrawsTheSame) {
  testsupport::TempDir dir;
  PictureDiskCache::setFolder("");
  HeadlessBackend hb(400, 240, 400, 240);
  const std::string file = dir.write("strip.svg",
                                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"240\">"
                                     "<rect x=\"30\" y=\"180\" width=\"300\" height=\"40\" fill=\"#40a040\"/>"
                                     "<circle cx=\"200\" cy=\"180\" r=\"20\" fill=\"#a04040\"/></svg>");
  const auto whole = hb.graphics().loadPicture(file, 1);
  const auto trimmed = hb.graphics().loadTrimmedPicture(file, 1);
  EXPECT_EQ(trimmed->width, whole->width);
  EXPECT_EQ(trimmed->height, whole->height);
  EXPECT_LT(trimmed->texture->width() * trimmed->texture->height(), 400 * 240 / 4);
  EXPECT_NEAR(trimmed->drawn.y, 159, 1);

  auto picture = [&](std::shared_ptr<BitmapData> data) {
    auto b = std::make_shared<Bitmap>(std::move(data));
    hb.stage().addChild(b);
    hb.draw();
    std::vector<Rgba> px;
    for (int y = 0; y < 240; y += 3)
      for (int x = 0; x < 400; x += 3) px.push_back(hb.pixel(x, y));
    b->removeFromParent();
    return px;
  };
  const auto expected = picture(whole);
  EXPECT_EQ(picture(trimmed), expected);
  AtlasDescription one;
  one.width = 400;
  one.height = 240;
  one.regions = {{"all", {0, 0, 400, 240}}, {"sky", {0, 0, 400, 100}}};
  TextureAtlas atlas(trimmed, one);
  EXPECT_EQ(picture(atlas.region("all")), expected);
  EXPECT_FALSE(atlas.region("sky")->texture) << "a region wholly in the empty part has nothing to draw";
}

// On a stage stretched wider than tall, a picture that is never turned is rasterized at the
// window's density on each axis and drawn as the evenly rasterized one; without a viewBox to
// stretch it stays even.
TEST(TrimmedPictures, AnUprightPictureOnAStretchedStageIsRasterizedAtEachAxissDensityAndDrawsTheSame) {
  testsupport::TempDir dir;
  PictureDiskCache::setFolder("");
  HeadlessBackend hb(480, 240, 400, 240);
  hb.stage().setScaleMode(ScaleMode::ExactFit);  // 1.2 pixels a unit across, 1 down
  const std::string body =
      "<rect x=\"20\" y=\"100\" width=\"360\" height=\"130\" fill=\"#40a040\"/>"
      "<circle cx=\"200\" cy=\"100\" r=\"60\" fill=\"#a04040\" stroke=\"#202020\" stroke-width=\"6\"/></svg>";
  const std::string boxed = dir.write(
      "boxed.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"240\" viewBox=\"0 0 400 240\">" + body);
  const std::string bare =
      dir.write("bare.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"240\">" + body);
  auto& g = hb.graphics();
  const double scale = hb.stage().pixelScale();
  ASSERT_DOUBLE_EQ(scale, 1.2);

  const auto even = g.loadTrimmedPicture(boxed, scale);
  const auto upright = g.loadUprightTrimmedPicture(boxed, scale);
  EXPECT_EQ(upright->width, even->width);
  EXPECT_EQ(upright->height, even->height);
  EXPECT_NEAR(upright->texture->width(), even->texture->width(), 1);
  EXPECT_NEAR(upright->texture->height(), even->texture->height() / 1.2, 1) << "one pixel a unit down";
  EXPECT_EQ(g.loadUprightTrimmedPicture(bare, scale)->texture->height(), even->texture->height());

  auto picture = [&](std::shared_ptr<BitmapData> data) {
    auto b = std::make_shared<Bitmap>(std::move(data), true);
    hb.stage().addChild(b);
    hb.draw();
    std::vector<Rgba> px;
    for (int y = 0; y < 240; y += 2)
      for (int x = 0; x < 480; x += 2) px.push_back(hb.pixel(x, y));
    b->removeFromParent();
    return px;
  };
  const auto a = picture(even), b = picture(upright);
  ASSERT_EQ(a.size(), b.size());
  int off = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].r - b[i].r) > 48 || std::abs(a[i].g - b[i].g) > 48 || std::abs(a[i].a - b[i].a) > 48) ++off;
  // Only edge pixels may differ, and few of them.
  EXPECT_LT(off, static_cast<int>(a.size() / 100));
}

}  // namespace
}  // namespace platform
