#include "platform/backend/KeptFrame.h"

#include "platform/backend/SdlGraphics.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
bool fullRedrawAsked() {
  const char* v = std::getenv("WICKFEN_FULL_REDRAW");
  return v && *v && std::strcmp(v, "0") != 0;
}
}  // namespace

KeptFrame::KeptFrame(SdlGraphics& graphics) : KeptFrame(graphics, !fullRedrawAsked()) {}

KeptFrame::KeptFrame(SdlGraphics& graphics, bool on) : _graphics(graphics), _on(on) {}

// Goes before the graphics whose renderer made its texture.
KeptFrame::~KeptFrame() {
  if (_texture) SDL_DestroyTexture(_texture);
}

void KeptFrame::forget() {
  _valid = false;
  _littleRun = 0;
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
}

bool KeptFrame::fit(int width, int height) {
  if (_texture && width == _width && height == _height) return true;
  if (_texture) SDL_DestroyTexture(_texture);
  _valid = false;
  _texture = SDL_CreateTexture(_graphics.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width,
                               height);
  if (!_texture) return false;
  _width = width, _height = height;
  // Copied 1:1 over whatever the window holds.
  SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
  return true;
}

bool KeptFrame::keep(const PixelBox& box) {
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  _pixels.resize(static_cast<size_t>(w) * h);
  const SDL_Rect r{box.x0, box.y0, w, h};
  const int pitch = w * 4;
  return SDL_RenderReadPixels(_graphics.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, _pixels.data(), pitch) == 0 &&
         SDL_UpdateTexture(_texture, &r, _pixels.data(), pitch) == 0;
}

KeptFrame::Way KeptFrame::draw(const RenderList& list, const RenderList* shown, uint32_t rgb) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_graphics.renderer(), &w, &h);
  const PixelBox window{0, 0, w, h};
  bool little = false;
  RenderDiff diff;
  if (_on && shown && w > 0 && h > 0) {
    diff = diffDrawings(*shown, list, w, h);
    little = !diff.whole && diff.area() <= LITTLE * window.area();
  }
  _littleRun = little ? _littleRun + 1 : 0;
  _muchRun = little ? 0 : _muchRun + 1;
  if (_valid && (w != _width || h != _height)) _valid = false;

  if (_valid && little) {
    SDL_RenderCopy(_graphics.renderer(), _texture, nullptr, nullptr);
    _places = diff.boxes;
    for (const PixelBox& p : _places) {
      const SdlGraphics::Box box{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
      _graphics.fillBox(box, rgb);
      _graphics.setDrawBox(&box);
      _graphics.draw(list);
    }
    _graphics.setDrawBox(nullptr);
    for (const PixelBox& p : _places)
      if (!keep(p)) {
        _valid = false;
        break;
      }
    return Way::Places;
  }

  _graphics.clear(rgb);
  _graphics.draw(list);
  const bool keepIt = _on && w > 0 && h > 0 && (_valid ? _muchRun < TO_STOP : _littleRun >= TO_START);
  _valid = keepIt && fit(w, h) && keep(window);
  return _valid ? Way::Keep : Way::Whole;
}

}  // namespace platform
