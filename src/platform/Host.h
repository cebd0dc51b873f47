#pragma once
// The services of the machine the game runs on: the millisecond timer, a web-page opener,
// leaving the application, the pointer's visibility, fullscreen. The backend installs its host; before
// that a quiet default answers (timer at 0, nothing opened, nothing left).
#include <cstdint>
#include <string>

namespace platform {

class Host {
 public:
  virtual ~Host() = default;

  static Host& current();
  static void setCurrent(Host* h);  // null restores the quiet default

  // Milliseconds since the start of the run.
  virtual uint64_t timerMs() const = 0;
  // Opens an http or https address in the browser; other addresses are refused (false).
  virtual bool openURL(const std::string& url) = 0;
  // Asks the application to end after the current frame.
  virtual void exitApplication() = 0;
  virtual bool exitRequested() const = 0;
  virtual void showPointer(bool visible) = 0;
  // The window at the desktop's whole resolution, or back to a window (F11 does the same). A
  // host without a window keeps the choice only to report it.
  virtual void setFullscreen(bool on) { _fullscreen = on; }
  virtual bool fullscreen() const { return _fullscreen; }

 private:
  bool _fullscreen = false;
};

// True for http:// and https:// addresses with something after the scheme and without spaces,
// control characters, quotes, backquotes, backslashes, semicolons or dollar signs.
bool isWebAddress(const std::string& url);

}  // namespace platform
