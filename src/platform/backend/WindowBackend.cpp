#include "platform/backend/WindowBackend.h"

#include "platform/backend/PngWriter.h"

#include "platform/audio/SoundManager.h"
#include "platform/backend/KeptFrame.h"
#include "platform/backend/KeyMap.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/backend/SdlMixerAudio.h"
#include "platform/backend/SoftwareGl.h"
#include "platform/backend/X11Server.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace platform {

WindowBackend::WindowBackend(int width, int height, const std::string& title, double stageWidth,
                             double stageHeight) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  // Whatever fails from here on, what was made is released, in the destructor's order.
  try {
    start(width, height, title, stageWidth, stageHeight);
  } catch (...) {
    release();
    throw;
  }
}

void WindowBackend::start(int width, int height, const std::string& title, double stageWidth,
                          double stageHeight) {
  chooseSoftwareGlThreads();  // before the GL driver starts
  // Under X an error the server sends (a request it refused) must not end the game, as Xlib's
  // own handler and SDL's after it would: it is caught, and the window drawn again whole.
  if (const char* video = SDL_GetCurrentVideoDriver(); video && std::string(video) == "x11")
    _xErrors = std::make_unique<x11::ErrorCatcher>();
  // Controllers are a bonus: without the subsystem the game still runs on mouse and keys.
  _controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // Mouse and touch are one pointer: each arrives once, as itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The renderer draws flat triangles in order: a depth or stencil buffer would be a screen's
  // worth of memory that nothing uses.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  // Vsync where the driver offers it; pace() waits by the clock where it does not.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
  SDL_RendererInfo info;
  _vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  // Late swaps tear rather than wait a whole refresh, where the GL driver offers it: a frame
  // that takes a little over one refresh then costs one refresh, not two (30 frames/s at 60 Hz).
  if (_vsync && std::string_view(info.name).starts_with("opengl") && SDL_GL_GetCurrentContext() &&
      SDL_GL_SetSwapInterval(-1) != 0)
    SDL_GL_SetSwapInterval(1);
  // The graphics take the renderer over, also when they fail to start.
  _graphics = std::make_unique<SdlGraphics>(renderer);
  _kept = std::make_unique<KeptFrame>(*_graphics);

  _stage = std::make_shared<Stage>(stageWidth, stageHeight);
  _graphics->setStage(_stage.get());
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(_window), &mode) == 0)
    _stage->setScreenResolution(mode.w, mode.h);
  syncViewport();
  Graphics::setCurrent(_graphics.get());
  Host::setCurrent(&_host);
  _host.windowFullscreen = [this] { return fullscreen(); };
  _host.setWindowFullscreen = [this](bool on) {
    if (on != _host.fullscreen()) toggleFullscreen();
  };
  SoundManager::instance().setBackend(SdlMixerAudio::openOrSilent());

  _arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  _hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
}

WindowBackend::~WindowBackend() { release(); }

void WindowBackend::release() {
  // The mixer's device goes before the video subsystem it was opened beside.
  if (_graphics) SoundManager::instance().setBackend(nullptr);
  if (&Host::current() == &_host) Host::setCurrent(nullptr);
  if (_graphics) _graphics->setStage(nullptr);
  _stage.reset();
  _kept.reset();
  _graphics.reset();
  if (_arrow) SDL_FreeCursor(_arrow);
  if (_hand) SDL_FreeCursor(_hand);
  _arrow = _hand = nullptr;
  for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad);
  _pads.clear();
  if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  _controllers = false;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  _xErrors.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowBackend::redrawAfterXErrors() {
  std::string first;
  const int n = _xErrors ? _xErrors->take(first) : 0;
  if (n == 0) return;
  _xErrorCount += n;
  _kept->forget();
  _redraw = true;
  // Twice is a window that cannot be shown in parts: it is shown whole from then on.
  const bool again = ++_xErrorFrames >= 2;
  if (again) _kept->stopShowingPlaces();
  std::cerr << "window: " << first << (n > 1 ? " and " + std::to_string(n - 1) + " more" : "")
            << (again ? "; frames are shown whole from now on\n" : "; the window is drawn again whole\n");
}

bool WindowBackend::fullscreen() const {
  return _covering || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowBackend::toggleFullscreen() {
  // Under X without a window manager nothing answers SDL's request (the window would keep its
  // size while SDL takes it for the desktop's): the window itself covers the desktop, without
  // borders, and goes back to where it was.
  if (_covering || (_xErrors && !x11::windowManagerRunning(x11::displayOf(_window)))) {
    if (!_covering) {
      SDL_Rect desktop;
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(_window), &desktop) != 0) return;
      SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
      SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
      SDL_SetWindowBordered(_window, SDL_FALSE);
      SDL_SetWindowPosition(_window, desktop.x, desktop.y);
      SDL_SetWindowSize(_window, desktop.w, desktop.h);
    } else {
      SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
      SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
      SDL_SetWindowBordered(_window, SDL_TRUE);
    }
    _covering = !_covering;
    _redraw = true;
    return;
  }
  // The desktop's resolution, no mode change: the stage follows the new size.
  const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowBackend::syncViewport() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(_graphics->renderer(), &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (w != _stage->viewportWidth() || h != _stage->viewportHeight()) _stage->setViewport(w, h);
}

void WindowBackend::toStage(double windowX, double windowY, double& sx, double& sy) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(_window, &ww, &wh);
  double px = windowX * _stage->viewportWidth() / (ww > 0 ? ww : 1);
  double py = windowY * _stage->viewportHeight() / (wh > 0 ? wh : 1);
  Point p = _stage->pixelsToStage(px, py);
  sx = p.x;
  sy = p.y;
}

std::vector<InputEvent> WindowBackend::pumpEvents() {
  std::vector<InputEvent> events;
  auto focus = [&](bool on) {
    if (on == _focused) return;
    _focused = on;
    events.push_back(on ? InputEvent::activate() : InputEvent::deactivate());
  };
  SDL_Event ev;
  double sx = 0, sy = 0;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        _quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focus(false);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            _redraw = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            _redraw = true;
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(_graphics->renderer(), &w, &h) == 0 && w > 0 && h > 0)
              events.push_back(InputEvent::resize(w, h));
            break;
          }
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // Textures' pixels may be lost: the kept frame with them.
        _kept->forget();
        _redraw = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        focus(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        focus(true);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        toStage(ev.motion.x, ev.motion.y, sx, sy);
        events.push_back(InputEvent::pointerMove(sx, sy));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        toStage(ev.button.x, ev.button.y, sx, sy);
        events.push_back(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::pointerDown(sx, sy)
                                                        : InputEvent::pointerUp(sx, sy));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        if (ev.type == SDL_FINGERDOWN) {
          if (_fingerDown) break;
          _fingerDown = true;
          _fingerId = ev.tfinger.fingerId;
        } else if (!_fingerDown || ev.tfinger.fingerId != _fingerId) {
          break;
        }
        Point p = _stage->pixelsToStage(ev.tfinger.x * _stage->viewportWidth(),
                                        ev.tfinger.y * _stage->viewportHeight());
        if (ev.type == SDL_FINGERDOWN) {
          events.push_back(InputEvent::pointerDown(p.x, p.y));
        } else if (ev.type == SDL_FINGERMOTION) {
          events.push_back(InputEvent::pointerMove(p.x, p.y));
        } else {
          events.push_back(InputEvent::pointerUp(p.x, p.y));
          _fingerDown = false;
        }
        break;
      }
      case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if (isFullscreenToggle(ev.key.keysym.sym, ev.key.keysym.mod)) {
          toggleFullscreen();
          break;
        }
        if (int code = keyFromSdl(ev.key.keysym.sym)) events.push_back(InputEvent::key(code));
        break;
      case SDL_MOUSEWHEEL: {
        int y = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        if (int code = keyFromWheel(y)) events.push_back(InputEvent::key(code));
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // Also sent at start for every controller already plugged in.
        if (SDL_IsGameController(ev.cdevice.which)) {
          if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which))
            _pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = _pads.find(ev.cdevice.which); it != _pads.end()) {
          SDL_GameControllerClose(it->second);
          _pads.erase(it);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (int code = keyFromControllerButton(ev.cbutton.button)) events.push_back(InputEvent::key(code));
        break;
      default:
        break;
    }
  }
  // A size change that came without its event (fullscreen toggled where no window manager
  // answers, say) still reaches the stage, as a resize of this frame.
  const bool resized = std::any_of(events.begin(), events.end(),
                                   [](const InputEvent& e) { return e.kind == InputEvent::Kind::Resize; });
  int w = 0, h = 0;
  if (!resized && SDL_GetRendererOutputSize(_graphics->renderer(), &w, &h) == 0 && w > 0 && h > 0 &&
      (w != _stage->viewportWidth() || h != _stage->viewportHeight()))
    events.push_back(InputEvent::resize(w, h));
  return events;
}

void WindowBackend::draw() {
  _graphics->clear(0x000000);
  _stage->render(_list);
  _graphics->draw(_list);
}

bool WindowBackend::presentIfChanged() {
  _stage->render(_list);
  if (!_redraw && _list.sameDrawing(_shown)) return false;
  _kept->draw(_list, _redraw ? nullptr : &_shown, 0x000000);
  _swapped = _kept->present();
  std::swap(_list, _shown);
  _redraw = false;
  ++_presented;
  return true;
}

void WindowBackend::pace(bool presented) {
  const double frameMs = 1000.0 / _stage->frameRate();
  double now = static_cast<double>(_host.timerMs());
  // A presented frame under vsync has already waited for the display, when the display runs
  // no faster than the game wants (a faster one, or the unfocused game's 10 fps, is paced by
  // the clock as well).
  // A swap right after a frame that was not swapped (shown in places, or not drawn) is paced by
  // the clock too: its present may come back at once, and two frames would go in one refresh.
  const bool afterSwap = _lastSwapped;
  _lastSwapped = presented;
  if (presented && _vsync && afterSwap) {
    SDL_DisplayMode mode;
    const int hz =
        SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    // A driver that says it waits but does not (frames come back well inside a refresh,
    // time after time) is paced by the clock from then on.
    const double interval = 1000.0 / hz;
    _unwaitedPresents = now - _lastPresentMs < 0.5 * interval ? _unwaitedPresents + 1 : 0;
    _lastPresentMs = now;
    if (_unwaitedPresents >= 10) _vsync = false;
    if (_vsync && hz <= _stage->frameRate() * 1.1) {
      _deadlineMs = now;
      return;
    }
  }
  _deadlineMs += frameMs;
  // Behind by more than a frame (a stall, a dragged window): start again from now rather than
  // rushing frames to catch up.
  if (_deadlineMs < now - frameMs) _deadlineMs = now;
  if (_deadlineMs > now) SDL_Delay(static_cast<Uint32>(std::ceil(_deadlineMs - now)));
}

bool WindowBackend::runFrame() {
  uint64_t now = _host.timerMs();
  if (!_started) {
    _started = true;
    _lastFrameMs = now;
    _deadlineMs = static_cast<double>(now);
  }
  FrameInput in;
  in.deltaMs = static_cast<uint32_t>(now - _lastFrameMs);
  if (_stage->takeLoadStall())
    in.deltaMs = std::min(in.deltaMs, static_cast<uint32_t>(std::ceil(1000.0 / _stage->frameRate())));
  _lastFrameMs = now;
  in.events = pumpEvents();
  redrawAfterXErrors();
  if (_quit) return false;
  if (_hook && !_hook(in)) return false;
  // A speed the last frame's input changed opens this frame's line: the recorder sees a frame
  // before it runs, and the replayed input of that frame changes the speed itself as well.
  if (_stage->takeSpeedChange()) in.events.insert(in.events.begin(), InputEvent::speed(_stage->speedPercent()));
  if (_recorder) _recorder(in);
  runFramePhases(*_stage, in);
  // The loops the frame started begin now, unless the frame stopped them again.
  SoundManager::instance().update();
  ++_frames;

  bool hand = _stage->wantsHandCursor();
  if (hand != _handShown && _hand && _arrow) {
    SDL_SetCursor(hand ? _hand : _arrow);
    _handShown = hand;
  }
  const bool presented = presentIfChanged();
  if (_quit || _host.exitRequested()) return false;
  // A frame shown in places did not wait for the display: the clock paces it.
  pace(presented && _swapped);
  return true;
}

int WindowBackend::run(int maxFrames) {
  int start = _frames;
  while (maxFrames <= 0 || _frames - start < maxFrames)
    if (!runFrame()) break;
  return _frames - start;
}

void WindowBackend::screenshot(const std::string& path) {
  int w = _stage->viewportWidth(), h = _stage->viewportHeight();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw std::runtime_error(path + ": " + SDL_GetError());
  draw();
  _redraw = true;  // the screenshot's drawing is not what the window shows
  int rc =
      SDL_RenderReadPixels(_graphics->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  if (rc != 0) {
    std::string err = SDL_GetError();
    SDL_FreeSurface(s);
    throw std::runtime_error(path + ": cannot write the screenshot: " + err);
  }
  try {
    savePng(s, path);
  } catch (...) {
    SDL_FreeSurface(s);
    throw;
  }
  SDL_FreeSurface(s);
}

}  // namespace platform
