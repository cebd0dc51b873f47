// The headless backend as tests and tools drive it: its virtual clock, the order of a frame's
// phases, scripted input and its replay, the back key, screenshots.
#include "platform/backend/HeadlessBackend.h"

#include "platform/Host.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps two test runs at the same time from sharing a file.
fs::path tempPath(const std::string& name) {
  return fs::temp_directory_path() / ("wickfen-backend-" + std::to_string(::getpid()) + "-" + name);
}

// Times (on the host timer) at which each frame's EnterFrame ran.
std::vector<uint64_t> frameTimes(HeadlessBackend& hb, int frames) {
  // The node is never put on the stage, so the exact counts checked by the callers also show that
  // EnterFrame reaches nodes outside the tree.
  std::vector<uint64_t> times;
  auto node = std::make_shared<DisplayObject>();
  node->addEventListener(EventType::EnterFrame, [&](Event&) { times.push_back(Host::current().timerMs()); });
  hb.runFrames(frames);
  return times;
}

// The n-th frame comes at 1000 * n / 60 ms, cut to whole milliseconds with the fraction carried
// on: 16.67, 33.33 and 50 give 16, 33 and 50. Steps of a fixed 16 would reach only 960 after sixty
// frames.
TEST(HeadlessClock, FollowsTheFrameRateInWholeMilliseconds) {
  HeadlessBackend hb(160, 96);
  EXPECT_EQ(&Host::current(), &hb.host());
  std::vector<uint64_t> t = frameTimes(hb, 60);
  ASSERT_EQ(t.size(), 60u);
  EXPECT_EQ(t[0], 16u);  // the timer moves before the frame runs
  EXPECT_EQ(t[1], 33u);
  EXPECT_EQ(t[2], 50u);
  EXPECT_EQ(t[59], 1000u) << "sixty frames at 60 fps are one second";
  for (size_t i = 1; i < t.size(); ++i) {
    uint64_t d = t[i] - t[i - 1];
    EXPECT_TRUE(d == 16 || d == 17) << "frame " << i << ": " << d;
  }

  // At 10 fps a frame takes 100 ms, counted on from the 1000 already reached.
  hb.stage().setFrameRate(10);  // a slower rate takes over at once
  t = frameTimes(hb, 3);
  EXPECT_EQ(t, (std::vector<uint64_t>{1100, 1200, 1300}));

  // A fixed delta takes the place of the frame rate, so the timer goes on from 1300 in steps of 5.
  hb.setFixedDelta(5);
  t = frameTimes(hb, 2);
  EXPECT_EQ(t, (std::vector<uint64_t>{1305, 1310}));
  EXPECT_EQ(hb.frameCount(), 65);
}

TEST(HeadlessClock, FramePhasesRunInOrderAndTheTweenClockGetsTheFrameTime) {
  HeadlessBackend hb(160, 96);
  // With 100 ms a frame the one-second linear tween has ten equal steps of 10 units, which gives
  // the round numbers checked below.
  hb.setFixedDelta(100);
  auto node = std::make_shared<Shape>();
  node->beginFill(0xFFFFFF);
  node->drawRect(0, 0, 10, 10);
  hb.stage().addChild(node);
  std::vector<std::string> log;
  node->addEventListener(EventType::MouseDown, [&](Event&) { log.push_back("input"); });
  node->addEventListener(EventType::EnterFrame,
                         [&](Event&) { log.push_back("frame x=" + std::to_string(int(node->x()))); });
  TweenOptions linear;
  linear.ease = Ease::Linear;
  Tween::to(node, 1.0, {{Prop::X, 100}}, linear);

  hb.pointerDown(5, 5);
  hb.runFrame();
  // Input first, then EnterFrame (the tween has not moved yet), then the tween clock.
  EXPECT_EQ(log, (std::vector<std::string>{"input", "frame x=0"}));
  EXPECT_NEAR(node->x(), 10, 1e-6);
  // Nine more frames bring the tween clock to 1000 ms, the tween's full length.
  hb.runFrames(9);
  EXPECT_NEAR(node->x(), 100, 1e-6);
}

TEST(HeadlessInput, ScheduledInputArrivesAtItsFrameAndARecordedSessionReplaysExactly) {
  // The listeners keep a pointer to their Session, so it must stay in place and outlive its
  // backend; both sessions are therefore declared outside the backends' blocks.
  struct Session {
    std::vector<std::string> log;
    std::shared_ptr<Shape> button;
    void attach(HeadlessBackend& hb) {
      button = std::make_shared<Shape>();
      button->beginFill(0xFF0000);
      button->drawRect(100, 100, 50, 50);
      hb.stage().addChild(button);
      auto record = [this](const char* what) {
        return [this, what](Event& e) {
          // An entry such as "down@66:120,0" holds the name, the timer, the whole part of stageX
          // and the key code. With the time in it, a replay that is one frame late differs.
          log.push_back(std::string(what) + "@" + std::to_string(Host::current().timerMs()) + ":" +
                        std::to_string(int(e.stageX)) + "," + std::to_string(e.keyCode));
        };
      };
      button->addEventListener(EventType::Click, record("click"));
      button->addEventListener(EventType::MouseDown, record("down"));
      hb.stage().addEventListener(EventType::KeyDown, record("key"));
      hb.stage().addEventListener(EventType::Deactivate, record("deactivate"));
    }
  };

  std::vector<FrameInput> recorded;
  Session first;
  {
    HeadlessBackend hb(400, 240);
    first.attach(hb);
    // Frames count from 0, so frame 3 is the fourth and runs at 4 * 1000 / 60 = 66 ms; frames 5, 7
    // and 8 run at 100, 133 and 150 ms.
    hb.schedule(3, InputEvent::pointerDown(120, 120));
    // The release is at another point but still inside the button (100 to 150 each way), so it
    // makes a click.
    hb.schedule(5, InputEvent::pointerUp(130, 125));
    hb.schedule(7, InputEvent::key(Key::Space));
    hb.schedule(8, InputEvent::deactivate());
    // An entry is kept for quiet frames too, since their number sets the times in the replay.
    for (int i = 0; i < 10; ++i) recorded.push_back(hb.runFrame());
    EXPECT_FALSE(hb.stage().active());
  }
  EXPECT_EQ(first.log, (std::vector<std::string>{"down@66:120,0", "click@100:130,0", "key@133:0,32",
                                                 "deactivate@150:0,0"}));
  EXPECT_TRUE(recorded[3].events.size() == 1 && recorded[4].events.empty());

  Session replay;
  {
    // A new backend starts its clock at zero, and nothing is scheduled on it: the recorded events
    // are its only input.
    HeadlessBackend hb(400, 240);
    replay.attach(hb);
    for (const FrameInput& f : recorded) hb.runFrame(f);
  }
  EXPECT_EQ(replay.log, first.log);
}

TEST(HeadlessInput, BackKeyLeavesUnlessAListenerPreventsIt) {
  {
    HeadlessBackend hb(160, 96);
    hb.key(Key::Escape);
    hb.runFrame();
    EXPECT_FALSE(hb.host().exitRequested()) << "only the back key leaves";
    hb.key(Key::Back);
    // The count returned is of frames run: the key is handled in the first, far below the limit of
    // 100.
    EXPECT_EQ(hb.runUntilExit(100), 1);
    EXPECT_TRUE(hb.host().exitRequested());
  }
  {
    HeadlessBackend hb(160, 96);
    hb.stage().addEventListener(EventType::KeyDown, [](Event& e) {
      if (e.keyCode == Key::Back) e.preventDefault();
    });
    hb.key(Key::Back);
    // With the default prevented, the run goes on to its limit of 5 frames.
    EXPECT_EQ(hb.runUntilExit(5), 5);
    EXPECT_FALSE(hb.host().exitRequested());
  }
}

TEST(HeadlessHost, OpensOnlyWebAddressesAndRecordsThem) {
  HeadlessBackend hb(160, 96);
  Host& host = Host::current();
  EXPECT_TRUE(host.openURL("https://example.org/wickfen"));
  EXPECT_FALSE(host.openURL("file:///etc/passwd"));
  EXPECT_FALSE(host.openURL("javascript:alert(1)"));
  // What a shell or a quoted argument would read as more than an address is refused.
  for (const char* bad :
       {"https://a.org/\"x", "https://a.org/'x", "https://a.org/;reboot", "https://a.org/$(id)",
        "https://a.org/`id`", "https://a.org/\\x", "https://a.org/ x", "https://a.org/\x7f"})
    EXPECT_FALSE(host.openURL(bad)) << bad;
  EXPECT_TRUE(platform::isWebAddress("https://a.org/page?x=1&y=%20#top"));
  // Only the accepted address is kept; the refused ones leave no entry.
  EXPECT_EQ(hb.host().openedURLs(), std::vector<std::string>{"https://example.org/wickfen"});
  host.showPointer(false);
  EXPECT_FALSE(hb.host().pointerVisible());
}

TEST(HeadlessBackend, InstallsTheRecordingNullAudio) {
  HeadlessBackend hb(160, 96);
  ASSERT_NE(hb.audio(), nullptr);
  EXPECT_TRUE(hb.audio()->events().empty());
}

using testsupport::pngSize;

TEST(HeadlessScreenshot, WritesAPngOfTheSurface) {
  HeadlessBackend hb(320, 200);
  auto shape = std::make_shared<Shape>();
  shape->beginFill(0x3366FF);
  // The rectangle covers only the upper left part, so the far corner stays black for the check
  // below.
  shape->drawRect(0, 0, 400, 240);
  hb.stage().addChild(shape);
  hb.runFrames(2);
  fs::path file = tempPath("shot.png");
  hb.screenshot(file.string());
  EXPECT_EQ(pngSize(file), (std::pair<uint32_t, uint32_t>{320, 200}));
  EXPECT_GT(fs::file_size(file), 60u);
  fs::remove(file);
  EXPECT_EQ(hb.pixel(10, 10), (Rgba{0x33, 0x66, 0xFF, 255}));
  EXPECT_EQ(hb.pixel(319, 199), (Rgba{0, 0, 0, 255}));

  std::string bad = (tempPath("no-such-folder") / "shot.png").string();
  // A try block and not EXPECT_THROW, because the message must also name the path.
  try {
    hb.screenshot(bad);
    FAIL() << "a screenshot into a missing folder must fail";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
  // Valid x runs from 0 to 319, and a point outside throws instead of giving the nearest pixel.
  EXPECT_THROW(hb.pixel(320, 0), std::out_of_range);
  EXPECT_THROW(hb.pixel(0, -1), std::out_of_range);
}

TEST(HeadlessBackend, DrawingOnlyOnDemandShowsTheSameFrame) {
  HeadlessBackend hb(160, 96);
  hb.setDrawEveryFrame(false);
  auto shape = std::make_shared<Shape>();
  shape->beginFill(0xFFFFFF);
  shape->drawRect(0, 0, 10, 10);
  hb.stage().addChild(shape);
  hb.runFrame();
  EXPECT_EQ(hb.pixel(1, 1).r, 255);  // 0.2 pixels per unit: the square is 2 x 2 pixels
  // 100 units are 20 pixels, so the square now covers pixels 20 and 21 across.
  shape->setX(100);
  hb.runFrame();
  EXPECT_EQ(hb.pixel(1, 1).r, 0) << "a frame run since the last picture is drawn when asked";
  EXPECT_EQ(hb.pixel(21, 1).r, 255);
}

}  // namespace
}  // namespace platform
