// The window backend under SDL's dummy video driver: system input becomes one pointer in stage
// units, keys, focus; the run ends on quit or on the application's request.
#include "platform/backend/WindowBackend.h"

#include "platform/Host.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/backend/SyntheticInput.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform {
namespace {

class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Twice the stage: 2 points per unit.
    wb = std::make_unique<WindowBackend>(1600, 960);
    auto record = [this](const char* what) {
      return [this, what](Event& e) {
        log.push_back(std::string(what) + " " + std::to_string(int(e.stageX)) + "," +
                      std::to_string(int(e.stageY)) + (e.keyCode ? " key " + std::to_string(e.keyCode) : ""));
      };
    };
    auto button = std::make_shared<Shape>();
    button->beginFill(0xFF0000);
    button->drawRect(100, 100, 50, 50);
    wb->stage().addChild(button);
    button->addEventListener(EventType::Click, record("click"));
    wb->stage().addEventListener(EventType::MouseDown, record("down"));
    wb->stage().addEventListener(EventType::MouseUp, record("up"));
    wb->stage().addEventListener(EventType::KeyDown, record("key"));
    wb->stage().addEventListener(EventType::Deactivate, record("deactivate"));
    wb->stage().addEventListener(EventType::Activate, record("activate"));
  }

  std::unique_ptr<WindowBackend> wb;
  std::vector<std::string> log;
};

TEST_F(WindowBackendTest, MouseTouchKeysAndFocusReachTheStageInStageUnits) {
  ASSERT_EQ(wb->stage().viewportWidth(), 1600);
  synthetic::mouseButton(250, 250, true);
  synthetic::mouseButton(260, 250, false);
  synthetic::mouseButton(900, 900, true, /*fromTouch=*/true);  // SDL's copy of a touch: dropped
  synthetic::finger(7, 0.5, 0.25, synthetic::FingerPhase::Down);
  synthetic::finger(8, 0.9, 0.9, synthetic::FingerPhase::Down);  // a second finger: ignored
  synthetic::finger(8, 0.9, 0.9, synthetic::FingerPhase::Up);
  synthetic::finger(7, 0.75, 0.5, synthetic::FingerPhase::Up);
  synthetic::keyDown('q');
  synthetic::keyDown('q', /*repeat=*/true);
  synthetic::keyDown(0x4000003A);  // F1: no game key
  synthetic::windowFocus(false);
  synthetic::windowFocus(false);  // told twice, delivered once
  synthetic::windowFocus(true);
  std::vector<FrameInput> recorded;
  wb->setInputRecorder([&](const FrameInput& in) { recorded.push_back(in); });
  EXPECT_TRUE(wb->runFrame());
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].events.size(), 7u);
  EXPECT_EQ(recorded[0].events[2], InputEvent::pointerDown(400, 120));
  EXPECT_EQ(log,
            (std::vector<std::string>{"down 125,125", "up 130,125", "click 130,125", "down 400,120",
                                      "up 600,240", "key 0,0 key 81", "deactivate 0,0", "activate 0,0"}));
}

TEST_F(WindowBackendTest, TheInputHookPutsItsFramesInPlaceOfTheWindowsAndCanEndTheRun) {
  // A replay's frames: the window's own clicks are left out, the hook's arrive in order.
  const std::vector<FrameInput> frames = {
      {16, {InputEvent::pointerDown(125, 125), InputEvent::pointerUp(125, 125)}},
      {17, {InputEvent::key('Q')}},
  };
  size_t next = 0;
  wb->setInputHook([&](FrameInput& in) {
    if (next >= frames.size()) return false;
    in = frames[next++];
    return true;
  });
  std::vector<FrameInput> recorded;
  wb->setInputRecorder([&](const FrameInput& in) { recorded.push_back(in); });
  synthetic::mouseButton(700, 700, true);
  synthetic::mouseButton(700, 700, false);
  EXPECT_EQ(wb->run(10), 2) << "the run ends when the hook has no frame left";
  EXPECT_EQ(recorded, frames);
  EXPECT_EQ(log, (std::vector<std::string>{"down 125,125", "up 125,125", "click 125,125", "key 0,0 key 81"}));
}

TEST_F(WindowBackendTest, RunEndsOnQuitOrWhenTheApplicationAsksToLeave) {
  EXPECT_EQ(&Host::current(), &wb->host());
  EXPECT_EQ(wb->run(3), 3);
  synthetic::quit();
  EXPECT_EQ(wb->run(100), 0) << "the quit comes with the next frame's input";
  EXPECT_EQ(wb->frameCount(), 3);

  wb.reset();
  wb = std::make_unique<WindowBackend>(400, 240);
  int frames = 0;
  auto node = std::make_shared<DisplayObject>();
  node->addEventListener(EventType::EnterFrame, [&](Event&) {
    if (++frames == 2) Host::current().exitApplication();
  });
  EXPECT_EQ(wb->run(100), 2);
  EXPECT_EQ(frames, 2);

  std::string file =
      (std::filesystem::temp_directory_path() / ("wickfen-window-" + std::to_string(::getpid()) + ".png"))
          .string();
  wb->screenshot(file);
  EXPECT_GT(std::filesystem::file_size(file), 60u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(WindowBackendTest, TheFrameAfterAScreensLoadingCountsAtMostOneFrameInterval) {
  std::vector<FrameInput> recorded;
  wb->setInputRecorder([&](const FrameInput& in) { recorded.push_back(in); });
  wb->stage().setFrameRate(60);
  // A frame that loads a screen for 150 ms, then one that merely runs long.
  auto loads = wb->stage().addEventListener(EventType::EnterFrame, [&](Event&) {
    if (recorded.size() == 2) {
      wb->stage().markLoadStall();
      SDL_Delay(150);
    } else if (recorded.size() == 4) {
      SDL_Delay(150);
    }
  });
  wb->run(6);
  wb->stage().removeEventListener(loads);
  ASSERT_EQ(recorded.size(), 6u);
  EXPECT_LE(recorded[2].deltaMs, 17u) << "the load's time is not handed to the game";
  EXPECT_GE(recorded[4].deltaMs, 150u) << "a slow frame that loaded nothing keeps its time";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(WindowBackendTest, AStillScreenIsNotDrawnAgainUntilSomethingChanges) {
  auto shape = std::dynamic_pointer_cast<Shape>(wb->stage().getChildAt(0));
  ASSERT_TRUE(shape);
  wb->run(5);
  EXPECT_EQ(wb->presentedCount(), 1) << "the first frame is drawn, the four like it are not";
  shape->setX(3);
  wb->run(3);
  EXPECT_EQ(wb->presentedCount(), 2);
  shape->setAlpha(0.5);
  wb->run(1);
  EXPECT_EQ(wb->presentedCount(), 3);
}

// Graphics that fail to start (as when SDL_ttf cannot start) fail the window's start, and
// what the start made is released: the renderer, the window, the video, events and controller
// subsystems (LeakSanitizer sees the rest); a window then starts as before.
TEST(WindowStartTest, AFailedStartReleasesWhatItMadeAndAWindowStartsAgainAfter) {
  const Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
  const Uint32 before = SDL_WasInit(subsystems);
  SdlGraphics::setStartCheck([] { throw std::runtime_error("the font cannot be loaded"); });
  try {
    WindowBackend failed(640, 400);
    ADD_FAILURE() << "the start did not fail";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the font cannot be loaded");
  }
  SdlGraphics::setStartCheck(nullptr);
  EXPECT_EQ(SDL_WasInit(subsystems), before);
  WindowBackend again(640, 400);
  EXPECT_TRUE(again.runFrame());
  EXPECT_EQ(again.presentedCount(), 1);
}

// The same of a headless start in software.
TEST(WindowStartTest, AFailedHeadlessStartReleasesWhatItMade) {
  {
    const auto renderer = HeadlessBackend::Renderer::Software;
    const Uint32 before = SDL_WasInit(SDL_INIT_VIDEO);
    SdlGraphics::setStartCheck([] { throw std::runtime_error("the font cannot be loaded"); });
    EXPECT_THROW(HeadlessBackend(renderer, 320, 200), std::runtime_error);
    SdlGraphics::setStartCheck(nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), before);
    HeadlessBackend again(renderer, 320, 200);
    again.runFrame();
    EXPECT_NO_THROW(again.pixel(0, 0));
  }
}

}  // namespace
}  // namespace platform
