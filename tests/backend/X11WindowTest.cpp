// The window under X, on an X server of the test's own (Xvfb, no window manager, Mesa's
// llvmpipe behind GLX): fullscreen toggled by F11 and Alt+Enter and the window resized, while
// frames are shown in parts, never make an X error, and an X error that happens all the same
// is caught and answered with a frame drawn whole instead of ending the game. Skipped, saying
// so, only where no Xvfb can be started.
#include "platform/backend/KeptFrame.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/backend/WindowBackend.h"
#include "platform/backend/X11Server.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef WICKFEN_X11
#include <X11/Xlib.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

// An Xvfb of 1920 x 1080 on a display number it picks itself, stopped with the test.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
      _why = "no pipe";
      return;
    }
    _pid = fork();
    if (_pid == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 1), dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (_pid < 0) {
      close(fds[0]);
      _why = "cannot fork";
      return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      _why = "Xvfb did not start (is it installed? scripts/deps.sh installs it)";
      stop();
      return;
    }
    _display = ":" + number;
  }
  ~Xvfb() { stop(); }
  const std::string& display() const { return _display; }
  const std::string& why() const { return _why; }

 private:
  void stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
  }
  pid_t _pid = -1;
  std::string _display, _why;
};

class X11WindowTest : public ::testing::Test {
 protected:
  // What the X libraries, D-Bus and Mesa's GLX driver keep and never free (some of it in a
  // driver unloaded with the last window) is not this game's to answer for: LeakSanitizer
  // leaves out what is allocated while a window of these tests lives. The game's own code is
  // checked for leaks by every other test.
  X11WindowTest() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~X11WindowTest() override {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  void SetUp() override {
#ifndef WICKFEN_X11
    GTEST_SKIP() << "built without X11";
#endif
    server = std::make_unique<Xvfb>();
    if (server->display().empty()) GTEST_SKIP() << "no X server for the window tests: " << server->why();
    setenv("DISPLAY", server->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    wb = std::make_unique<WindowBackend>(1280, 768);
    back = std::make_shared<Shape>();
    back->beginFill(0x204060);
    back->drawRect(0, 0, 800, 480);
    wb->stage().addChild(back);
    // A small figure that moves a little every frame: frames are shown in parts.
    mover = std::make_shared<Shape>();
    mover->beginFill(0xFFCC00);
    mover->drawCircle(0, 0, 20);
    wb->stage().addChild(mover);
    wb->setInputHook([this](FrameInput& in) {
      in.deltaMs = 16;
      mover->setPosition(200 + (frame % 50) * 4, 240);
      ++frame;
      return true;
    });
  }
  void TearDown() override {
    wb.reset();
    server.reset();
  }

  // Runs n frames; how many of them were shown in parts.
  int frames(int n) {
    int places = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_TRUE(wb->runFrame());
      places += wb->keptFrame().lastWay() == KeptFrame::Way::Places;
    }
    return places;
  }
  void key(SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // The window's size as the X server holds it.
  std::pair<int, int> serverSize() {
    int w = 0, h = 0;
    x11::drawableSize(x11::displayOf(wb->window()), x11::windowOf(wb->window()), w, h);
    return {w, h};
  }

  std::unique_ptr<Xvfb> server;
  std::unique_ptr<WindowBackend> wb;
  std::shared_ptr<Shape> back, mover;
  int frame = 0;
};

TEST_F(X11WindowTest, FullscreenTogglesAndResizesNeverMakeAnXErrorAndTheStageFollows) {
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(wb->graphics().renderer(), &info), 0);
  EXPECT_STREQ(info.name, "opengl") << "the X window draws with GL (llvmpipe)";
  EXPECT_GT(frames(30), 0) << "a still window with a small figure moving is shown in parts";
  struct Step {
    const char* name;
    std::function<void()> act;
    bool fullscreen;
    int w, h;  // the window's size on the server after it
  };
  const Step steps[] = {
      {"F11", [&] { key(SDLK_F11); }, true, 1920, 1080},
      {"F11 again", [&] { key(SDLK_F11); }, false, 1280, 768},
      {"Alt+Enter", [&] { key(SDLK_RETURN, KMOD_LALT); }, true, 1920, 1080},
      {"Alt+Enter again", [&] { key(SDLK_RETURN, KMOD_LALT); }, false, 1280, 768},
      {"a resize to the desktop's size", [&] { SDL_SetWindowSize(wb->window(), 1920, 1080); }, false, 1920, 1080},
      {"a resize smaller", [&] { SDL_SetWindowSize(wb->window(), 640, 400); }, false, 640, 400},
      {"F11 from the small window", [&] { key(SDLK_F11); }, true, 1920, 1080},
      {"F11 back to it", [&] { key(SDLK_F11); }, false, 640, 400},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    const int places = frames(40);
    EXPECT_EQ(wb->xErrorsCaught(), 0);
    EXPECT_EQ(wb->fullscreen(), s.fullscreen);
    EXPECT_EQ(serverSize(), std::make_pair(s.w, s.h));
    EXPECT_EQ(wb->stage().viewportWidth(), s.w);
    EXPECT_EQ(wb->stage().viewportHeight(), s.h);
    EXPECT_GT(places, 0) << "shown in parts again at the new size";
  }
}

TEST_F(X11WindowTest, FramesDrawnWholeAskTheServerNothingOfTheirOwnAndStillOnesAreShownInPartsAgain) {
  ASSERT_GT(frames(20), 0);
  ASSERT_TRUE(wb->keptFrame().showsParts());
  // The background slides a little every frame: the whole window changes, as in a level in
  // play, and frames are drawn whole and swapped.
  wb->setInputHook([this](FrameInput& in) {
    in.deltaMs = 16;
    back->setX(frame % 2 ? 1.0 : 0.0);
    ++frame;
    return true;
  });
  frames(4);  // keeping stops
  const int asked = wb->keptFrame().serverQuestions();
  EXPECT_EQ(frames(30), 0);
  EXPECT_EQ(wb->keptFrame().lastWay(), KeptFrame::Way::Whole);
  EXPECT_EQ(wb->keptFrame().serverQuestions(), asked) << "no round trip beyond the swap's own";
  // Still again but for the small figure: shown in parts again.
  wb->setInputHook([this](FrameInput& in) {
    in.deltaMs = 16;
    mover->setPosition(200 + (frame % 50) * 4, 240);
    ++frame;
    return true;
  });
  EXPECT_GE(frames(20), 15);
  EXPECT_EQ(wb->xErrorsCaught(), 0);
}

#ifdef WICKFEN_X11
TEST_F(X11WindowTest, AnXErrorIsCaughtTheNextFrameIsDrawnWholeAndASecondStopsPartsForGood) {
  EXPECT_GT(frames(30), 0);
  EXPECT_TRUE(wb->keptFrame().showsParts()) << "GLX copies parts of the back buffer";
  auto* display = static_cast<Display*>(x11::displayOf(wb->window()));
  ASSERT_NE(display, nullptr);
  // A request the server refuses: the geometry of a drawable that does not exist.
  auto refused = [&] {
    Window root;
    int x, y;
    unsigned w, h, border, depth;
    XGetGeometry(display, 0x3FFFFFF, &root, &x, &y, &w, &h, &border, &depth);
  };
  refused();
  EXPECT_TRUE(wb->runFrame()) << "the game goes on";
  EXPECT_EQ(wb->xErrorsCaught(), 1);
  EXPECT_NE(wb->keptFrame().lastWay(), KeptFrame::Way::Places) << "drawn whole";
  EXPECT_GT(frames(30), 0) << "and shown in parts again after";
  refused();
  frames(30);
  EXPECT_EQ(wb->xErrorsCaught(), 2);
  EXPECT_FALSE(wb->keptFrame().showsParts()) << "after a second error, frames are shown whole";
}
#endif

}  // namespace
}  // namespace platform
