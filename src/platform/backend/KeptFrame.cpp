#include "platform/backend/KeptFrame.h"

#include "platform/backend/SdlGraphics.h"
#include "platform/backend/X11Server.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {
bool fullRedrawAsked() {
  const char* v = std::getenv("WICKFEN_FULL_REDRAW");
  return v && *v && std::strcmp(v, "0") != 0;
}
}  // namespace

// On an OpenGL renderer the kept frame is a renderbuffer that the window's back buffer is
// blitted into and back from, nothing passing through main memory. Where GLX can copy part of
// the back buffer to the window (GLX_MESA_copy_sub_buffer), kept frames are shown that way, the
// whole window or just the places drawn, and the back buffer, never swapped, is itself the
// kept frame: no copy to it or back (each would cost as much as a layer of the whole window),
// and a present copies only what changed. SDL's own state is left as it expects it: the
// window's framebuffer bound, the scissor test as it was.
struct KeptFrame::GlCopy {
  void (*genFramebuffers)(int, unsigned*) = nullptr;
  void (*deleteFramebuffers)(int, const unsigned*) = nullptr;
  void (*bindFramebuffer)(unsigned, unsigned) = nullptr;
  void (*genRenderbuffers)(int, unsigned*) = nullptr;
  void (*deleteRenderbuffers)(int, const unsigned*) = nullptr;
  void (*bindRenderbuffer)(unsigned, unsigned) = nullptr;
  void (*renderbufferStorage)(unsigned, unsigned, int, int) = nullptr;
  void (*framebufferRenderbuffer)(unsigned, unsigned, unsigned, unsigned) = nullptr;
  unsigned (*checkFramebufferStatus)(unsigned) = nullptr;
  void (*blitFramebuffer)(int, int, int, int, int, int, int, int, unsigned, unsigned) = nullptr;
  unsigned char (*isEnabled)(unsigned) = nullptr;
  // GLX_MESA_copy_sub_buffer, on X11 only.
  void* (*currentDisplay)() = nullptr;
  unsigned long (*currentDrawable)() = nullptr;
  void (*copySubBuffer)(void*, unsigned long, int, int, int, int) = nullptr;
  void (*enable)(unsigned) = nullptr;
  void (*disable)(unsigned) = nullptr;
  unsigned fbo = 0, rb = 0;
  int height = 0;

  static constexpr unsigned FRAMEBUFFER = 0x8D40, READ_FRAMEBUFFER = 0x8CA8, DRAW_FRAMEBUFFER = 0x8CA9,
                            RENDERBUFFER = 0x8D41, RGBA8 = 0x8058, COLOR_ATTACHMENT0 = 0x8CE0,
                            FRAMEBUFFER_COMPLETE = 0x8CD5, COLOR_BUFFER_BIT = 0x4000, NEAREST = 0x2600,
                            SCISSOR_TEST = 0x0C11;

  template <typename F>
  static bool get(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
  }

  // The calls, when the renderer is OpenGL and has framebuffer objects; null otherwise.
  static std::unique_ptr<GlCopy> make(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name) != "opengl")
      return nullptr;
    auto g = std::make_unique<GlCopy>();
    const bool ok = get(g->genFramebuffers, "glGenFramebuffers") &&
                    get(g->deleteFramebuffers, "glDeleteFramebuffers") &&
                    get(g->bindFramebuffer, "glBindFramebuffer") &&
                    get(g->genRenderbuffers, "glGenRenderbuffers") &&
                    get(g->deleteRenderbuffers, "glDeleteRenderbuffers") &&
                    get(g->bindRenderbuffer, "glBindRenderbuffer") &&
                    get(g->renderbufferStorage, "glRenderbufferStorage") &&
                    get(g->framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                    get(g->checkFramebufferStatus, "glCheckFramebufferStatus") &&
                    get(g->blitFramebuffer, "glBlitFramebuffer") && get(g->isEnabled, "glIsEnabled") &&
                    get(g->enable, "glEnable") && get(g->disable, "glDisable");
    if (!ok) return nullptr;
    // Only where the extension is listed: a call GLX does not know is an X error, which ends
    // the program.
    const char* video = SDL_GetCurrentVideoDriver();
    const char* (*extensions)(void*, int) = nullptr;
    if (video && std::string(video) == "x11" && get(g->currentDisplay, "glXGetCurrentDisplay") &&
        get(g->currentDrawable, "glXGetCurrentDrawable") && get(extensions, "glXQueryExtensionsString")) {
      void* display = g->currentDisplay();
      const char* list = display ? extensions(display, 0) : nullptr;
      if (list && std::strstr(list, "GLX_MESA_copy_sub_buffer")) get(g->copySubBuffer, "glXCopySubBufferMESA");
    }
    return g;
  }

  // Shows the boxes of the back buffer in the window; false, showing nothing, without the
  // extension.
  bool showPlaces(const std::vector<PixelBox>& boxes) {
    if (!copySubBuffer) return false;
    void* display = currentDisplay();
    const unsigned long drawable = currentDrawable();
    if (!display || !drawable) return false;
    for (const PixelBox& b : boxes) copySubBuffer(display, drawable, b.x0, height - b.y1, b.x1 - b.x0, b.y1 - b.y0);
    return true;
  }

  // The window's drawable size as the X server holds it, which the GL driver takes for its
  // back buffer at the first drawing after a swap; false where it cannot be had.
  bool serverSize(int& w, int& h) const {
    return copySubBuffer && x11::drawableSize(currentDisplay(), currentDrawable(), w, h);
  }

  void release() {
    if (fbo) deleteFramebuffers(1, &fbo);
    if (rb) deleteRenderbuffers(1, &rb);
    fbo = rb = 0;
  }

  bool fit(int w, int h) {
    release();
    genFramebuffers(1, &fbo);
    genRenderbuffers(1, &rb);
    bindRenderbuffer(RENDERBUFFER, rb);
    renderbufferStorage(RENDERBUFFER, RGBA8, w, h);
    bindRenderbuffer(RENDERBUFFER, 0);
    bindFramebuffer(FRAMEBUFFER, fbo);
    framebufferRenderbuffer(FRAMEBUFFER, COLOR_ATTACHMENT0, RENDERBUFFER, rb);
    const bool complete = checkFramebufferStatus(FRAMEBUFFER) == FRAMEBUFFER_COMPLETE;
    bindFramebuffer(FRAMEBUFFER, 0);
    height = h;
    if (!complete) release();
    return complete;
  }

  // Copies a box (window pixels, y down) from one framebuffer to the other.
  void blit(unsigned from, unsigned to, const PixelBox& b) {
    const bool scissor = isEnabled(SCISSOR_TEST);
    if (scissor) disable(SCISSOR_TEST);
    bindFramebuffer(READ_FRAMEBUFFER, from);
    bindFramebuffer(DRAW_FRAMEBUFFER, to);
    const int y0 = height - b.y1, y1 = height - b.y0;
    blitFramebuffer(b.x0, y0, b.x1, y1, b.x0, y0, b.x1, y1, COLOR_BUFFER_BIT, NEAREST);
    bindFramebuffer(FRAMEBUFFER, 0);
    if (scissor) enable(SCISSOR_TEST);
  }
};

KeptFrame::KeptFrame(SdlGraphics& graphics) : KeptFrame(graphics, !fullRedrawAsked()) {}

KeptFrame::KeptFrame(SdlGraphics& graphics, bool on) : _graphics(graphics), _on(on) {
  if (_on && !std::getenv("WICKFEN_KEPT_FRAME_TEXTURE")) _gl = GlCopy::make(graphics.renderer());
}

// Goes before the graphics whose renderer made its texture.
KeptFrame::~KeptFrame() {
  if (_texture) SDL_DestroyTexture(_texture);
  if (_gl) _gl->release();
}

void KeptFrame::forget() {
  _valid = false;
  _backHoldsShown = false;
  _littleRun = 0;
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  if (_gl) _gl->release();
  _width = _height = 0;
}

bool KeptFrame::backIsKept() const { return _gl && _gl->copySubBuffer; }

int KeptFrame::framesToStart() const { return backIsKept() ? 1 : TO_START; }

bool KeptFrame::fit(int width, int height) {
  if ((_texture || (_gl && _gl->fbo) || backIsKept()) && width == _width && height == _height) return true;
  _valid = false;
  _width = _height = 0;
  if (backIsKept()) {
    _gl->height = height;  // the back buffer is the window's size
  } else if (_gl) {
    SDL_RenderFlush(_graphics.renderer());
    if (!_gl->fit(width, height)) return false;
  } else {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = SDL_CreateTexture(_graphics.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width,
                                 height);
    if (!_texture) return false;
    // Copied 1:1 over whatever the window holds.
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
  }
  _width = width, _height = height;
  return true;
}

bool KeptFrame::keep(const PixelBox& box) {
  if (backIsKept()) return true;  // present() shows it without swapping
  if (_gl) {
    SDL_RenderFlush(_graphics.renderer());
    _gl->blit(0, _gl->fbo, box);
    return true;
  }
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  _pixels.resize(static_cast<size_t>(w) * h);
  const SDL_Rect r{box.x0, box.y0, w, h};
  const int pitch = w * 4;
  return SDL_RenderReadPixels(_graphics.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, _pixels.data(), pitch) == 0 &&
         SDL_UpdateTexture(_texture, &r, _pixels.data(), pitch) == 0;
}

void KeptFrame::restore() {
  if (_gl) {
    SDL_RenderFlush(_graphics.renderer());
    _gl->blit(_gl->fbo, 0, {0, 0, _width, _height});
    return;
  }
  SDL_RenderCopy(_graphics.renderer(), _texture, nullptr, nullptr);
}

KeptFrame::Way KeptFrame::draw(const RenderList& list, const RenderList* shown, uint32_t rgb) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_graphics.renderer(), &w, &h);
  const PixelBox window{0, 0, w, h};
  bool little = false;
  RenderDiff diff;
  if (_on && shown && w > 0 && h > 0) {
    diff = diffDrawings(*shown, list, w, h);
    // A picture the renderer draws differently when a place cuts it is drawn again whole.
    _graphics.uncutPictures(list, _uncut);
    takeInWhole(diff, _uncut, w, h);
    little = !diff.whole && diff.area() <= LITTLE * window.area();
  }
  _littleRun = little ? _littleRun + 1 : 0;
  _muchRun = little ? 0 : _muchRun + 1;
  if (_valid && (w != _width || h != _height)) _valid = false;

  // A kept back buffer that was swapped since (no present, say) holds nothing known.
  if (_valid && backIsKept() && !_backHoldsShown) _valid = false;
  if (_valid && little) {
    if (!_backHoldsShown) restore();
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
    _last = Way::Places;
    return _last;
  }

  _graphics.clear(rgb);
  _graphics.draw(list);
  const bool keepIt = _on && w > 0 && h > 0 && (_valid ? _muchRun < TO_STOP : _littleRun >= framesToStart());
  _valid = keepIt && fit(w, h) && keep(window);
  _last = _valid ? Way::Keep : Way::Whole;
  return _last;
}

void KeptFrame::stopShowingPlaces() {
  if (_gl) _gl->copySubBuffer = nullptr;
  forget();
}

bool KeptFrame::present() {
  // A part copy is made only while the drawable is the kept frame's size on the server too,
  // and was at the latest swap: the back buffer then has that size (a part beyond it is an X
  // error). A window whose size changed (fullscreen toggled, say) is swapped first. The server
  // is asked only where a part copy can follow: each question is a round trip that leaves the
  // cores idle while the X server answers, and a frame drawn whole and not kept (a level in
  // play) needs none beyond the swap's own.
  if (backIsKept() && _valid && _swappedWidth == _width && _swappedHeight == _height) {
    int serverW = 0, serverH = 0;
    ++_serverQuestions;
    if (!_gl->serverSize(serverW, serverH) || (serverW == _width && serverH == _height)) {
      SDL_RenderFlush(_graphics.renderer());
      const std::vector<PixelBox> whole{{0, 0, _width, _height}};
      _backHoldsShown = _gl->showPlaces(_last == Way::Places ? _places : whole);
      if (_backHoldsShown) return false;
    }
  }
  _backHoldsShown = false;
  _graphics.present();
  if (!backIsKept()) {
    SDL_GetRendererOutputSize(_graphics.renderer(), &_swappedWidth, &_swappedHeight);
  } else if (!_valid) {
    // Nothing kept, so no part copy next: the size is learnt at the swap of a kept frame.
    _swappedWidth = _swappedHeight = 0;
  } else {
    ++_serverQuestions;
    if (!_gl->serverSize(_swappedWidth, _swappedHeight))
      SDL_GetRendererOutputSize(_graphics.renderer(), &_swappedWidth, &_swappedHeight);
  }
  return true;
}

}  // namespace platform
