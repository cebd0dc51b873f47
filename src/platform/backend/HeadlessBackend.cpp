#include "platform/backend/HeadlessBackend.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <stdexcept>

namespace platform {

HeadlessBackend::HeadlessBackend(int pixelWidth, int pixelHeight, double stageWidth, double stageHeight)
    : _width(pixelWidth), _height(pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > SdlGraphics::MAX_SIDE ||
      pixelHeight > SdlGraphics::MAX_SIDE)
    throw std::invalid_argument("HeadlessBackend: pixel size out of range");
  // The dummy driver needs no display; the hint is only ours while the subsystem starts.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!ok) throw std::runtime_error(std::string("SDL video (dummy): ") + SDL_GetError());
  _videoInit = true;

  _surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!_surface) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("HeadlessBackend: ") + SDL_GetError());
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!renderer) {
    SDL_FreeSurface(_surface);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("HeadlessBackend: ") + SDL_GetError());
  }
  _graphics = std::make_unique<SdlGraphics>(renderer);

  _stage = std::make_shared<Stage>(stageWidth, stageHeight);
  _stage->setViewport(pixelWidth, pixelHeight);
  _stage->setScreenResolution(pixelWidth, pixelHeight);
  _graphics->setStage(_stage.get());
  Graphics::setCurrent(_graphics.get());
  Host::setCurrent(&_host);
  SoundManager::instance().setBackend(std::make_unique<NullAudioBackend>());
}

HeadlessBackend::~HeadlessBackend() {
  if (&Host::current() == &_host) Host::setCurrent(nullptr);
  _graphics->setStage(nullptr);
  _stage.reset();
  _graphics.reset();  // destroys the renderer before its surface
  SDL_FreeSurface(_surface);
  if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
  return in;
}

void HeadlessBackend::runFrame(const FrameInput& input) {
  _host.advance(input.deltaMs);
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
}

void HeadlessBackend::ensureDrawn() {
  if (!_drawn) draw();
}

Rgba HeadlessBackend::pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= _width || y >= _height)
    throw std::out_of_range("HeadlessBackend::pixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the picture");
  ensureDrawn();
  if (SDL_MUSTLOCK(_surface)) SDL_LockSurface(_surface);
  const auto* row = static_cast<const uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch;
  Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
  Rgba c;
  SDL_GetRGBA(value, _surface->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

void HeadlessBackend::screenshot(const std::string& path) {
  ensureDrawn();
  if (IMG_SavePNG(_surface, path.c_str()) != 0)
    throw std::runtime_error(path + ": cannot write the screenshot: " + IMG_GetError());
}

}  // namespace platform
