// A level's frame drawn without what a later opaque band or opaque tiles paint over (the far
// background under the near one's ground and hills) is the same picture, pixel for pixel, as
// the frame with everything drawn, on GL; and something is really left out.
#include "PlayTestSupport.h"

#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "platform/display/Texture.h"
#include "states/StoryScenes.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/PaintedOver.h"
#include "platform/display/Stage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using platform::HeadlessBackend;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PaintedOverTest : public playtest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    backend.reset();  // its video driver would keep GL from starting
    backend = std::make_unique<HeadlessBackend>(HeadlessBackend::Renderer::Auto, 960, 540);
    if (backend->rendererName() == "software") GTEST_SKIP() << "no offscreen GL here";
    backend->setFixedDelta(16);
    backend->setDrawEveryFrame(false);
  }
  testsupport::TempDir shots;
};

TEST_F(PaintedOverTest, LeavingOutWhatIsPaintedOverKeepsThePicture) {
  startLevel(0, playtest::fixture("camera.json"));
  frames(90);
  platform::RenderList list;
  backend->stage().render(list);
  int trimmed = 0;
  for (const platform::AreasToDraw& a : platform::areasToDraw(list, backend->pixelWidth(), backend->pixelHeight()))
    trimmed += !a.whole;
  EXPECT_GT(trimmed, 0) << "nothing of the frame is painted over by an opaque band";

  backend->graphics().setSkipCovered(false);
  backend->draw();
  backend->screenshot(shots.file("everything.png"));
  backend->graphics().setSkipCovered(true);
  backend->draw();
  backend->screenshot(shots.file("uncovered.png"));
  EXPECT_EQ(readAll(shots.file("everything.png")), readAll(shots.file("uncovered.png")));
}

TEST_F(PaintedOverTest, LeavingOutWhereAPictureShowsNothingOrIsHiddenKeepsThePictureOfEveryWorldAndScenes) {
  // Each world's first level, and the first, third and fourth story scenes and the ending a
  // few seconds in (scene n as -n).
  int cut = 0, hidden = 0;
  for (int level : {0, 12, 24, 36, 48, -1, -3, -4, -6}) {
    SCOPED_TRACE(level);
    if (level >= 0) {
      startLevel(level, playtest::fixture("camera.json"));
      frames(90);
    } else {
      QBGlobals::switchState(storyScene(-level));
      frames(200);
    }
    platform::RenderList list;
    backend->stage().render(list);
    const auto areas = platform::areasToDraw(list, backend->pixelWidth(), backend->pixelHeight());
    for (size_t i = 0; i < areas.size(); ++i) {
      const platform::Texture* t = list.batches()[i].texture;
      cut += !areas[i].whole && t && t->shownTiles().known();
      hidden += !areas[i].whole && t && t->opaque();
    }
    backend->graphics().setSkipCovered(false);
    backend->draw();
    backend->screenshot(shots.file("everything.png"));
    backend->graphics().setSkipCovered(true);
    backend->draw();
    backend->screenshot(shots.file("shown.png"));
    EXPECT_EQ(readAll(shots.file("everything.png")), readAll(shots.file("shown.png")));
  }
  EXPECT_GT(cut, 0) << "no picture was drawn only where it shows";
  EXPECT_GT(hidden, 0) << "no opaque picture was left out under another";
}

}  // namespace
