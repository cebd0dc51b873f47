// A level's pictures: read from the disk cache on the second start and drawn the same.
#include "PlayTestSupport.h"

#include "Main.h"
#include "ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "engine/armature/QBFactoryCache.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/SdlGraphics.h"
#include "support/GameStatics.h"

#include <gtest/gtest.h>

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

}  // namespace
