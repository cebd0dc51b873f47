#include "platform/backend/HeadlessBackend.h"

#include "platform/backend/PngWriter.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/backend/SoftwareGl.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// Holds SDL's video subsystem on the offscreen driver with the GL library loaded, once for the
// process and never released: SDL unloads the GL library with its last GL window, and Mesa's
// driver, once unloaded, leaves its allocations behind as leaks. Keeping it also spares every
// later backend the driver's start-up. Fails when the video subsystem already runs on another
// driver (a live software backend or a window), or when there is no EGL or GL.
bool holdOffscreenVideo(std::string& why) {
  static bool held = false;
  if (held) return true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "offscreen") {
      why = std::string("SDL video already runs on the '") + (driver ? driver : "?") + "' driver";
      return false;
    }
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!ok) {
    why = std::string("no offscreen video driver: ") + SDL_GetError();
    return false;
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    why = std::string("no GL library: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  held = true;
  return true;
}

// The word WICKFEN_HEADLESS_RENDERER uses for a renderer.
const char* rendererWord(HeadlessBackend::Renderer r) {
  if (r == HeadlessBackend::Renderer::Software) return "software";
  return r == HeadlessBackend::Renderer::OffscreenGL ? "gl" : "auto";
}

}  // namespace

HeadlessBackend::HeadlessBackend(int pixelWidth, int pixelHeight, double stageWidth, double stageHeight)
    : HeadlessBackend(Renderer::Software, pixelWidth, pixelHeight, stageWidth, stageHeight) {}

HeadlessBackend::HeadlessBackend(Renderer renderer, int pixelWidth, int pixelHeight, double stageWidth,
                                 double stageHeight)
    : _width(pixelWidth), _height(pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > SdlGraphics::MAX_SIDE ||
      pixelHeight > SdlGraphics::MAX_SIDE)
    throw std::invalid_argument("HeadlessBackend: pixel size out of range");
  _surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!_surface) throw std::runtime_error(std::string("HeadlessBackend: ") + SDL_GetError());

  try {
    std::string why;
    if (renderer != Renderer::Software && !openOffscreenGl(why) && renderer == Renderer::OffscreenGL)
      std::cerr << "headless: no offscreen GL renderer (" << why << "); drawing in software\n";
    if (!_graphics) openSoftware();
  } catch (...) {
    // The graphics destroyed the renderer they took; the rest goes here.
    _graphics.reset();
    if (_window) SDL_DestroyWindow(_window);
    SDL_FreeSurface(_surface);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }

  _stage = std::make_shared<Stage>(stageWidth, stageHeight);
  _stage->setViewport(pixelWidth, pixelHeight);
  _stage->setScreenResolution(pixelWidth, pixelHeight);
  _graphics->setStage(_stage.get());
  Graphics::setCurrent(_graphics.get());
  Host::setCurrent(&_host);
  SoundManager::instance().setBackend(std::make_unique<NullAudioBackend>());
}

void HeadlessBackend::openSoftware() {
  // The dummy driver needs no display; the hint is only ours while the subsystem starts.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!ok) throw std::runtime_error(std::string("SDL video (dummy): ") + SDL_GetError());
  _videoInit = true;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!renderer) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoInit = false;
    throw std::runtime_error(std::string("HeadlessBackend: ") + SDL_GetError());
  }
  _graphics = std::make_unique<SdlGraphics>(renderer);
  _renderer = Renderer::Software;
  _readBack = true;
}

bool HeadlessBackend::openOffscreenGl(std::string& why) {
  chooseSoftwareGlThreads();
  if (!holdOffscreenVideo(why)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  auto fail = [&](SDL_Renderer* r) {
    why = SDL_GetError();
    if (r) SDL_DestroyRenderer(r);
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  };
  // The picture is a render target of its own size and format; the window only holds the
  // context, so it stays hidden and one pixel small.
  _window = SDL_CreateWindow("Wickfen headless", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!_window) return fail(nullptr);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* renderer =
      SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) return fail(nullptr);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return fail(renderer);
  if (std::strcmp(info.name, "opengl") != 0 && std::strcmp(info.name, "opengles2") != 0) {
    SDL_SetError("SDL made a '%s' renderer", info.name);
    return fail(renderer);
  }
  _target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
  if (!_target || SDL_SetRenderTarget(renderer, _target) != 0) {
    _target = nullptr;
    return fail(renderer);  // frees the target too
  }
  try {
    _graphics = std::make_unique<SdlGraphics>(renderer);
  } catch (...) {
    // The graphics destroyed the renderer they took, and its target with it.
    _target = nullptr;
    fail(nullptr);
    throw;
  }
  _graphics->setOneFrameInFlight(true);
  _videoInit = true;
  _renderer = Renderer::OffscreenGL;
  _readBack = false;
  return true;
}

// SDL 2.26 leaks a little when a GL renderer goes with its target still set: unset it first.
void HeadlessBackend::releaseTarget(SDL_Renderer* renderer) {
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_DestroyTexture(_target);
  _target = nullptr;
}

HeadlessBackend::~HeadlessBackend() {
  if (&Host::current() == &_host) Host::setCurrent(nullptr);
  _graphics->setStage(nullptr);
  _stage.reset();
  if (_target) releaseTarget(_graphics->renderer());
  _graphics.reset();  // destroys the renderer before its surface and window
  if (_window) SDL_DestroyWindow(_window);
  SDL_FreeSurface(_surface);
  if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string HeadlessBackend::rendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(_graphics->renderer(), &info) != 0 || !info.name) return "?";
  return info.name;
}

HeadlessBackend::Renderer HeadlessBackend::rendererFromEnvironment(Renderer whenUnset) {
  const char* v = std::getenv("WICKFEN_HEADLESS_RENDERER");
  if (!v || !*v) return whenUnset;
  std::string s = v;
  for (Renderer r : {Renderer::Software, Renderer::OffscreenGL, Renderer::Auto})
    if (s == rendererWord(r)) return r;
  std::cerr << "headless: WICKFEN_HEADLESS_RENDERER=" << s << " is not software, gl or auto; taking "
            << rendererWord(whenUnset) << "\n";
  return whenUnset;
}

NullAudioBackend* HeadlessBackend::audio() {
  return dynamic_cast<NullAudioBackend*>(&SoundManager::instance().backend());
}

void HeadlessBackend::pointerDown(double sx, double sy) {
  schedule(_frames, InputEvent::pointerDown(sx, sy));
}
void HeadlessBackend::pointerMove(double sx, double sy) {
  schedule(_frames, InputEvent::pointerMove(sx, sy));
}
void HeadlessBackend::pointerUp(double sx, double sy) { schedule(_frames, InputEvent::pointerUp(sx, sy)); }
void HeadlessBackend::tap(double sx, double sy) {
  pointerDown(sx, sy);
  pointerUp(sx, sy);
}
void HeadlessBackend::key(int keyCode) { schedule(_frames, InputEvent::key(keyCode)); }
void HeadlessBackend::activate() { schedule(_frames, InputEvent::activate()); }
void HeadlessBackend::deactivate() { schedule(_frames, InputEvent::deactivate()); }

void HeadlessBackend::schedule(int frame, const InputEvent& e) {
  _scheduled[frame < _frames ? _frames : frame].push_back(e);
}

uint32_t HeadlessBackend::nextDelta() {
  if (_fixedDelta) return _fixedDelta;
  // Whole milliseconds whose sum stays within a millisecond of the exact frame times; the
  // small slack keeps 1000/60 * 3 from landing a hair below 50.
  _exactMs += 1000.0 / _stage->frameRate();
  double target = std::floor(_exactMs + 1e-6);
  double now = static_cast<double>(_host.timerMs());
  return target > now ? static_cast<uint32_t>(target - now) : 0;
}

FrameInput HeadlessBackend::runFrame() {
  FrameInput in;
  in.deltaMs = nextDelta();
  auto it = _scheduled.find(_frames);
  if (it != _scheduled.end()) {
    in.events = std::move(it->second);
    _scheduled.erase(it);
  }
  runFrame(in);
  // A speed the frame's input changed goes into the frame's line of a session log.
  if (_stage->takeSpeedChange()) in.events.push_back(InputEvent::speed(_stage->speedPercent()));
  return in;
}

void HeadlessBackend::runFrame(const FrameInput& input) {
  _host.advance(input.deltaMs);
  // The sounds this frame starts or stops are stamped with the virtual clock.
  if (NullAudioBackend* a = audio()) a->setTime(static_cast<double>(_host.timerMs()) / 1000.0);
  runFramePhases(*_stage, input);
  ++_frames;
  _drawn = false;
  if (_drawEveryFrame) draw();
}

void HeadlessBackend::runFrames(int n) {
  for (int i = 0; i < n; ++i) runFrame();
}

int HeadlessBackend::runUntilExit(int maxFrames) {
  int n = 0;
  while (n < maxFrames && !_host.exitRequested()) {
    runFrame();
    ++n;
  }
  return n;
}

void HeadlessBackend::draw() {
  _graphics->clear(0x000000);
  _stage->render(_list);
  _graphics->draw(_list);
  _graphics->present();
  _drawn = true;
  _readBack = _renderer == Renderer::Software;
}

void HeadlessBackend::ensureDrawn() {
  if (!_drawn) draw();
}

void HeadlessBackend::ensureReadBack() {
  ensureDrawn();
  if (_readBack) return;
  if (SDL_RenderReadPixels(_graphics->renderer(), nullptr, _surface->format->format, _surface->pixels,
                           _surface->pitch) != 0)
    throw std::runtime_error(std::string("HeadlessBackend: cannot read the picture back: ") + SDL_GetError());
  _readBack = true;
}

Rgba HeadlessBackend::pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= _width || y >= _height)
    throw std::out_of_range("HeadlessBackend::pixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the picture");
  ensureReadBack();
  if (SDL_MUSTLOCK(_surface)) SDL_LockSurface(_surface);
  const auto* row = static_cast<const uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch;
  Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
  Rgba c;
  SDL_GetRGBA(value, _surface->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

void HeadlessBackend::screenshot(const std::string& path) {
  ensureReadBack();
  savePng(_surface, path);
}

}  // namespace platform
