// Every story scene and the credits drawn by SDL's software renderer (what the game falls back
// to without an accelerated one) from their first frame to their last, with the shipped art and
// texts, at the smallest, the default and a full HD window: a frame every few frames, each
// checked to show a picture. A picture the renderer cannot take crashes the run.
#include "PlayTestSupport.h"

#include "app/Defines.h"
#include "app/Main.h"
#include "app/Starters.h"
#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "levels/WorldData.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "states/CreditsState.h"
#include "states/MenuState.h"
#include "states/PlayState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

struct Case {
  int scene;
  int width, height;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return "scene" + std::to_string(info.param.scene) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
}

// Whether the scene is over: the state that follows it is current (an intro's level, the
// ending's credits, the credits' main menu).
bool followed(int scene) {
  const auto state = QBGlobals::state();
  if (scene <= 5) return std::dynamic_pointer_cast<PlayState>(state) != nullptr;
  if (scene == 6) return std::dynamic_pointer_cast<CreditsState>(state) != nullptr;
  return std::dynamic_pointer_cast<MenuState>(state) != nullptr;
}

class StoryDrawTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    playtest::resetStatics();
    Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
    WorldData::reload();
    platform::Store::setFolder(saves.str());
  }
  void TearDown() override {
    platform::Tweens::killAll();
    playtest::resetStatics();
    WorldData::reload();
    platform::Store::setFolder("");
  }
  testsupport::TempDir saves;
};

TEST_P(StoryDrawTest, EveryFewFramesDrawInSoftwareFromTheFirstToTheLast) {
  const Case c = GetParam();
  platform::HeadlessBackend backend(platform::HeadlessBackend::Renderer::Software, c.width, c.height);
  ASSERT_EQ(backend.rendererName(), "software");
  backend.setFixedDelta(16);
  backend.setDrawEveryFrame(false);
  auto root = std::make_shared<Main>();
  backend.stage().addChild(root);
  SceneStarter starter(c.scene);
  // Longer than the longest scene (the credits' 72 s) with room to spare.
  constexpr int kMaxFrames = 6000;
  // Every 4th frame at the smaller sizes, every 8th at full HD, and the last.
  const int every = c.width >= 1920 ? 8 : 4;
  int frame = 0, drawn = 0, plain = 0;
  auto drawNow = [&] {
    backend.draw();
    ++drawn;
    // A picture, not one colour: pixels on a grid over it differ.
    std::set<uint32_t> seen;
    for (int y = c.height / 16; y < c.height; y += c.height / 8)
      for (int x = c.width / 16; x < c.width; x += c.width / 8) {
        const auto p = backend.pixel(x, y);
        seen.insert(p.r << 16 | p.g << 8 | p.b);
      }
    if (seen.size() < 2) ++plain;
  };
  for (; frame < kMaxFrames && !followed(c.scene); ++frame) {
    backend.runFrame();
    if (frame % every == 0) drawNow();
  }
  drawNow();
  EXPECT_TRUE(followed(c.scene)) << "the scene ran past " << kMaxFrames << " frames";
  EXPECT_GT(frame, 300) << "a scene of a few seconds at least";
  // Fades from and to black make some frames plain; most show the scene.
  EXPECT_LT(plain, drawn / 4) << plain << " of " << drawn << " frames drawn showed one colour";
  platform::Tweens::killAll();
  root->removeFromParent();
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (int scene = 1; scene <= 7; ++scene)
    for (auto [w, h] : {std::pair{800, 480}, std::pair{1280, 768}, std::pair{1920, 1080}})
      all.push_back({scene, w, h});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Scenes, StoryDrawTest, ::testing::ValuesIn(cases()), caseName);

}  // namespace
