// Story scenes readied ahead: a scene's pictures rasterized off the frame thread (into the disk
// cache) while the screen before plays, so that starting it rasterizes nothing on the frame
// thread and shows what a scene started cold shows; the ending readies the credits; the
// level selection readies the story scene of a new chapter.
#include "StoryTestSupport.h"

#include "app/Defines.h"
#include "engine/QBGlobals.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/SdlGraphics.h"
#include "plugins/SharedObjectSaver.h"
#include "states/CreditsState.h"
#include "states/Intro2State.h"
#include "states/Intro4State.h"
#include "states/Intro6State.h"
#include "states/SelectLevelState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::SdlGraphics;

// SVG pictures rasterized on the frame thread so far.
int rasterizedHere() {
  int n = 0;
  for (const auto& [file, times] : SdlGraphics::rasterized()) n += times;
  return n;
}

class ScenePreparationTest : public storytest::StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    platform::PictureDiskCache::setFolder(cache.file("one"));
  }
  void TearDown() override {
    SdlGraphics::waitForPreparedPictures();
    platform::PictureDiskCache::setFolder("");
    StoryTest::TearDown();
  }
  // The root on its first screen, its own pictures loaded.
  void bootRoot() {
    enter(std::make_shared<QBState>());
  }
  std::vector<platform::Rgba> picture() {
    std::vector<platform::Rgba> px;
    for (int y = 0; y < backend->pixelHeight(); y += 2)
      for (int x = 0; x < backend->pixelWidth(); x += 2) px.push_back(backend->pixel(x, y));
    return px;
  }
  testsupport::TempDir cache;
};

TEST_F(ScenePreparationTest, APreparedSceneStartsWithoutRasterizingOnTheFrameThreadAndLooksTheSame) {
  bootRoot();
  auto scene = std::make_shared<Intro4State>();
  const int preparedBefore = SdlGraphics::picturesPrepared();
  scene->prepare();
  SdlGraphics::waitForPreparedPictures();
  EXPECT_GE(SdlGraphics::picturesPrepared() - preparedBefore, 9);  // its nine pictures and the cover
  const int here = rasterizedHere();
  enter(scene);
  seconds(1);
  EXPECT_EQ(rasterizedHere(), here);
  const auto prepared = picture();

  // Cold, in a cache of its own: the same picture.
  startAgain();
  platform::PictureDiskCache::setFolder(cache.file("two"));
  bootRoot();
  enter(std::make_shared<Intro4State>());
  seconds(1);
  EXPECT_TRUE(picture() == prepared);
}

TEST_F(ScenePreparationTest, TheEndingReadiesTheCreditsAndTheLevelSelectionANewChaptersScene) {
  bootRoot();
  enter(std::make_shared<Intro6State>());
  SdlGraphics::waitForPreparedPictures();
  const int here = rasterizedHere();
  ASSERT_TRUE(runUntil([] { return std::dynamic_pointer_cast<CreditsState>(QBGlobals::state()) != nullptr; },
                       60 * 20));
  EXPECT_EQ(rasterizedHere(), here);

  // Chapter 2 open, its first level not yet won: its scene is readied on the level selection.
  SharedObjectSaver::DATA.level_apples[Defines::LEVELS_PER_WORLD] = 0;
  Defines::CURRENTWORLD = 1;
  enter(std::make_shared<SelectLevelState>());
  SdlGraphics::waitForPreparedPictures();
  const int beforeScene = rasterizedHere();
  enter(std::make_shared<Intro2State>());
  EXPECT_EQ(rasterizedHere(), beforeScene);
}

}  // namespace
