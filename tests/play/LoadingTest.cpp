// The loading screen: its bar at either end and between, the real load of the game's data
// moving it, the entry object made at the end and shown 2 s later, and a missing or broken
// picture stopping the load with its name on screen.
#include "StoryTestSupport.h"

#include "app/GameDataLoad.h"
#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/TextField.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "platform/tween/Tweens.h"
#include "states/Preloader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using storytest::StoryTest;

class LoadingTest : public StoryTest {
 protected:
  void TearDown() override {
    platform::Tweens::killAll();
    if (preloader) preloader->removeFromParent();
    preloader.reset();
    StoryTest::TearDown();
  }
  void show(std::unique_ptr<GameDataLoad> load) {
    preloader = std::make_shared<Preloader>(std::move(load), [] { return std::make_shared<Main>(); });
    backend->stage().addChild(preloader);
  }
  // The pixel at a point of the bar, `f` of the way along it (stage and pixels agree here).
  platform::Rgba barPixel(double f) {
    const double scale = 0.85;
    const double w = preloader->barOver->width();
    const double h = preloader->barOver->height();
    return backend->pixel(static_cast<int>((292 + w * f) * scale), static_cast<int>((362 + h / 2) * scale));
  }
  std::shared_ptr<Preloader> preloader;
};

TEST_F(LoadingTest, TheBarShowsOnlyTheEmptyBarAtZeroAndOnlyTheFullBarAtOne) {
  show(std::make_unique<GameDataLoad>(std::vector<GameDataLoad::Task>{}));
  const double w = preloader->barOver->width();
  ASSERT_GT(w, 0);
  preloader->setProgress(0);
  EXPECT_DOUBLE_EQ(preloader->maskOverBG->x(), 292 - w);
  EXPECT_DOUBLE_EQ(preloader->maskBG->x(), 292);
  backend->draw();
  const platform::Rgba empty[] = {barPixel(0.05), barPixel(0.5), barPixel(0.95)};
  preloader->setProgress(1);
  // The straight fill stops a radius (15) short of the end, which the rounded front covers.
  EXPECT_DOUBLE_EQ(preloader->maskOverBG->x(), 292 - 15);
  EXPECT_DOUBLE_EQ(preloader->maskBG->x(), 292 + w - 15);
  EXPECT_DOUBLE_EQ(preloader->barCap->x(), 292);
  backend->draw();
  const platform::Rgba full[] = {barPixel(0.05), barPixel(0.5), barPixel(0.95)};
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(empty[i] == full[i]) << "point " << i;
  EXPECT_TRUE(empty[0] == empty[2]) << "the empty bar all along";
  EXPECT_TRUE(full[0] == full[2]) << "the full bar all along";
  preloader->setProgress(0.5);
  backend->draw();
  EXPECT_TRUE(barPixel(0.25) == full[1]) << "full left of the half";
  EXPECT_TRUE(barPixel(0.75) == empty[1]) << "empty right of it";
  // The fill's front is round: filled at its middle up to the front, the track at its corners.
  const double h = preloader->barOver->height();
  const auto at = [&](double x, double y) {
    return backend->pixel(static_cast<int>(x * 0.85), static_cast<int>(y * 0.85));
  };
  const double front = 292 + w * 0.5;
  EXPECT_TRUE(at(front - 6, 362 + h / 2) == full[1]) << "the front's middle is filled";
  EXPECT_FALSE(at(front - 2, 362 + 3) == at(front - 20, 362 + 3)) << "its top corner is not";
}

TEST_F(LoadingTest, TheGamesDataMovesTheBarThenTheGameIsMadeAndShownTwoSecondsLater) {
  show(std::make_unique<GameDataLoad>());
  double last = 0;
  int frame = 0;
  while (!preloader->main() && frame < 2000) {
    frames(1);
    ++frame;
    EXPECT_GE(preloader->progress(), last) << "the bar never goes back";
    last = preloader->progress();
    ASSERT_TRUE(preloader->error().empty()) << preloader->error();
  }
  ASSERT_TRUE(preloader->main()) << "the entry object is made once everything is loaded";
  EXPECT_EQ(preloader->progress(), 1);
  EXPECT_FALSE(QBGlobals::state()) << "nothing of the game runs yet";
  EXPECT_EQ(preloader->main()->parent(), nullptr);
  frames(120);  // 1.92 s
  EXPECT_FALSE(preloader->handedOver());
  EXPECT_FALSE(QBGlobals::state());
  EXPECT_LT(preloader->barBG->alpha(), 0.01) << "the bar faded";
  frames(6);
  EXPECT_TRUE(preloader->handedOver());
  EXPECT_EQ(preloader->main()->parent(), preloader.get()) << "on top of the loading screen";
  EXPECT_EQ(preloader->container->parent(), nullptr) << "the loading graphics are gone";
  frames(2);
  EXPECT_TRUE(QBGlobals::state()) << "the game's first screen";
}

TEST_F(LoadingTest, AMissingOrBrokenPictureStopsTheLoadWithItsName) {
  struct Case {
    const char* what;
    const char* picture;
    const char* text;  // empty: the file is removed
  };
  const Case cases[] = {
      {"missing", "FHDIntro3_2trees1", ""},
      {"not an SVG", "FHDCreditsMoon", "this is no picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = data.path() / "art" / (std::string(c.picture) + ".svg");
    std::filesystem::remove(file);
    if (*c.text) testsupport::writeFile(file, c.text);
    show(std::make_unique<GameDataLoad>());
    frames(200);
    EXPECT_NE(preloader->error().find(std::string(c.picture) + ".svg"), std::string::npos)
        << preloader->error();
    EXPECT_FALSE(preloader->main()) << "the game never starts";
    EXPECT_LT(preloader->progress(), 1);
    bool named = false;
    for (const auto& child : preloader->children())
      if (auto label = std::dynamic_pointer_cast<TextField>(child))
        named = named || label->text().find(c.picture) != std::string::npos;
    EXPECT_TRUE(named) << "the screen names the picture";
    preloader->removeFromParent();
    storytest::makeArtFolder(data.path());
    if (*c.text) {
      std::filesystem::remove(file);
      storytest::makeArtFolder(data.path());
    }
  }
}

}  // namespace

// At 4:3 and 21:9 the loading screen is fitted whole, not stretched: the stage keeps its shape
// (the moon and planet stay round) with dark bars above and below or beside it; once the game
// is shown it takes over with its own fit (bars only outside 5:3 to 16:9).
TEST_F(LoadingTest, TheLoadingScreenKeepsItsShapeWithBarsAtEveryWindowShape) {
  struct Case {
    int w, h;
    int barX, barY;  // a pixel in a bar
  };
  for (const Case c : {Case{1024, 768, 512, 10}, Case{2520, 1080, 20, 540}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    backend.reset();
    backend = std::make_unique<platform::HeadlessBackend>(c.w, c.h);
    backend->setFixedDelta(16);
    backend->setDrawEveryFrame(false);
    show(std::make_unique<GameDataLoad>(std::vector<GameDataLoad::Task>{}));
    const platform::Rect shown = backend->stage().shownArea();
    EXPECT_NEAR(shown.width / shown.height, 800.0 / 480.0, 0.01) << "one scale in both directions";
    EXPECT_NEAR(shown.x + shown.width / 2, c.w / 2.0, 1) << "centred";
    EXPECT_NEAR(shown.y + shown.height / 2, c.h / 2.0, 1);
    backend->draw();
    const platform::Rgba bar = backend->pixel(c.barX, c.barY);
    EXPECT_LT(int(bar.r) + bar.g + bar.b, 30) << "a dark bar outside the loading screen";
    const platform::Rgba inside = backend->pixel(c.w / 2, c.h / 2);
    EXPECT_GT(int(inside.r) + inside.g + inside.b, 30) << "the loading screen inside";
    // The game, once shown, fits itself.
    int frame = 0;
    while (!preloader->handedOver() && frame++ < 400) frames(1);
    ASSERT_TRUE(preloader->handedOver());
    EXPECT_TRUE(backend->stage().scaleMode() == platform::ScaleMode::ExactFit);
    platform::Tweens::killAll();
    preloader->removeFromParent();
    preloader.reset();
  }
}
