// What a level holds in textures: the panels' and the smoke's pictures only while they show, no
// smoke pictures in a level without smoke bombs, planets rasterized no finer than the camera
// ever shows them, and every shipped level within 32 MiB in play at 1920 x 1080.
#include "PlayTestSupport.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "elements/ScreenClouds.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/HoverButton.h"
#include "levels/WorldData.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "support/TempDir.h"
#include "ui/LevelCompleteWindow.h"
#include "ui/PauseMenu.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using playtest::PlayTest;

int64_t heldBytes() { return platform::SdlTexture::held().bytes; }
constexpr int64_t MiB = 1 << 20;

bool hasTexture(const platform::Bitmap& b) { return b.bitmapData() && b.bitmapData()->texture; }

// Every bitmap under a node, the node included.
void collectBitmaps(const platform::DisplayObject& node, std::vector<const platform::Bitmap*>& out) {
  if (auto* b = dynamic_cast<const platform::Bitmap*>(&node)) out.push_back(b);
  for (const auto& c : node.children())
    if (c) collectBitmaps(*c, out);
}

// Whether every bitmap under node (but for `except`) has its texture, or none has.
bool allTextured(const platform::DisplayObject& node, bool textured, const platform::DisplayObject* except = nullptr) {
  std::vector<const platform::Bitmap*> bitmaps;
  collectBitmaps(node, bitmaps);
  std::vector<const platform::Bitmap*> skipped;
  if (except) collectBitmaps(*except, skipped);
  for (const auto* b : bitmaps)
    if (std::find(skipped.begin(), skipped.end(), b) == skipped.end() && hasTexture(*b) != textured) return false;
  return !bitmaps.empty();
}

// The play state with its completion reachable from a test.
class OpenPlayState : public PlayState {
 public:
  using PlayState::completeLevel;
};

class TexturesTest : public PlayTest {
 protected:
  std::shared_ptr<OpenPlayState> startOpenLevel(int level, const std::string& text) {
    startLevel(level, text);  // the root and its first screen, then this level afresh
    auto state = std::make_shared<OpenPlayState>();
    QBGlobals::switchState(state);
    runUntil([state] { return QBGlobals::state() == state; }, 10);
    return state;
  }
  void tapNode(const platform::DisplayObject& node) {
    auto [x, y] = centreOf(node);
    tap(x, y);
    frames(1);
  }
};

TEST_F(TexturesTest, ThePanelsHoldTexturesOnlyWhileTheyShowAndDrawTheirPicturesAsRasterized) {
  auto state = startOpenLevel(0, playtest::fixture("camera.json"));
  frames(30);
  const platform::DisplayObject& pause = *state->pauseMenu;
  const platform::DisplayObject& window = *state->levelComplete;
  EXPECT_TRUE(allTextured(pause, false));
  EXPECT_TRUE(allTextured(window, false));
  const int64_t playing = heldBytes();
  const auto& bg = *state->pauseMenu->bg->bitmapData();
  // The size is known before the texture: the panels lay out as ever.
  EXPECT_GT(bg.width, 0);
  EXPECT_GT(bg.region.width, 0);

  int64_t afterFirst = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    tapNode(*state->pauseButton);
    ASSERT_TRUE(state->paused());
    // No publisher's page in the tests: the hidden more-games button gets no texture.
    EXPECT_TRUE(allTextured(pause, true, state->pauseMenu->moregamesBtn.get()));
    EXPECT_TRUE(allTextured(*state->pauseMenu->moregamesBtn, false));
    // The window's own pictures wait for the window (its backdrop is the pause menu's too, and
    // on a desktop its replay picture the pause menu's restart).
    EXPECT_TRUE(allTextured(*state->levelComplete->continueBtn, false));
    ASSERT_TRUE(bg.texture);
    // The texture is the rasterized picture's, as large as its region says.
    EXPECT_EQ(bg.texture->width(), static_cast<int>(bg.region.width));
    EXPECT_EQ(bg.texture->height(), static_cast<int>(bg.region.height));
    EXPECT_GE(heldBytes() - playing, static_cast<int64_t>(bg.region.width * bg.region.height * 4));
    // Drawn: the panel's middle is the panel's picture, not the level behind it.
    const platform::Rect r = state->pauseMenu->bg->getBounds(nullptr);
    const double ps = backend->stage().pixelScale();
    const auto px = backend->pixel(static_cast<int>((r.x + r.width / 2) * ps), static_cast<int>((r.y + r.height * 0.45) * ps));
    EXPECT_EQ(px.a, 255);
    tapNode(*state->pauseMenu->resumeBtn);
    ASSERT_FALSE(state->paused());
    EXPECT_TRUE(allTextured(pause, false));
    // Only its title's text stays, made when it first showed.
    EXPECT_LT(heldBytes() - playing, static_cast<int64_t>(bg.region.width * bg.region.height));
    if (round == 0) afterFirst = heldBytes();
    EXPECT_EQ(heldBytes(), afterFirst) << "every picture texture of the pause menu let go";
  }

  state->completeLevel();
  frames(1);
  EXPECT_TRUE(allTextured(window, true, state->levelComplete->moregamesBtn.get()));
  EXPECT_TRUE(allTextured(*state->pauseMenu->resumeBtn, false));
}

TEST_F(TexturesTest, APanelPictureDrawsTheSamePixelsAsAPlainOne) {
  platform::PictureDiskCache::setFolder("");
  auto* g = dynamic_cast<platform::SdlGraphics*>(platform::Graphics::current());
  ASSERT_NE(g, nullptr);
  const std::string file = ResourceData::entryFile("FHDLevelCompleteWindow");
  testsupport::TempDir cache;
  // In memory (no disk cache), from the disk cache, and from a disk entry that went away.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    platform::PictureDiskCache::setFolder(way == 0 ? "" : cache.str());
    auto plain = g->loadPicture(file, 1);
    auto later = g->loadPictureLater(file, 1);
    ASSERT_FALSE(later->texture);
    EXPECT_EQ(later->width, plain->width);
    EXPECT_EQ(later->region.width, plain->region.width);
    if (way == 2) std::filesystem::remove_all(cache.path() / "");
    g->makeTexture(*later);
    g->makeTexture(*later);  // a second panel showing it
    ASSERT_TRUE(later->texture);
    EXPECT_EQ(later->texture->opaque(), plain->texture->opaque());

    auto drawn = [&](const std::shared_ptr<platform::BitmapData>& d) {
      auto b = std::make_shared<platform::Bitmap>(d, true);
      backend->stage().addChild(b);
      std::vector<uint32_t> px;
      for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 480; x += 5) {
          const auto p = backend->pixel(x, y);
          px.push_back(uint32_t(p.r) << 24 | p.g << 16 | p.b << 8 | p.a);
        }
      b->removeFromParent();
      return px;
    };
    EXPECT_EQ(drawn(later), drawn(plain));
    g->dropTexture(*later);
    EXPECT_TRUE(later->texture) << "still shown by the other panel";
    g->dropTexture(*later);
    EXPECT_FALSE(later->texture);
  }
  platform::PictureDiskCache::setFolder("");
}

json smokeLevel(bool bombs) {
  json level = {{"planets",
                 {{{"x", 400}, {"y", 300}, {"diameter", 100}, {"rotateSpeed", 0}, {"index", 0}},
                  {{"x", 2400}, {"y", 300}, {"diameter", 100}, {"rotateSpeed", 10}, {"index", 1}}}}};
  // On her path around the first planet, at its top.
  if (bombs) level["smokeBombs"] = {{{"x", 400}, {"y", 228}}};
  return level;
}

TEST_F(TexturesTest, SmokePicturesExistOnlyInLevelsWithSmokeBombsAndHoldTexturesOnlyDuringACover) {
  {
    SCOPED_TRACE("no smoke bombs");
    auto state = startOpenLevel(1, smokeLevel(false).dump());
    ScreenClouds& clouds = *state->screenClouds;
    EXPECT_TRUE(clouds.clouds().empty());
    // A cover asked for anyway keeps its timing and shows nothing.
    clouds.cloudScreen();
    int n = 0;
    while (clouds.cloudy() && n < 400) {
      frames(1);
      ++n;
    }
    EXPECT_NEAR(n * 0.016, ScreenClouds::COVER_SECONDS + ScreenClouds::PULSE_SECONDS + ScreenClouds::CLEAR_SECONDS,
                0.04);
    EXPECT_FALSE(clouds.visible());
  }
  {
    SCOPED_TRACE("a smoke bomb");
    auto state = startOpenLevel(1, smokeLevel(true).dump());
    ScreenClouds& clouds = *state->screenClouds;
    ASSERT_EQ(clouds.clouds().size(), static_cast<size_t>(ScreenClouds::CLOUD_COUNT));
    EXPECT_TRUE(allTextured(clouds, false));
    const int64_t before = heldBytes();
    ASSERT_TRUE(runUntil([&] { return clouds.cloudy(); }, 300)) << "she never touched the bomb";
    EXPECT_TRUE(allTextured(clouds, true));
    EXPECT_GT(heldBytes(), before);
    ASSERT_TRUE(runUntil([&] { return !clouds.cloudy(); }, 400));
    EXPECT_TRUE(allTextured(clouds, false));
  }
}

// Pixels of the window per stage unit at which a node is drawn now (its larger axis).
double drawnDensity(const platform::DisplayObject& node, double pixelScale) {
  const platform::Matrix m = node.globalMatrix();
  return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)) * pixelScale;
}

// Texture pixels per stage unit of a bitmap's picture.
double rasterDensity(const platform::Bitmap& b) {
  const auto& d = *b.bitmapData();
  return d.region.width / d.width;
}

TEST_F(TexturesTest, PlanetPicturesAreRasterizedNoCoarserThanTheCameraEverDrawsThem) {
  // A zooming level (the camera frames two small planets at more than scale 1) with spikes,
  // played to its end: at every frame no planet picture is drawn past its raster.
  // Two small planets side by side, spikes on the second: the camera frames them at scale 1.6.
  json level = {{"planets",
                 {{{"x", 200}, {"y", 200}, {"diameter", 100}, {"rotateSpeed", 10}, {"index", 0}},
                  {{"x", 450}, {"y", 200}, {"diameter", 100}, {"rotateSpeed", -10}, {"index", 1}}}}};
  level["planets"][1]["isSpiked"] = true;
  auto state = startOpenLevel(0, level.dump());
  const double ps = backend->stage().pixelScale();
  double finest = 0, coarsest = 1e9, mostZoom = 0;
  auto check = [&] {
    mostZoom = std::max(mostZoom, state->content->scaleX());
    for (const auto& planet : state->planets) {
      std::vector<const platform::DisplayObject*> pictures{planet->body.get(), planet->border.get(), planet->leafs.get()};
      for (const auto& s : planet->spikes()) pictures.push_back(s.get());
      for (const auto* p : pictures) {
        const auto& sprite = static_cast<const QBSpriteBitmap&>(*p);
        if (!sprite.visible() || !sprite.content) continue;
        const platform::Bitmap& bitmap = *sprite.content;
        const double raster = rasterDensity(bitmap), drawn = drawnDensity(bitmap, ps);
        // A raster's side is rounded to whole pixels: a pixel of slack on the side.
        EXPECT_LE(drawn, raster * (1 + 1.5 / bitmap.bitmapData()->region.width)) << "drawn past its raster";
        finest = std::max(finest, raster);
        coarsest = std::min(coarsest, raster);
      }
    }
  };
  for (int i = 0; i < 200; ++i) {
    check();
    frames(1);
  }
  // Off the right side of the first, onto the second.
  ASSERT_TRUE(waitForAngle(85, 95));
  tap(400, 300);
  for (int i = 0; i < 300 && !state->completed(); ++i) {
    check();
    frames(1);
  }
  ASSERT_TRUE(state->completed());
  for (int i = 0; i < 200; ++i) {
    check();
    frames(1);
  }
  EXPECT_GT(mostZoom, 1) << "the camera zoomed in";
  EXPECT_LT(coarsest, ps * 0.7) << "smaller than full detail where they are drawn small";
  EXPECT_LE(finest, ps * 1.001);
}

std::string shippedLevelText(int level) {
  const int world = level / Defines::LEVELS_PER_WORLD + 1, inWorld = level % Defines::LEVELS_PER_WORLD + 1;
  std::ifstream in(std::string(WICKFEN_TEST_DIR) + "/../../data/levels/world" + std::to_string(world) + "level" +
                   std::to_string(inWorld) + ".json");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShippedLevelsTest : public TexturesTest {
 protected:
  void SetUp() override {
    TexturesTest::SetUp();
    backend = std::make_unique<platform::HeadlessBackend>(1920, 1080);
    backend->setFixedDelta(16);
    backend->setDrawEveryFrame(false);
    // Each world's pictures rasterized once, read back for its other levels.
    platform::PictureDiskCache::setFolder(cache.str());
  }
  void TearDown() override {
    platform::PictureDiskCache::setFolder("");
    TexturesTest::TearDown();
  }
  testsupport::TempDir cache;
};

// Bytes of the textures of the pictures under a node, each picture once.
int64_t pictureBytes(const platform::DisplayObject& node) {
  std::vector<const platform::Bitmap*> bitmaps;
  collectBitmaps(node, bitmaps);
  std::vector<const platform::BitmapData*> seen;
  int64_t bytes = 0;
  for (const auto* b : bitmaps) {
    const auto* d = b->bitmapData().get();
    if (!d || !d->texture || std::find(seen.begin(), seen.end(), d) != seen.end()) continue;
    seen.push_back(d);
    bytes += int64_t(d->texture->width()) * d->texture->height() * 4;
  }
  return bytes;
}

TEST_F(ShippedLevelsTest, EveryShippedLevelHoldsAtMost32MiBAt1920x1080AndASmokeCoverOrTheWindowAddOnlyTheirPictures) {
  // Played one after the other, as a player goes on from level to level.
  for (int level = 0; level < Defines::WORLD_COUNT * Defines::LEVELS_PER_WORLD; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string text = shippedLevelText(level);
    ASSERT_FALSE(text.empty());
    auto state = startOpenLevel(level, text);
    ASSERT_FALSE(state->planets.empty());
    int64_t most = 0;
    auto run = [&](int n) {
      most = 0;
      for (int i = 0; i < n; ++i) {
        frames(1);
        most = std::max(most, heldBytes());
      }
    };
    // The level's start (the last screen's pictures going) aside.
    frames(2);
    run(30);
    const int64_t playing = most;
    EXPECT_LE(playing, 32 * MiB) << "in play";
    if (!json::parse(text).value("smokeBombs", json::array()).empty()) {
      state->screenClouds->cloudScreen();
      run(90);
      EXPECT_LE(most, playing + pictureBytes(*state->screenClouds)) << "under smoke";
      EXPECT_GT(pictureBytes(*state->screenClouds), 0);
      run(220);
      EXPECT_EQ(pictureBytes(*state->screenClouds), 0) << "the cover over";
    }
    state->completeLevel();
    run(90);
    // Its title and counter are text of a few hundred kilobytes.
    EXPECT_LE(most, playing + pictureBytes(*state->levelComplete) + MiB) << "with the level-complete window open";
  }
}

}  // namespace
