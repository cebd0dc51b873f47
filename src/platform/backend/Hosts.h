#pragma once
// The two hosts the backends install: the window's (SDL's millisecond clock, the browser, the
// mouse cursor) and the headless one (a virtual clock that the backend advances, and a record
// of what would have been opened or shown).
#include <functional>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace platform {

class WindowHost : public Host {
 public:
  WindowHost();
  uint64_t timerMs() const override;
  bool openURL(const std::string& url) override;
  void exitApplication() override { _exit = true; }
  bool exitRequested() const override { return _exit; }
  void showPointer(bool visible) override;
  // The window backend answers these for its window.
  void setFullscreen(bool on) override {
    if (setWindowFullscreen) setWindowFullscreen(on);
  }
  bool fullscreen() const override { return windowFullscreen && windowFullscreen(); }
  std::function<void(bool)> setWindowFullscreen;
  std::function<bool()> windowFullscreen;

 private:
  uint64_t _start;
  bool _exit = false;
};

class HeadlessHost : public Host {
 public:
  uint64_t timerMs() const override { return _now; }
  void advance(uint32_t ms) { _now += ms; }

  // Records web addresses (and answers true) without opening anything; refuses the rest.
  bool openURL(const std::string& url) override;
  const std::vector<std::string>& openedURLs() const { return _opened; }

  void exitApplication() override { _exit = true; }
  bool exitRequested() const override { return _exit; }
  void showPointer(bool visible) override { _pointerVisible = visible; }
  bool pointerVisible() const { return _pointerVisible; }

 private:
  uint64_t _now = 0;
  bool _exit = false;
  bool _pointerVisible = true;
  std::vector<std::string> _opened;
};

}  // namespace platform
