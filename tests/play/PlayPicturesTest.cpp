// A level's pictures: read from the disk cache on the second start and drawn the same.
#include "PlayTestSupport.h"

#include "Main.h"
#include "ResourceData.h"
#include "platform/backend/PictureDiskCache.h"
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

}  // namespace
