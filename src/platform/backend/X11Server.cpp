/*
 * Finds the X display and window behind an SDL window, asks the server about them, and keeps X
 * protocol errors from ending the process. While an ErrorCatcher is installed, Xlib calls
 * catchError(), which only counts and keeps the first error; take() later turns that record into
 * text. The record and the installed flag are shared by the whole process. Without WICKFEN_X11 the
 * functions answer null, 0 or false.
 */
#include "platform/backend/X11Server.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef WICKFEN_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <atomic>
#include <string>

namespace platform::x11 {

#ifdef WICKFEN_X11

namespace {

// Written by the handler, which Xlib calls while it reads the server's replies, possibly
// inside SDL's or the GL driver's calls: it only records; the record is described later.
std::atomic<int> caught{0};
XErrorEvent first{};
Display* firstDisplay = nullptr;
XErrorHandler previous = nullptr;
bool installed = false;

int catchError(Display* display, XErrorEvent* e) {
  // Only the error that raises the count from 0 is kept: after three errors, take() returns 3 and
  // describes the first.
  if (caught.fetch_add(1) == 0) {
    first = *e;
    firstDisplay = display;
  }
  // Xlib ignores the value; it is returning at all that lets the process go on.
  return 0;
}

}  // namespace

void* displayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

unsigned long windowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

bool windowManagerRunning(void* display) {
  if (!display) return false;
  auto* d = static_cast<Display*>(display);
  // True means the atom is looked up but not created; None says no client has ever named it on
  // this server.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property still returns Success, with type None, so the type and count must be
  // checked too.
  const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                        &count, &after, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

bool drawableSize(void* display, unsigned long drawable, int& width, int& height) {
  if (!display || !drawable) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  // Zero means failure, and width and height are then left as the caller had them.
  if (!XGetGeometry(static_cast<Display*>(display), drawable, &root, &x, &y, &w, &h, &border, &depth)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

ErrorCatcher::ErrorCatcher() {
  if (installed) return;
  caught = 0;
  previous = XSetErrorHandler(catchError);
  installed = true;
}

ErrorCatcher::~ErrorCatcher() {
  if (!installed) return;
  XSetErrorHandler(previous);
  previous = nullptr;
  installed = false;
}

int ErrorCatcher::take(std::string& line) {
  // Back to 0 in one step, which also lets the next error be recorded as a first one.
  const int n = caught.exchange(0);
  if (n == 0) return 0;
  char text[256] = "";
  if (firstDisplay) XGetErrorText(firstDisplay, first.error_code, text, sizeof text);
  line = std::string("X error ") + (text[0] ? text : std::to_string(first.error_code)) + " (request " +
         std::to_string(first.request_code) + "." + std::to_string(first.minor_code) + ")";
  return n;
}

#else

void* displayOf(SDL_Window*) { return nullptr; }
unsigned long windowOf(SDL_Window*) { return 0; }
bool windowManagerRunning(void*) { return false; }
bool drawableSize(void*, unsigned long, int&, int&) { return false; }
ErrorCatcher::ErrorCatcher() = default;
ErrorCatcher::~ErrorCatcher() = default;
int ErrorCatcher::take(std::string&) { return 0; }

#endif

}  // namespace platform::x11
