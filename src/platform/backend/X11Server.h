#pragma once
// The X server beneath SDL's X11 video driver: a drawable's size as the server holds it, and a
// handler that keeps an X error (a request the server refused) from ending the game, which is
// what Xlib's own handler does. Without X11 at build time both do nothing.
#include <string>

struct SDL_Window;

namespace platform::x11 {

// The X display and window of an SDL window under SDL's X11 video driver; null and 0 elsewhere.
void* displayOf(SDL_Window* window);
unsigned long windowOf(SDL_Window* window);

// Whether a window manager runs on the display (one that follows the desktop's conventions
// says so on the root window); without one nothing answers a request for fullscreen.
bool windowManagerRunning(void* display);

// The drawable's size on the server (a round trip); false without X11, or when it cannot be
// had (the drawable went).
bool drawableSize(void* display, unsigned long drawable, int& width, int& height);

// While one lives, X protocol errors are caught and counted instead of ending the process;
// the handler before it (SDL's) is back when it goes. One at a time.
class ErrorCatcher {
 public:
  ErrorCatcher();
  ~ErrorCatcher();
  ErrorCatcher(const ErrorCatcher&) = delete;
  ErrorCatcher& operator=(const ErrorCatcher&) = delete;

  // Errors caught since the last call; `first` receives a line describing the first of them.
  int take(std::string& first);
};

}  // namespace platform::x11
