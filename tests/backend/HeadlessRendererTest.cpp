// The headless backend's two renderers: software by default, the offscreen GL one drawing the
// same picture as software within a few levels per channel (turned and scaled pictures,
// opacity, tint, a vector shape, a mask), its pixels and screenshots read back, and the
// fallback to software when GL cannot be made.
#include "platform/backend/HeadlessBackend.h"

#include "platform/backend/SdlGraphics.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using Renderer = HeadlessBackend::Renderer;

// 800 x 480 stage units on 640 x 384 pixels: 0.8 pixels per unit.
constexpr int kWidth = 640, kHeight = 384;
// 640 / 800 and 384 / 480 must both equal this; a change of kWidth or kHeight alone would put the
// probes on the wrong pixels.
constexpr double kPixelsPerUnit = 0.8;

constexpr Rgba kBackground{0x20, 0x40, 0x60, 255};
constexpr Rgba kTop{220, 60, 40, 255};      // the upper half of the test picture
constexpr Rgba kBottom{40, 170, 220, 255};  // its lower half
constexpr Rgba kGrey{0xE0, 0xE0, 0xE0, 255};

// Lays one colour over an opaque one, so the result is opaque too. kTop at 0.5 over kBackground
// gives (126, 62, 68): red is (220 + 32) / 2.
Rgba mix(Rgba over, Rgba under, double alpha) {
  auto c = [&](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::lround(a * alpha + b * (1 - alpha)));
  };
  return {c(over.r, under.r), c(over.g, under.g), c(over.b, under.b), 255};
}

// The largest difference in one channel, not the sum. The uint8_t values become int before the
// subtraction, so 10 - 20 is -10 and does not wrap.
int channelDistance(Rgba a, Rgba b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

std::string show(Rgba c) {
  // The longest text, with 255 four times, takes 20 characters and the closing null, so it fits.
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
  return text;
}

// A point of the scene, in pixels, and the colour it must have.
struct Probe {
  // Shown in failure messages, and also a key: the GL test looks for the probe named "circle".
  std::string what;
  int x, y;
  Rgba expected;
};

// A 32 x 32 picture: kTop above, kBottom below, so a picture drawn upside down shows.
std::shared_ptr<BitmapData> halvesPicture(HeadlessBackend& hb) {
  // Four bytes a pixel, rows from the top down: pixel (x, y) starts at (y * 32 + x) * 4, so the
  // lower half begins at byte 2048.
  std::vector<uint8_t> px(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      Rgba c = y < 16 ? kTop : kBottom;
      uint8_t* p = &px[(y * 32 + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  return BitmapData::whole(hb.graphics().createTexture(32, 32, px.data()), 1);
}

// The scene on hb's stage; returns the points to compare, each well inside a flat area.
std::vector<Probe> buildScene(HeadlessBackend& hb, std::shared_ptr<DisplayObject>& circleOut) {
  Stage& stage = hb.stage();
  auto data = halvesPicture(hb);
  // Goes through the node's own transform, so position, rotation and scale must be set before a
  // probe is taken. The centre of the circle, (600, 330), becomes pixel (480, 264).
  auto at = [](const DisplayObject& node, double lx, double ly) {
    Point g = node.localToGlobal({lx, ly});
    return std::make_pair(static_cast<int>(std::lround(g.x * kPixelsPerUnit)),
                          static_cast<int>(std::lround(g.y * kPixelsPerUnit)));
  };
  std::vector<Probe> probes;
  auto probe = [&](const std::string& what, const DisplayObject& node, double lx, double ly, Rgba expected) {
    auto [x, y] = at(node, lx, ly);
    probes.push_back({what, x, y, expected});
  };

  auto background = std::make_shared<Shape>();
  background->beginFill(0x204060);
  background->drawRect(0, 0, 800, 480);
  stage.addChild(background);

  auto turned = std::make_shared<Bitmap>(data);
  turned->setPosition(120, 40);
  turned->setRotation(30);
  turned->setScale(4);
  stage.addChild(turned);
  // Rows 6 and 26 lie ten rows from the seam at row 16 and six from the picture's edge, so
  // smoothing does not mix in another colour there.
  probe("turned, upper half", *turned, 16, 6, kTop);
  probe("turned, lower half", *turned, 16, 26, kBottom);

  auto faded = std::make_shared<Bitmap>(data);
  faded->setPosition(330, 120);
  faded->setRotation(-45);
  faded->setScale(3);
  faded->setAlpha(0.5);
  stage.addChild(faded);
  probe("half transparent, upper half", *faded, 16, 6, mix(kTop, kBackground, 0.5));
  probe("half transparent, lower half", *faded, 16, 26, mix(kBottom, kBackground, 0.5));

  auto tinted = std::make_shared<Bitmap>(data);
  tinted->setPosition(700, 40);
  tinted->setRotation(90);
  tinted->setScaleX(3);
  // Unequal scales together with a quarter turn show up a renderer that applies them in the wrong
  // order.
  tinted->setScaleY(2.5);
  tinted->setTint(0xFF0000, 0.5);
  stage.addChild(tinted);
  // Half way toward red multiplies green and blue by one half.
  probe("tinted, upper half", *tinted, 16, 6, Rgba{220, 30, 20, 255});
  // The red of kBottom stays at 40, while 170 and 220 are halved to 85 and 110.
  probe("tinted, lower half", *tinted, 16, 26, Rgba{40, 85, 110, 255});

  auto circle = std::make_shared<Shape>();
  // The opacity is in the fill here, not on the node as with the faded picture; over the
  // background it gives (199, 169, 24).
  circle->beginFill(0xFFCC00, 0.75);
  circle->drawCircle(600, 330, 60);
  stage.addChild(circle);
  probe("circle", *circle, 600, 330, mix(Rgba{0xFF, 0xCC, 0x00, 255}, kBackground, 0.75));
  // The point is 30 units off each way, about 42 from the centre, so it is still well within the
  // radius of 60.
  probe("circle, off centre", *circle, 630, 300, mix(Rgba{0xFF, 0xCC, 0x00, 255}, kBackground, 0.75));
  circleOut = circle;

  // A grey panel with a turned picture, seen through the window (80, 300)-(240, 420).
  auto panel = std::make_shared<DisplayObject>();
  auto grey = std::make_shared<Shape>();
  grey->beginFill(0xE0E0E0);
  grey->drawRect(40, 260, 300, 200);
  panel->addChild(grey);
  auto inside = std::make_shared<Bitmap>(data);
  inside->setPosition(120, 300);
  inside->setRotation(15);
  inside->setScale(2);
  panel->addChild(inside);
  auto window = std::make_shared<Shape>();
  // The window's white must not show: as a mask it only limits the panel, and the probes inside it
  // expect the panel's own colours.
  window->beginFill(0xFFFFFF);
  window->drawRect(80, 300, 160, 120);
  stage.addChild(panel);
  stage.addChild(window);
  panel->setMask(window);
  probe("masked panel inside the window", *grey, 225, 410, kGrey);
  probe("masked picture inside the window", *inside, 16, 6, kTop);
  // This point and the next two lie on the grey rectangle (40 to 340 across, 260 to 460 down), so
  // only the mask can make the background show there.
  probe("masked panel outside the window, left", *grey, 60, 440, kBackground);
  probe("masked panel outside the window, right", *grey, 300, 350, kBackground);
  probe("masked panel outside the window, above", *grey, 200, 280, kBackground);
  probe("bare background", *background, 460, 440, kBackground);
  return probes;
}

std::vector<Rgba> wholePicture(HeadlessBackend& hb) {
  std::vector<Rgba> px;
  // The pixels go in row by row from the top, so two pictures of equal size can be compared index
  // by index.
  px.reserve(static_cast<size_t>(hb.pixelWidth()) * hb.pixelHeight());
  for (int y = 0; y < hb.pixelHeight(); ++y)
    for (int x = 0; x < hb.pixelWidth(); ++x) px.push_back(hb.pixel(x, y));
  return px;
}

fs::path tempPath(const std::string& name) {
  return fs::temp_directory_path() / ("wickfen-renderer-" + std::to_string(::getpid()) + "-" + name);
}

using testsupport::pngSize;

TEST(HeadlessRenderer, SoftwareIsTheDefault) {
  HeadlessBackend hb(64, 32);
  EXPECT_EQ(hb.renderer(), Renderer::Software);
  EXPECT_EQ(hb.rendererName(), "software");
}

TEST(HeadlessRenderer, TheEnvironmentNamesTheRendererElseTheCallersChoiceHolds) {
  const char* old = std::getenv("WICKFEN_HEADLESS_RENDERER");
  // Copied, since the pointer from getenv may not hold once setenv changes the variable. An empty
  // optional means it was not set.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  struct Case {
    const char* value;  // null: unset
    Renderer whenUnset;
    Renderer renderer;
    const char* said;  // what stderr holds
  };
  // An empty value counts as unset, and the names are matched with their case, so "GL" is refused
  // with a message.
  const Case cases[] = {
      {nullptr, Renderer::Software, Renderer::Software, ""},
      {nullptr, Renderer::Auto, Renderer::Auto, ""},
      {"", Renderer::Auto, Renderer::Auto, ""},
      {"software", Renderer::Auto, Renderer::Software, ""},
      {"gl", Renderer::Software, Renderer::OffscreenGL, ""},
      {"auto", Renderer::Software, Renderer::Auto, ""},
      {"GL", Renderer::Software, Renderer::Software,
       "headless: WICKFEN_HEADLESS_RENDERER=GL is not software, gl or auto; taking software\n"},
  };
  for (const Case& c : cases) {
    if (c.value)
      ::setenv("WICKFEN_HEADLESS_RENDERER", c.value, 1);
    else
      ::unsetenv("WICKFEN_HEADLESS_RENDERER");
    testing::internal::CaptureStderr();
    Renderer r = HeadlessBackend::rendererFromEnvironment(c.whenUnset);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, c.renderer) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(said, c.said) << (c.value ? c.value : "(unset)");
  }
  ::unsetenv("WICKFEN_HEADLESS_RENDERER");
  EXPECT_EQ(HeadlessBackend::rendererFromEnvironment(), Renderer::Software) << "unset: software by default";
  // If there was no old value, the unset above already left things as they were. The checks before
  // are EXPECTs, which do not return early, so this line is reached.
  if (saved) ::setenv("WICKFEN_HEADLESS_RENDERER", saved->c_str(), 1);
}

// With a software backend alive, SDL's video runs on the dummy driver, so GL cannot start.
TEST(HeadlessRenderer, GlThatCannotBeMadeFallsBackToSoftwareSayingSoOnlyWhenAskedFor) {
  HeadlessBackend software(64, 32);
  {
    testing::internal::CaptureStderr();
    HeadlessBackend gl(Renderer::OffscreenGL, 64, 32);
    std::string said = testing::internal::GetCapturedStderr();
    if (gl.renderer() == Renderer::OffscreenGL)
      GTEST_SKIP() << "an earlier test of this process keeps the offscreen driver, so GL cannot fail here";
    EXPECT_EQ(gl.rendererName(), "software");
    EXPECT_NE(said.find("no offscreen GL renderer"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  {
    testing::internal::CaptureStderr();
    HeadlessBackend automatic(Renderer::Auto, 64, 32);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(automatic.renderer(), Renderer::Software);
    EXPECT_EQ(said, "") << "auto falls back silently";
  }
}

TEST(HeadlessRenderer, OffscreenGlDrawsWhatSoftwareDrawsAndItsScreenshotsHoldIt) {
  std::vector<Probe> probes;
  std::vector<Rgba> softwarePicture, softwareAtProbes;
  {
    // The block ends the software backend before the GL one is made, since a live one would keep
    // SDL on the dummy driver. Only plain colours and points outlive it.
    HeadlessBackend hb(kWidth, kHeight);
    std::shared_ptr<DisplayObject> circle;
    probes = buildScene(hb, circle);
    hb.runFrame();
    softwarePicture = wholePicture(hb);
    for (const Probe& p : probes) softwareAtProbes.push_back(hb.pixel(p.x, p.y));
  }

  testing::internal::CaptureStderr();
  // Held by pointer so that it can be ended in the middle of the test, before the checking backend
  // is made.
  auto glBackend = std::make_unique<HeadlessBackend>(Renderer::OffscreenGL, kWidth, kHeight);
  HeadlessBackend& hb = *glBackend;
  std::string said = testing::internal::GetCapturedStderr();
  if (hb.renderer() != Renderer::OffscreenGL) GTEST_SKIP() << "no offscreen GL here: " << said;
  EXPECT_EQ(said, "");
  EXPECT_NE(hb.rendererName(), "software");
  std::shared_ptr<DisplayObject> circle;
  // The probes returned are dropped: the scene is the same, so the points from the software run
  // serve for both.
  buildScene(hb, circle);
  // Frames are no longer drawn as they run, so the pictures read below must be made on demand.
  hb.setDrawEveryFrame(false);
  hb.runFrame();

  for (size_t i = 0; i < probes.size(); ++i) {
    const Probe& p = probes[i];
    Rgba gl = hb.pixel(p.x, p.y), sw = softwareAtProbes[i];
    // Two colours within 3 of the expected one could still be 6 apart; this limit compares the
    // renderers directly.
    EXPECT_LE(channelDistance(gl, sw), 4)
        << p.what << " at (" << p.x << ", " << p.y << "): GL " << show(gl) << ", software " << show(sw);
    EXPECT_LE(channelDistance(sw, p.expected), 3) << p.what << ": software " << show(sw);
    EXPECT_LE(channelDistance(gl, p.expected), 3) << p.what << ": GL " << show(gl);
  }
  // The whole picture: a small mean difference; only edges (where GL covers and samples
  // pixels a little differently) differ by more than a few levels.
  std::vector<Rgba> glPicture = wholePicture(hb);
  ASSERT_EQ(glPicture.size(), softwarePicture.size());
  double sum = 0;
  size_t far = 0;
  for (size_t i = 0; i < glPicture.size(); ++i) {
    const Rgba a = glPicture[i], b = softwarePicture[i];
    sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
    if (channelDistance(a, b) > 8) ++far;
  }
  const double meanPerChannel = sum / (4.0 * glPicture.size());
  // Of the 245760 pixels at most 2457 may lie more than 8 levels apart.
  const double farShare = static_cast<double>(far) / glPicture.size();
  EXPECT_LT(meanPerChannel, 1.0) << "mean difference per channel";
  EXPECT_LT(farShare, 0.01) << far << " pixels differ by more than 8 levels";

  // The screenshot is the picture: drawn again 1:1 by software, it gives GL's pixels back.
  fs::path file = tempPath("gl.png");
  // Taken before the circle is hidden, so that the file holds the same picture as glPicture.
  hb.screenshot(file.string());
  EXPECT_EQ(pngSize(file), (std::pair<uint32_t, uint32_t>{kWidth, kHeight}));

  // A frame run since the last picture is read back anew.
  circle->setVisible(false);
  hb.runFrame();
  // The result is used at once, so a probe named exactly "circle" must stay in buildScene.
  const Probe& centre =
      *std::find_if(probes.begin(), probes.end(), [](const Probe& p) { return p.what == "circle"; });
  EXPECT_LE(channelDistance(hb.pixel(centre.x, centre.y), kBackground), 3);
  circle.reset();
  glBackend.reset();  // one backend at a time

  std::vector<Rgba> shot;
  {
    // Stage and surface have the same size, one pixel per unit, so the picture is not scaled and
    // can be compared pixel by pixel.
    HeadlessBackend check(kWidth, kHeight, kWidth, kHeight);
    auto picture = std::make_shared<Bitmap>(check.graphics().loadPicture(file.string(), 1));
    check.stage().addChild(picture);
    check.runFrame();
    shot = wholePicture(check);
  }
  fs::remove(file);
  // Counted and not checked one by one, so that a failure gives one number instead of thousands of
  // messages. PNG keeps pixels without loss, so no tolerance is needed.
  size_t mismatched = 0;
  for (size_t i = 0; i < shot.size(); ++i)
    if (shot[i] != glPicture[i]) ++mismatched;
  EXPECT_EQ(mismatched, 0u) << "pixels of the screenshot that are not GL's";
}

}  // namespace
}  // namespace platform
