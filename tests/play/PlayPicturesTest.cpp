// A level's pictures: read from the disk cache on the second start and drawn the same, also
// when a trim removed some of them; the game keeps its cache folder under the set limit.
#include "LaunchTestSupport.h"
#include "PlayTestSupport.h"

#include "app/Main.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "engine/armature/QBFactoryCache.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Texture.h"
#include "support/GameStatics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using playtest::PlayTest;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlayPicturesTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    platform::PictureDiskCache::setFolder(cache.str());
  }
  void TearDown() override {
    platform::PictureDiskCache::setFolder("");
    PlayTest::TearDown();
  }
  testsupport::TempDir cache;
  testsupport::TempDir shots;
};

TEST_F(PlayPicturesTest, ALevelStartedTwiceReadsItsPicturesFromTheCacheAndDrawsTheSame) {
  const auto& counts = platform::PictureDiskCache::counts();
  const int hits0 = counts.hits, stores0 = counts.stores;
  startLevel(0, playtest::fixture("camera.json"));
  frames(90);
  backend->screenshot(shots.file("first.png"));
  const int stored = counts.stores - stores0;
  EXPECT_GT(stored, 3);  // backgrounds, planets, figure sheets, the level-complete window
  EXPECT_EQ(counts.hits, hits0);

  // A second start of the game: nothing rasterized is kept in memory.
  game->removeFromParent();
  game.reset();
  platform::Tweens::killAll();
  testsupport::clearFigureCaches();
  startLevel(0, playtest::fixture("camera.json"));
  frames(90);
  backend->screenshot(shots.file("second.png"));
  EXPECT_EQ(counts.hits - hits0, stored);
  EXPECT_EQ(counts.stores - stores0, stored);
  EXPECT_EQ(readAll(shots.file("first.png")), readAll(shots.file("second.png")));
}

// Half the level's entries trimmed away between two starts: the second start reads the rest,
// rasterizes the trimmed ones again, and the level looks the same.
TEST_F(PlayPicturesTest, ALevelDrawsTheSameAfterATrimRemovedSomeOfItsPictures) {
  const auto& counts = platform::PictureDiskCache::counts();
  const int hits0 = counts.hits, stores0 = counts.stores;
  startLevel(0, playtest::fixture("camera.json"));
  frames(90);
  backend->screenshot(shots.file("first.png"));
  const int stored = counts.stores - stores0;
  ASSERT_GT(stored, 3);

  uint64_t bytes = 0;
  for (const auto& e : std::filesystem::directory_iterator(cache.path() / "pictures")) bytes += e.file_size();
  platform::PictureDiskCache::setLimit(bytes / 2);
  const platform::PictureTrim t = platform::PictureDiskCache::trimNow();
  platform::PictureDiskCache::setLimit(platform::PictureDiskCache::DEFAULT_LIMIT_BYTES);
  EXPECT_EQ(t.entries, stored);
  ASSERT_GT(t.removed, 0);
  ASSERT_LT(t.removed, stored);

  game->removeFromParent();
  game.reset();
  platform::Tweens::killAll();
  testsupport::clearFigureCaches();
  const int hits1 = counts.hits, stores1 = counts.stores;
  startLevel(0, playtest::fixture("camera.json"));
  frames(90);
  backend->screenshot(shots.file("second.png"));
  EXPECT_EQ(counts.stores - stores1, t.removed) << "the trimmed pictures are rasterized again";
  EXPECT_EQ(counts.hits - hits1, stored - t.removed) << "the others are read";
  EXPECT_EQ(counts.hits - hits0 + counts.stores - stores0, 2 * stored);
  EXPECT_EQ(readAll(shots.file("first.png")), readAll(shots.file("second.png")));
}

TEST_F(PlayPicturesTest, PicturesOfAnEndedScreenAreReleasedAndSharedOnesKept) {
  const auto& counts = platform::PictureDiskCache::counts();
  startLevel(0, playtest::fixture("camera.json"));
  frames(5);
  const int heldInLevel = ResourceData::heldPictureCount();
  const int texturesInLevel = platform::SdlTexture::held().count;
  ASSERT_GT(heldInLevel, 3);

  // The same level again: every picture it uses is still in memory, none is loaded.
  const int loads = counts.hits + counts.stores;
  startLevel(0, playtest::fixture("camera.json"));
  frames(5);
  EXPECT_EQ(counts.hits + counts.stores, loads);
  EXPECT_EQ(ResourceData::heldPictureCount(), heldInLevel);

  // A screen of no pictures: the level's go, the figure sheets stay.
  QBGlobals::switchState(std::make_shared<QBState>());
  frames(2);
  EXPECT_LT(ResourceData::heldPictureCount(), heldInLevel);
  EXPECT_EQ(ResourceData::heldPictureCount(), QBFactoryCache::size());
  EXPECT_GT(QBFactoryCache::size(), 0);
  EXPECT_LT(platform::SdlTexture::held().count, texturesInLevel);
}

// A screen that asks for one picture the level shows too, then for one it does not, noting
// what the catalogue and the renderer hold as it does.
class TwoPictureScreen : public QBState {
 public:
  void create() override {
    QBState::create();
    shared = ResourceData::getBitmapData("FHDWhiteSquare");
    picturesBefore = ResourceData::heldPictureCount();
    bytesBefore = platform::SdlTexture::held().bytes;
    fresh = ResourceData::getBitmapData("FHDIntro1_1bg");
    picturesAfter = ResourceData::heldPictureCount();
    bytesAfter = platform::SdlTexture::held().bytes;
  }
  std::shared_ptr<platform::BitmapData> shared, fresh;
  int picturesBefore = 0, picturesAfter = 0;
  int64_t bytesBefore = 0, bytesAfter = 0;
};

TEST_F(PlayPicturesTest, AScreensFirstNewPictureComesAfterTheScreenBeforeLetGoOfWhatItNoLongerShows) {
  startLevel(0, playtest::fixture("camera.json"));
  frames(5);
  // The level's own picture, held by the catalogue and by what shows it.
  auto levelWhite = ResourceData::getBitmapData("FHDWhiteSquare");
  levelWhite.reset();
  std::weak_ptr<platform::BitmapData> white = ResourceData::getBitmapData("FHDWhiteSquare");
  auto next = std::make_shared<TwoPictureScreen>();
  QBGlobals::switchState(next);
  frames(1);
  ASSERT_EQ(QBGlobals::state(), next);
  // Asked for before anything new: the same pixels, not loaded again.
  EXPECT_EQ(next->shared, white.lock());
  // The first new picture: the level's pictures and backgrounds that nothing shows went before
  // it was loaded; the figure sheets, shared by every screen, stay.
  EXPECT_LT(next->picturesAfter, next->picturesBefore);
  // All that the screen's set-up lets go of had gone by then.
  EXPECT_EQ(next->picturesAfter, ResourceData::heldPictureCount());
  EXPECT_LT(next->bytesAfter - next->fresh->texture->width() * int64_t(next->fresh->texture->height()) * 4,
            next->bytesBefore);
}

// The game as launched: the cache folder and its limit from the environment, a bad limit
// said in one line, and the folder trimmed to the limit while the game runs.
class CacheLimitLaunch : public playtest::LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    if (const char* v = std::getenv("WICKFEN_CACHE_DIR")) savedDir = v;
    setenv("WICKFEN_CACHE_DIR", cache.str().c_str(), 1);
  }
  void TearDown() override {
    setenv("WICKFEN_CACHE_DIR", savedDir.c_str(), 1);
    unsetenv("WICKFEN_CACHE_MAX_MB");
    platform::PictureDiskCache::setFolder("");
    platform::PictureDiskCache::setLimit(platform::PictureDiskCache::DEFAULT_LIMIT_BYTES);
    LaunchFixture::TearDown();
  }
  uint64_t cachedBytes() const {
    uint64_t bytes = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(cache.path() / "pictures", ec))
      if (e.is_regular_file()) bytes += e.file_size();
    return bytes;
  }
  std::string savedDir;
  testsupport::TempDir cache;
};

TEST_F(CacheLimitLaunch, ABadLimitIsSaidOnceAndTheGameRunsWithTheDefault) {
  setenv("WICKFEN_CACHE_MAX_MB", "half", 1);
  std::string out, err;
  ASSERT_EQ(run(options({"--headless", "--level", "0", "--frames", "5"}), out, err), LAUNCH_OK) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("WICKFEN_CACHE_MAX_MB"), std::string::npos) << err;
  EXPECT_EQ(platform::PictureDiskCache::limit(), platform::PictureDiskCache::DEFAULT_LIMIT_BYTES);
  EXPECT_GT(cachedBytes(), 0u);
}

// Under a limit of 2 MB, a folder holding 4 MB of old entries: the trim at start-up removes
// them, and the level's own pictures (more than 2 MB) are trimmed to the limit as they are
// stored, the newest kept.
TEST_F(CacheLimitLaunch, TheGameKeepsItsCacheFolderUnderTheLimit) {
  setenv("WICKFEN_CACHE_MAX_MB", "2", 1);
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::vector<std::filesystem::path> stale;
  for (int i = 0; i < 4; ++i) {
    stale.push_back(testsupport::writeFile(cache.path() / "pictures" / ("00000000000000f" + std::to_string(i) + ".px"),
                                           std::string(1 << 20, 's')));
    std::filesystem::last_write_time(stale.back(), old);
  }
  std::string out, err;
  ASSERT_EQ(run(options({"--headless", "--level", "0", "--frames", "5"}), out, err), LAUNCH_OK) << err;
  EXPECT_EQ(err, "");
  platform::PictureDiskCache::waitForTrim();
  for (const auto& p : stale) EXPECT_FALSE(std::filesystem::exists(p)) << p;
  EXPECT_GE(platform::PictureDiskCache::counts().trims, 2) << "at start-up and after stores";
  EXPECT_LE(cachedBytes(), uint64_t(2) << 20);
  EXPECT_GT(cachedBytes(), 0u);
}

}  // namespace
