// Rasterized pictures kept on disk: read back on the next load and drawn the same, damaged
// entries rebuilt and never shown, an unwritable folder ignored, the folder kept under its
// size limit by removing only the entries used least recently; pictures larger than the
// renderer's largest texture drawn whole.
#include "platform/OutputFile.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/TextureAtlas.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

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
  std::vector<Rgba> drawFresh(int maxSide = 0) { return drawFreshFile(picture, maxSide); }
  std::vector<Rgba> drawFreshFile(const std::string& file, int maxSide = 0) {
    HeadlessBackend hb(800, 480);
    if (maxSide > 0) hb.graphics().setMaxTextureSide(maxSide);
    auto data = hb.graphics().loadPicture(file, hb.stage().pixelScale());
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

// Entries that an attacker or an unlucky disk could leave, each in the entry's place of the
// 400 x 100 picture: whatever it is, the picture draws right, the start never fails or hangs,
// and one line says so. A file with a valid checksum but not the picture asked for (another
// size, cut outside it, declaring far more than it holds) is damaged and rebuilt; a FIFO or a
// link is not read, not followed, and left as it is.
TEST_F(PictureCacheTest, AnEntryThatIsNotThePictureAskedForIsNeverShownNorTrusted) {
  const auto good = drawFresh();
  ASSERT_EQ(entries().size(), 1u);
  const fs::path entry = entries().front();
  const uint64_t key = std::stoull(entry.filename().string().substr(0, 16), nullptr, 16);
  // An entry of w x h pixels of one colour with a valid checksum.
  auto forged = [key](int w, int h, bool cropped = false, int ox = 0, int oy = 0) {
    CachedPixels px;
    px.width = w, px.height = h, px.cropped = cropped, px.offsetX = ox, px.offsetY = oy, px.opaque = true;
    px.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    return PictureDiskCache::entryBytes(key, px);
  };
  // A header declaring 16384 x 16384 pixels (a GiB), with only a few of them.
  std::string huge = forged(1, 1);
  huge.replace(8, 8, std::string("\x00\x40\x00\x00\x00\x40\x00\x00", 8));
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  enum class Node { File, Fifo, LinkToEntry, LinkToFifo };
  struct Case {
    const char* name;
    Node node;
    std::string bytes;
    const char* said;  // in the line on stderr
  };
  const Case cases[] = {
      {"valid, 1 x 20000", Node::File, forged(1, 20000), "1 x 20000 picture for one of 400 x 100"},
      {"valid, 100 x 400 (swapped)", Node::File, forged(100, 400), "100 x 400"},
      {"valid, 800 x 200 (doubled)", Node::File, forged(800, 200), "more than a picture of this size"},
      {"valid, 1 x 1", Node::File, forged(1, 1), "1 x 1"},
      {"valid, cropped past the picture", Node::File, forged(20, 20, true, 390, 10), "20 x 20"},
      {"a header of 16384 x 16384 on a small file", Node::File, huge, "16384 x 16384"},
      {"its own size, a byte short", Node::File, forged(400, 100).substr(0, 48 + 400 * 100 * 4 - 1),
       "shorter than its header says"},
      {"a FIFO", Node::Fifo, "", "not a regular file"},
      {"a link to a valid entry", Node::LinkToEntry, forged(400, 100), "symbolic link"},
      {"a link to a FIFO", Node::LinkToFifo, "", "symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(entry);
    const fs::path target = elsewhere / "target";
    fs::remove(target);
    switch (c.node) {
      case Node::File:
        testsupport::writeFile(entry, c.bytes);
        break;
      case Node::Fifo:
        ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
        break;
      case Node::LinkToEntry:
        testsupport::writeFile(target, c.bytes);
        fs::create_symlink(target, entry);
        break;
      case Node::LinkToFifo:
        ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        fs::create_symlink(target, entry);
        break;
    }
    const auto before = PictureDiskCache::counts();
    testing::internal::CaptureStderr();
    std::vector<Rgba> px;
    EXPECT_NO_THROW(px = drawFresh());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(px, good);
    EXPECT_EQ(PictureDiskCache::counts().hits, before.hits) << "not read";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_NE(err.find(entry.string()), std::string::npos) << err;
    if (c.node == Node::File) {
      // Rebuilt: the next start reads it.
      EXPECT_EQ(fs::file_size(entry), 48u + 400 * 100 * 4);
      const auto hits = PictureDiskCache::counts().hits;
      EXPECT_EQ(drawFresh(), good);
      EXPECT_EQ(PictureDiskCache::counts().hits, hits + 1);
    } else {
      // Left as it is; what a link points to is untouched.
      EXPECT_EQ(fs::symlink_status(entry).type(), c.node == Node::Fifo ? fs::file_type::fifo : fs::file_type::symlink);
      if (c.node == Node::LinkToEntry) {
        EXPECT_EQ(fs::file_size(target), c.bytes.size());
      }
    }
  }
}

// The store writes through a temporary of its own, created exclusively: a link planted at the
// temporary's name is not followed, and what it points to keeps its bytes.
TEST_F(PictureCacheTest, ALinkPlantedAtTheStoresTemporaryIsNotFollowed) {
  const fs::path pictures = dir.path() / "cache" / "pictures";
  fs::create_directories(pictures);
  const std::string victim = dir.write("victim.txt", "keep me");
  HeadlessBackend hb(800, 480);
  const uint64_t key = PictureDiskCache::key(kPicture, 400, 100, hb.stage().pixelScale());
  const fs::path entry = PictureDiskCache::entryPath(key);
  fs::create_symlink(victim, entry.string() + ".tmp-AAAAAA");
  setNextTemporarySuffixes({"AAAAAA"});
  auto data = hb.graphics().loadPicture(picture, hb.stage().pixelScale());
  ASSERT_TRUE(data->texture);
  std::ifstream in(victim);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry))) << "stored all the same";
  EXPECT_EQ(PictureDiskCache::counts().stores > 0, true);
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

// Of two entries, the one read again survives a trim that has room for one; the other is
// rasterized again on its next use and draws as before.
TEST_F(PictureCacheTest, ATrimKeepsTheEntryReadLatestAndATrimmedOneIsRebuilt) {
  const std::string other = dir.write(
      "art/other.svg", std::string(kPicture).replace(std::string(kPicture).find("#0000ff"), 7, "#ff00ff"));
  const auto picturePx = drawFresh();
  ASSERT_EQ(entries().size(), 1u);
  const fs::path pictureEntry = entries().front();
  const auto otherPx = drawFreshFile(other);
  ASSERT_EQ(entries().size(), 2u);
  // Both stored an hour ago: the picture's entry is the older by a minute.
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& e : entries()) fs::last_write_time(e, hourAgo - std::chrono::minutes(e == pictureEntry ? 1 : 0));
  EXPECT_EQ(drawFresh(), picturePx);  // read: used now
  const auto size = fs::file_size(entries().front());
  PictureDiskCache::setLimit(size + size / 2);
  const PictureTrim t = PictureDiskCache::trimNow();
  PictureDiskCache::setLimit(PictureDiskCache::DEFAULT_LIMIT_BYTES);
  EXPECT_EQ(t.entries, 2);
  EXPECT_EQ(t.removed, 1);
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries().front(), pictureEntry);

  const auto counts = PictureDiskCache::counts();
  EXPECT_EQ(drawFresh(), picturePx);
  EXPECT_EQ(PictureDiskCache::counts().hits, counts.hits + 1) << "the entry read latest was kept";
  EXPECT_EQ(drawFreshFile(other), otherPx);
  EXPECT_EQ(PictureDiskCache::counts().stores, counts.stores + 1) << "the trimmed entry was rebuilt";
  EXPECT_EQ(entries().size(), 2u);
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

// Pictures that are not drawn: each has the stage size, region, trimmed box and pixel size it
// has when drawn, whether it was first seen drawn or not, and a texture that holds nothing; once
// seen, a picture is neither rasterized nor read again (here the disk cache is off). A picture
// made later gets its size-only texture when it is made.
TEST(TrimmedPictures, APictureNotDrawnHasTheShapeItHasWhenDrawnAndIsReadOnce) {
  testsupport::TempDir dir;
  PictureDiskCache::setFolder("");
  const std::string strip = dir.write("strip.svg",
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"240\">"
                                      "<rect x=\"30\" y=\"180\" width=\"300\" height=\"40\" fill=\"#40a040\"/></svg>");
  const std::string dot = dir.write("dot.svg",
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                    "<circle cx=\"70\" cy=\"30\" r=\"10\" fill=\"#a04040\"/></svg>");
  // Stage size, region, trimmed box, texture size and opacity.
  using Shape = std::vector<double>;
  auto shape = [](const BitmapData& d) {
    return Shape{d.width,        d.height,       d.region.x,     d.region.y,
                 d.region.width, d.region.height, d.drawn.x,     d.drawn.y,
                 d.drawn.width,  d.drawn.height,  static_cast<double>(d.texture->width()),
                 static_cast<double>(d.texture->height()), static_cast<double>(d.texture->opaque())};
  };
  auto holdsPixels = [](const BitmapData& d) { return dynamic_cast<const SdlTexture*>(d.texture.get()) != nullptr; };
  HeadlessBackend drawn(400, 240, 400, 240);
  const Shape stripDrawn = shape(*drawn.graphics().loadTrimmedPicture(strip, 1));
  const Shape wholeDrawn = shape(*drawn.graphics().loadPicture(strip, 1));

  HeadlessBackend hb(400, 240, 400, 240);
  hb.graphics().setDrawsPictures(false);
  const int rasterized = SdlGraphics::rasterized().at(strip);
  const auto trimmed = hb.graphics().loadTrimmedPicture(strip, 1);
  EXPECT_EQ(shape(*trimmed), stripDrawn);
  EXPECT_FALSE(holdsPixels(*trimmed));
  EXPECT_EQ(shape(*hb.graphics().loadPicture(strip, 1)), wholeDrawn);
  EXPECT_EQ(SdlGraphics::rasterized().at(strip), rasterized) << "known: not rasterized again";

  // First seen while not drawing: the shape a drawn load finds after.
  const auto dotUndrawn = hb.graphics().loadTrimmedPicture(dot, 2);
  EXPECT_EQ(shape(*dotUndrawn), shape(*drawn.graphics().loadTrimmedPicture(dot, 2)));
  EXPECT_LT(dotUndrawn->texture->width(), 100);

  auto later = hb.graphics().loadPictureLater(strip, 1);
  EXPECT_FALSE(later->texture);
  hb.graphics().makeTexture(*later);
  ASSERT_TRUE(later->texture);
  EXPECT_EQ(shape(*later), wholeDrawn);
  EXPECT_FALSE(holdsPixels(*later));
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

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder of entries of one size, one an hour older than the next, beside files that are
// not entries, all of them older and larger than any entry: trimmed under a small limit, the
// newest entries stay and nothing else is touched but the temporary file a dead game left.
TEST(PictureCacheTrim, TheNewestEntriesStayUnderTheLimitAndNothingElseIsRemoved) {
  testsupport::TempDir dir;
  const fs::path pictures = dir.path() / "cache" / "pictures";
  const auto now = fs::file_time_type::clock::now();
  const std::string entryBytes(10000, 'e'), bigBytes(50000, 'x');
  std::vector<fs::path> byAge;  // oldest first
  for (int i = 0; i < 10; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.px", 0x9e3779b97f4a7c15ull * (i + 1));
    byAge.push_back(testsupport::writeFile(pictures / name, entryBytes));
    fs::last_write_time(byAge.back(), now - std::chrono::hours(20 - i));
  }
  const auto old = now - std::chrono::hours(48);
  // Not the cache's, whatever their name: never removed.
  const fs::path outside = testsupport::writeFile(dir.path() / "outside" / "00000000000000bb.px", bigBytes);
  struct Kept {
    const char* what;
    fs::path path;
  };
  std::vector<Kept> kept = {
      {"another file", pictures / "notes.txt"},
      {"capital hex digits", pictures / "0123456789ABCDEF.px"},
      {"fifteen digits", pictures / "0123456789abcde.px"},
      {"another ending", pictures / "0123456789abcdef.px.bak"},
      {"a temporary file of a running game", pictures / "0123456789abcdef.px.4242.tmp"},
      {"a temporary file not named by a process", pictures / "0123456789abcdef.px.12ab.tmp"},
      {"an entry's name in the cache folder", dir.path() / "cache" / "0123456789abcdef.px"},
      {"a file in a folder named as an entry", pictures / "00000000000000aa.px" / "0000000000000001.px"},
  };
  for (const Kept& k : kept) {
    testsupport::writeFile(k.path, bigBytes);
    fs::last_write_time(k.path, old);
  }
  fs::last_write_time(pictures / "0123456789abcdef.px.4242.tmp", now - STALE_TEMP_AGE / 2);
  fs::create_symlink(outside, pictures / "00000000000000bb.px");
  fs::last_write_time(outside, old);
  const fs::path stale = testsupport::writeFile(pictures / "0123456789abcdef.px.999.tmp", bigBytes);
  fs::last_write_time(stale, now - STALE_TEMP_AGE * 2);

  const PictureTrim t = trimPictureFolder(pictures.string(), 45000, 45000);
  EXPECT_EQ(t.entries, 10);
  EXPECT_EQ(t.bytes, 100000u);
  EXPECT_EQ(t.removed, 6);
  EXPECT_EQ(t.removedBytes, 60000u);
  EXPECT_EQ(t.staleTemps, 1);
  EXPECT_FALSE(fs::exists(stale)) << "a dead game's temporary file";
  for (size_t i = 0; i < byAge.size(); ++i) EXPECT_EQ(fs::exists(byAge[i]), i >= 6) << "entry " << i;
  for (const Kept& k : kept) EXPECT_TRUE(fs::exists(k.path)) << k.what;
  EXPECT_TRUE(fs::is_symlink(pictures / "00000000000000bb.px")) << "a link named as an entry";
  EXPECT_TRUE(fs::exists(outside)) << "what the link names";

  // Under the limit: nothing more goes.
  const PictureTrim again = trimPictureFolder(pictures.string(), 45000, 45000);
  EXPECT_EQ(again.entries, 4);
  EXPECT_EQ(again.removed, 0);

  // A pictures folder that is a link is not trimmed through.
  const fs::path linked = dir.path() / "linked";
  fs::create_directories(linked);
  fs::create_directory_symlink(pictures, linked / "pictures");
  EXPECT_EQ(trimPictureFolder((linked / "pictures").string(), 1, 1).removed, 0);
  EXPECT_TRUE(fs::exists(byAge.back()));
}

// The cache's own trim, started in the background: under a limit of one megabyte the folder
// ends at most at the limit, a sixteenth below it at least, and keeps the newest.
TEST(PictureCacheTrim, ABackgroundTrimKeepsTheFolderUnderTheLimit) {
  testsupport::TempDir dir;
  PictureDiskCache::setFolder(dir.str());
  PictureDiskCache::setLimit(uint64_t(1) << 20);
  const auto now = fs::file_time_type::clock::now();
  std::vector<fs::path> byAge;
  for (int i = 0; i < 40; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%016x.px", 0xabc000 + i);
    byAge.push_back(testsupport::writeFile(dir.path() / "pictures" / name, std::string(100000, 'p')));
    fs::last_write_time(byAge.back(), now - std::chrono::minutes(100 - i));
  }
  PictureDiskCache::trimInBackground();
  const PictureTrim t = PictureDiskCache::waitForTrim();
  PictureDiskCache::setLimit(PictureDiskCache::DEFAULT_LIMIT_BYTES);
  PictureDiskCache::setFolder("");
  EXPECT_EQ(t.entries, 40);
  const uint64_t left = t.bytes - t.removedBytes;
  EXPECT_LE(left, uint64_t(1) << 20);
  EXPECT_GE(left, (uint64_t(1) << 20) * 15 / 16 - 100000);
  size_t keptFrom = byAge.size();
  while (keptFrom > 0 && fs::exists(byAge[keptFrom - 1])) --keptFrom;
  EXPECT_EQ(byAge.size() - keptFrom, left / 100000) << "the newest are kept, nothing older";
  for (size_t i = 0; i < keptFrom; ++i) EXPECT_FALSE(fs::exists(byAge[i])) << i;
}

TEST(PictureCacheLimit, ABadSettingIsSaidInOneLineAndTheDefaultIsUsed) {
  struct Case {
    const char* value;
    uint64_t bytes;  // 0: refused
  };
  const uint64_t MB = uint64_t(1) << 20;
  const Case cases[] = {
      {nullptr, PictureDiskCache::DEFAULT_LIMIT_BYTES},
      {"", PictureDiskCache::DEFAULT_LIMIT_BYTES},
      {"64", 64 * MB},
      {"1", MB},
      {"1048576", 1048576 * MB},
      {"0", 0},
      {"-5", 0},
      {"12x", 0},
      {" 64", 0},
      {"1.5", 0},
      {"lots", 0},
      {"1048577", 0},
      {"99999999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    std::ostringstream err;
    const uint64_t got = PictureDiskCache::limitFromSetting(c.value, err);
    if (c.bytes) {
      EXPECT_EQ(got, c.bytes);
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_EQ(got, PictureDiskCache::DEFAULT_LIMIT_BYTES);
      const std::string said = err.str();
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_NE(said.find("WICKFEN_CACHE_MAX_MB"), std::string::npos) << said;
      EXPECT_NE(said.find(std::string("'") + c.value + "'"), std::string::npos) << said;
    }
  }
}

TEST(PictureCacheLimit, WithoutASettingTheLimitGrowsToHoldTheGameAtTheWindowsSize) {
  struct Case {
    const char* setting;
    std::vector<std::pair<int, int>> windows;  // shown one after another
    uint64_t bytes;
  };
  const uint64_t MB = uint64_t(1) << 20;
  const uint64_t fullHd = static_cast<uint64_t>(1920.0 * 1080 / 1e6 * PictureDiskCache::BYTES_PER_MEGAPIXEL);
  const Case cases[] = {
      {nullptr, {{1280, 768}}, PictureDiskCache::DEFAULT_LIMIT_BYTES},  // the default holds it
      {nullptr, {{1920, 1080}}, fullHd},
      {nullptr, {{1920, 1080}, {800, 480}}, fullHd},  // never shrinks
      {"bad", {{1920, 1080}}, fullHd},                 // a bad setting counts as none
      {"100", {{1920, 1080}}, 100 * MB},                // a setting stands
  };
  const char* own = std::getenv("WICKFEN_CACHE_DIR");
  const std::string ownFolder = own ? own : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    testsupport::TempDir dir;
    setenv("WICKFEN_CACHE_DIR", dir.str().c_str(), 1);
    if (c.setting)
      setenv(PictureDiskCache::LIMIT_SETTING, c.setting, 1);
    else
      unsetenv(PictureDiskCache::LIMIT_SETTING);
    std::ostringstream err;
    PictureDiskCache::openUserFolder(err);
    for (const auto& [w, h] : c.windows) PictureDiskCache::fitWindow(w, h);
    EXPECT_EQ(PictureDiskCache::limit(), c.bytes);
    PictureDiskCache::waitForTrim();
    PictureDiskCache::setFolder("");
  }
  unsetenv(PictureDiskCache::LIMIT_SETTING);
  setenv("WICKFEN_CACHE_DIR", ownFolder.c_str(), 1);
  PictureDiskCache::setLimit(PictureDiskCache::DEFAULT_LIMIT_BYTES);
}

}  // namespace
}  // namespace platform
