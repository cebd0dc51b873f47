// Story scenes readied ahead: a scene's pictures rasterized off the frame thread (into the disk
// cache) while the screen before plays, so that starting it rasterizes nothing on the frame
// thread and shows what a scene started cold shows; the ending readies the credits; the
// level selection readies the story scene of a new chapter.
#include "StoryTestSupport.h"

#include "app/Defines.h"
#include "engine/QBGlobals.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/tween/Timeline.h"
#include "plugins/SharedObjectSaver.h"
#include "states/CreditsState.h"
#include "states/CutsceneState.h"
#include "states/Intro2State.h"
#include "states/Intro4State.h"
#include "states/Intro6State.h"
#include "states/SelectLevelState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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
  // The scene's picture at 1 s, and in each later scene just after its cut and in its middle
  // (the fourth intro's scenes start at 8 and 16 s).
  std::vector<std::vector<platform::Rgba>> pictures(const std::shared_ptr<CutsceneState>& s) {
    std::vector<std::vector<platform::Rgba>> shots;
    for (double at : {1.0, 8.2, 12.0, 16.2, 20.0}) {
      runUntil([&] { return s->timeline1->time() >= at - 1e-9; }, 3000);
      shots.push_back(picture());
    }
    return shots;
  }
  testsupport::TempDir cache;
};

// A scene's picture at each of these seconds: in every scene, its first frames after the cuts.
TEST_F(ScenePreparationTest, APreparedSceneStartsWithoutRasterizingOnTheFrameThreadAndLooksTheSame) {
  bootRoot();
  auto scene = std::make_shared<Intro4State>();
  const int preparedBefore = SdlGraphics::picturesPrepared();
  scene->prepare();
  SdlGraphics::waitForPreparedPictures();
  EXPECT_GE(SdlGraphics::picturesPrepared() - preparedBefore, 9);  // its nine pictures and the cover
  const int here = rasterizedHere();
  enter(scene);
  const auto prepared = pictures(scene);
  EXPECT_EQ(rasterizedHere(), here) << "a picture rasterized on the frame thread in the whole scene";

  // Cold, in a cache of its own: only the first scene's pictures (and the cover and the
  // flash) are rasterized on the frame thread at the start, the later scenes' meanwhile on
  // the preparing thread; and the scene looks the same throughout.
  startAgain();
  platform::PictureDiskCache::setFolder(cache.file("two"));
  bootRoot();
  const auto coldBefore = SdlGraphics::rasterized();
  auto cold = std::make_shared<Intro4State>();
  enter(cold);
  for (const auto& [file, times] : SdlGraphics::rasterized()) {
    const auto was = coldBefore.find(file);
    if (times == (was == coldBefore.end() ? 0 : was->second)) continue;
    EXPECT_EQ(file.find("Intro4_2"), std::string::npos) << file << " rasterized on the frame thread at the start";
    EXPECT_EQ(file.find("Intro4_3"), std::string::npos) << file << " rasterized on the frame thread at the start";
  }
  SdlGraphics::waitForPreparedPictures();
  EXPECT_TRUE(pictures(cold) == prepared);

  // Without a disk cache the pictures wait in memory: the same again.
  startAgain();
  platform::PictureDiskCache::setFolder("");
  bootRoot();
  auto inMemory = std::make_shared<Intro4State>();
  enter(inMemory);
  EXPECT_TRUE(pictures(inMemory) == prepared);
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
