#include "platform/backend/SdlGraphics.h"

#include "platform/DataFile.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/PictureHeader.h"
#include "platform/backend/SvgSize.h"
#include "platform/display/PaintedOver.h"
#include "platform/display/Stage.h"
#include "platform/display/TriangleClip.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>

namespace platform {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Files larger than this are refused before they are read.
constexpr std::size_t MAX_FILE_BYTES = 64 << 20;

std::runtime_error fileError(const std::string& path, const std::string& what) {
  return std::runtime_error(path + ": " + what);
}

std::string readWholeFile(const std::string& path) {
  std::string data;
  if (FileFault fault = readDataFile(path, MAX_FILE_BYTES, data)) throw fileError(path, fault.what);
  return data;
}

// Refuses, before any decoding, a picture whose header declares more than `maxSide` pixels on
// a side.
void checkDeclaredSize(const std::string& path, const std::string& data, int maxSide) {
  const auto size = pictureHeaderSize(data);
  if (size && (size->width > static_cast<std::uint32_t>(maxSide) ||
               size->height > static_cast<std::uint32_t>(maxSide)))
    throw fileError(path, "picture declares " + std::to_string(size->width) + " x " +
                              std::to_string(size->height) + " pixels, more than " + std::to_string(maxSide) +
                              " on a side");
}

// SVG by its name, else by its text; a file that starts like a PNG or JPEG is one whatever its
// name says.
bool looksLikeSvg(const std::string& path, const std::string& data) {
  if (data.starts_with("\x89PNG") || data.starts_with("\xFF\xD8\xFF")) return false;
  std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".svg") return true;
  return data.substr(0, 4096).find("<svg") != std::string::npos;
}

std::shared_ptr<SdlTexture> textureFrom(SDL_Renderer* renderer, SDL_Surface* surface,
                                        const std::shared_ptr<RendererLife>& life, const std::string& what) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!t) throw fileError(what, std::string("cannot make a texture: ") + SDL_GetError());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_shared<SdlTexture>(t, w, h, life);
}

// The surface's pixels as R, G, B, A bytes, row after row, opaque when its top-left shownW x
// shownH pixels are; nothing when it cannot be converted.
std::optional<CachedPixels> rgbaPixels(SDL_Surface* surface, int shownW, int shownH) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return std::nullopt;
  CachedPixels px;
  px.width = rgba->w;
  px.height = rgba->h;
  px.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(px.rgba.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
  SDL_FreeSurface(rgba);
  // Only the part that is shown counts.
  px.opaque = true;
  const int w = std::min(shownW, px.width), h = std::min(shownH, px.height);
  for (int y = 0; y < h && px.opaque; ++y)
    for (int x = 0; x < w; ++x)
      if (px.rgba[y * row + x * 4 + 3] != 255) {
        px.opaque = false;
        break;
      }
  return px;
}

// Cuts the pixels to the smallest rectangle of the shown w x h that holds every pixel that is
// not fully transparent (with a pixel of margin for smoothing), when that saves a tenth or more.
void cropToContent(CachedPixels& px, int w, int h) {
  w = std::min(w, px.width), h = std::min(h, px.height);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  const size_t row = static_cast<size_t>(px.width) * 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* r = px.rgba.data() + y * row;
    for (int x = 0; x < w; ++x)
      if (r[x * 4 + 3]) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  if (x1 < 0) return;  // nothing shows: kept as it is
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
  x1 = std::min(w - 1, x1 + 1), y1 = std::min(h - 1, y1 + 1);
  const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
  if (static_cast<double>(cw) * ch > 0.9 * w * h) return;
  PixelBytes cut(static_cast<size_t>(cw) * ch * 4);
  for (int y = 0; y < ch; ++y)
    std::memcpy(cut.data() + static_cast<size_t>(y) * cw * 4, px.rgba.data() + (y0 + y) * row + x0 * 4,
                static_cast<size_t>(cw) * 4);
  px.rgba = std::move(cut);
  px.width = cw;
  px.height = ch;
  px.offsetX = x0;
  px.offsetY = y0;
  px.cropped = true;
  px.opaque = true;
  for (size_t i = 3; i < px.rgba.size() && px.opaque; i += 4) px.opaque = px.rgba[i] == 255;
}

// The SVG text with its root stretched to fx x fy of its size (its drawing stretched along,
// aspect not kept), for a rasterizer that keeps the aspect of the root's size; empty when the
// root has no viewBox to stretch from.
std::string stretchedSvg(const std::string& text, const SvgSize& size, double fx, double fy) {
  const size_t open = text.find("<svg");
  const size_t close = open == std::string::npos ? open : text.find('>', open);
  if (close == std::string::npos) return {};
  std::string tag = text.substr(open, close - open);
  if (tag.find("viewBox") == std::string::npos) return {};
  static const std::regex sized(R"re(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
  tag = std::regex_replace(tag, sized, "");
  tag.insert(4, " width=\"" + std::to_string(size.width * fx) + "\" height=\"" + std::to_string(size.height * fy) +
                    "\" preserveAspectRatio=\"none\"");
  return text.substr(0, open) + tag + text.substr(close);
}

// The surface, or a smoothly shrunk copy of it (freeing it) whose sides are at most maxSide.
// Null when the copy cannot be made.
SDL_Surface* fitSide(SDL_Surface* surface, int maxSide) {
  if (surface->w <= maxSide && surface->h <= maxSide) return surface;
  const double fit = static_cast<double>(maxSide) / std::max(surface->w, surface->h);
  const int w = std::max(1, static_cast<int>(surface->w * fit)),
            h = std::max(1, static_cast<int>(surface->h * fit));
  SDL_Surface* from = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!from) return nullptr;
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (to) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(from, nullptr, to, nullptr) != 0) {
      SDL_FreeSurface(to);
      to = nullptr;
    }
  }
  SDL_FreeSurface(from);
  return to;
}

}  // namespace

// The GL calls that pace frames, taken from the renderer's context: sync objects where the
// desktop GL has ARB_sync, else glFinish, which every GL has.
struct SdlGraphics::GlPacing {
  using Sync = void*;
  Sync (*fenceSync)(unsigned condition, unsigned flags) = nullptr;
  unsigned (*clientWaitSync)(Sync sync, unsigned flags, uint64_t timeoutNs) = nullptr;
  void (*deleteSync)(Sync sync) = nullptr;
  void (*finish)() = nullptr;
  Sync previous = nullptr;  // the fence after the frame before

  static constexpr unsigned SYNC_GPU_COMMANDS_COMPLETE = 0x9117;
  static constexpr unsigned SYNC_FLUSH_COMMANDS_BIT = 0x1;
  static constexpr unsigned TIMEOUT_EXPIRED = 0x911B;

  void waitFor(Sync sync) {
    while (clientWaitSync(sync, SYNC_FLUSH_COMMANDS_BIT, 1000000000ull) == TIMEOUT_EXPIRED) {
    }
    deleteSync(sync);
  }

  // Called with the renderer's context current, after the frame's commands are submitted.
  void afterFrame() {
    if (!fenceSync) {
      finish();
      return;
    }
    Sync now = fenceSync(SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (previous) waitFor(previous);
    previous = now;
    if (!now) finish();  // no fence: the frame is drawn once finish returns
  }
};

namespace {
SdlTexture::Held heldTextures;
}  // namespace

SdlTexture::SdlTexture(SDL_Texture* handle, int width, int height, std::shared_ptr<RendererLife> life)
    : Texture(width, height), _handle(handle), _life(std::move(life)) {
  ++heldTextures.count;
  heldTextures.bytes += static_cast<int64_t>(width) * height * 4;
  heldTextures.peakBytes = std::max(heldTextures.peakBytes, heldTextures.bytes);
}

SdlTexture::~SdlTexture() {
  --heldTextures.count;
  heldTextures.bytes -= static_cast<int64_t>(width()) * height() * 4;
  if (_handle && _life && _life->alive) SDL_DestroyTexture(_handle);
}

const SdlTexture::Held& SdlTexture::held() { return heldTextures; }

namespace {
std::function<void()> startCheck;
std::map<std::string, int> rasterizedPictures;
}  // namespace

const std::map<std::string, int>& SdlGraphics::rasterized() { return rasterizedPictures; }

void SdlGraphics::setStartCheck(std::function<void()> check) { startCheck = std::move(check); }

SdlGraphics::SdlGraphics(SDL_Renderer* renderer)
    : _renderer(renderer), _life(std::make_shared<RendererLife>()) {
  if (!renderer) throw std::invalid_argument("SdlGraphics needs a renderer");
  // The renderer is ours from here on, also when starting fails.
  bool ttf = false;
  try {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
      _maxTextureSide = std::min(info.max_texture_width, info.max_texture_height);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    ttf = true;
    SDL_RendererInfo drawer;
    _clipToTarget =
        SDL_GetRendererInfo(renderer, &drawer) == 0 && drawer.name && std::string(drawer.name) == "software";
    if (startCheck) startCheck();
  } catch (...) {
    if (ttf) TTF_Quit();
    _life->alive = false;
    SDL_DestroyRenderer(renderer);
    throw;
  }
}

SdlGraphics::~SdlGraphics() {
  if (Graphics::current() == this) Graphics::setCurrent(nullptr);
  for (auto& [key, f] : _fonts) TTF_CloseFont(f);
  TTF_Quit();
  if (_pacing && _pacing->previous) _pacing->deleteSync(_pacing->previous);
  _life->alive = false;
  SDL_DestroyRenderer(_renderer);
}

double SdlGraphics::pixelScale() const { return _stage ? _stage->pixelScale() : _pixelScale; }

std::shared_ptr<BitmapData> SdlGraphics::loadPicture(const std::string& path, double scale) {
  return load(path, scale, false);
}

std::shared_ptr<BitmapData> SdlGraphics::loadTrimmedPicture(const std::string& path, double scale) {
  return load(path, scale, true);
}

std::shared_ptr<BitmapData> SdlGraphics::loadUprightTrimmedPicture(const std::string& path, double scale) {
  return load(path, scale, true, false, true);
}

std::shared_ptr<BitmapData> SdlGraphics::loadPictureLater(const std::string& path, double scale) {
  return load(path, scale, false, true);
}

SdlGraphics::Later* SdlGraphics::later(const BitmapData& data) {
  std::erase_if(_later, [](const Later& l) { return l.data.expired(); });
  for (Later& l : _later)
    if (l.data.lock().get() == &data) return &l;
  return nullptr;
}

void SdlGraphics::makeTexture(BitmapData& data) {
  Later* l = later(data);
  if (!l) return;
  ++l->uses;
  if (data.texture) return;
  std::optional<CachedPixels> read;
  const CachedPixels* px = l->pixels.get();
  if (!px && (read = PictureDiskCache::load(l->key, l->expect))) px = &*read;
  if (!px) {
    // The disk entry went away (removed as damaged, or by hand): rasterized again.
    data.texture = load(l->path, l->scale, false)->texture;
    return;
  }
  data.texture = createTexture(px->width, px->height, px->rgba.data());
  data.texture->setOpaque(px->opaque);
}

void SdlGraphics::dropTexture(BitmapData& data) {
  Later* l = later(data);
  if (!l || l->uses == 0) return;
  if (--l->uses == 0) data.texture.reset();
}

std::shared_ptr<BitmapData> SdlGraphics::load(const std::string& path, double scale, bool trim, bool waits,
                                              bool upright) {
  if (!(scale > 0)) scale = 1;
  std::string data = readWholeFile(path);
  SDL_RWops* mem = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (!mem) throw fileError(path, SDL_GetError());

  auto bd = std::make_shared<BitmapData>();
  SDL_Surface* surface = nullptr;
  if (looksLikeSvg(path, data)) {
    auto size = readSvgSize(data);
    if (!size) {
      SDL_RWclose(mem);
      throw fileError(path, "the root <svg> element has no usable width and height or viewBox");
    }
    // An upright picture on a stretched stage: each axis at the window's density on it.
    double fx = 1, fy = 1;
    if (upright && _stage) {
      const Matrix& view = _stage->viewMatrix();
      const double most = std::max(std::abs(view.a), std::abs(view.d));
      if (most > 0) fx = std::abs(view.a) / most, fy = std::abs(view.d) / most;
      if (fx > 0.999 && fy > 0.999) fx = fy = 1;
    }
    std::string stretched;
    if (fx < 1 || fy < 1) {
      stretched = stretchedSvg(data, *size, fx, fy);
      if (stretched.empty()) fx = fy = 1;
    }
    double pw = std::round(size->width * scale * fx), ph = std::round(size->height * scale * fy);
    if (pw > MAX_SIDE || ph > MAX_SIDE) {
      SDL_RWclose(mem);
      throw fileError(path, "picture is too large at this scale");
    }
    // Past the renderer's largest texture the picture is rasterized smaller and drawn at its
    // full size.
    const double fit = std::min(1.0, _maxTextureSide / std::max(pw, ph));
    if (fit < 1) pw = std::floor(pw * fit), ph = std::floor(ph * fit);
    int w = std::max(1, static_cast<int>(pw)), h = std::max(1, static_cast<int>(ph));
    bd->width = size->width;
    bd->height = size->height;
    const uint64_t key = PictureDiskCache::key(stretched.empty() ? data + (trim ? "|trimmed" : "")
                                                                 : stretched + "|stretched" + (trim ? "|trimmed" : ""),
                                               w, h, scale);
    const PictureDiskCache::Expect expect{w, h, _maxTextureSide};
    // The pixels, from the disk or rasterized (and, for a trimmed picture, cut to the part
    // that is not fully transparent), become the texture.
    auto show = [&](const CachedPixels& px) {
      if (px.cropped) {
        bd->region = {0, 0, static_cast<double>(px.width), static_cast<double>(px.height)};
        const double ux = size->width / w, uy = size->height / h;
        bd->drawn = {px.offsetX * ux, px.offsetY * uy, px.width * ux, px.height * uy};
      } else {
        bd->region = {0, 0, static_cast<double>(std::min(w, px.width)),
                      static_cast<double>(std::min(h, px.height))};
      }
      if (waits) {
        // Its pixels wait in memory where the disk cannot keep them until the texture is made:
        // the cache cannot be written, or the picture is large beside what a trim leaves (the
        // trim its own store starts may remove it first).
        const bool kept = !PictureDiskCache::writable() || !PictureDiskCache::trimKeeps(px.rgba.size());
        _later.push_back(
            {bd, path, scale, key, expect, kept ? std::make_shared<const CachedPixels>(px) : nullptr, 0});
        return bd;
      }
      bd->texture = createTexture(px.width, px.height, px.rgba.data());
      bd->texture->setOpaque(px.opaque);
      return bd;
    };
    if (auto cached = PictureDiskCache::load(key, expect)) {
      SDL_RWclose(mem);
      return show(*cached);
    }
    if (!stretched.empty()) {
      SDL_RWclose(mem);
      mem = SDL_RWFromConstMem(stretched.data(), static_cast<int>(stretched.size()));
      if (!mem) throw fileError(path, SDL_GetError());
    }
    surface = IMG_LoadSizedSVG_RW(mem, w, h);
    SDL_RWclose(mem);
    if (!surface) throw fileError(path, std::string("cannot decode SVG: ") + IMG_GetError());
    ++rasterizedPictures[path];
    // The rasterizer rounds its size up; the picture proper is the requested w x h.
    bd->region = {0, 0, static_cast<double>(std::min(w, surface->w)),
                  static_cast<double>(std::min(h, surface->h))};
    if (auto pixels = rgbaPixels(surface, w, h)) {
      SDL_FreeSurface(surface);
      if (trim) cropToContent(*pixels, w, h);
      PictureDiskCache::store(key, *pixels);
      return show(*pixels);
    }
  } else {
    try {
      checkDeclaredSize(path, data, MAX_SIDE);
    } catch (...) {
      SDL_RWclose(mem);
      throw;
    }
    surface = IMG_Load_RW(mem, 1);
    if (!surface) throw fileError(path, std::string("cannot decode picture: ") + IMG_GetError());
    if (surface->w > MAX_SIDE || surface->h > MAX_SIDE) {
      SDL_FreeSurface(surface);
      throw fileError(path, "picture is too large");
    }
    bd->width = surface->w / scale;
    bd->height = surface->h / scale;
    surface = fitSide(surface, _maxTextureSide);
    if (!surface) throw fileError(path, std::string("cannot shrink the picture: ") + SDL_GetError());
    bd->region = {0, 0, static_cast<double>(surface->w), static_cast<double>(surface->h)};
  }
  bd->texture = textureFrom(_renderer, surface, _life, path);
  return bd;
}

_TTF_Font* SdlGraphics::font(const std::string& path, int pixelSize) {
  auto key = std::make_pair(path, pixelSize);
  auto it = _fonts.find(key);
  if (it != _fonts.end()) return it->second;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) throw fileError(path, std::string("cannot open font: ") + SDL_GetError());
  TTF_Font* f = TTF_OpenFontRW(rw, 1, pixelSize);
  if (!f) throw fileError(path, std::string("cannot load font: ") + TTF_GetError());
  _fonts.emplace(key, f);
  return f;
}

std::shared_ptr<BitmapData> SdlGraphics::rasterizeText(const TextStyle& style, const std::string& text,
                                                       double scale) {
  if (!(scale > 0)) scale = 1;
  int px = static_cast<int>(std::lround(std::clamp(style.size * scale, 1.0, 2048.0)));
  TTF_Font* f = font(style.font, px);

  std::vector<std::string> lines;
  if (style.multiline) {
    size_t start = 0;
    while (true) {
      size_t nl = text.find('\n', start);
      std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  } else {
    std::string line;
    for (char c : text)
      if (c != '\n' && c != '\r') line.push_back(c);
    lines.push_back(std::move(line));
  }

  // Each line rendered on its own; lines sit one font height plus the leading apart.
  const int lineHeight = TTF_FontHeight(f);
  const double step = lineHeight + style.leading * scale;
  std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
  auto freeAll = [&] {
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
  };
  int blockW = 0;
  double top = 0, bottom = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    double y = std::round(i * step);
    top = std::min(top, y);
    bottom = std::max(bottom, y + lineHeight);
    if (lines[i].empty()) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(s);
    if (!rgba) {
      freeAll();
      throw fileError(style.font, std::string("cannot render text: ") + TTF_GetError());
    }
    rendered[i] = rgba;
    blockW = std::max(blockW, rgba->w);
  }
  int blockH = static_cast<int>(bottom - top);

  auto bd = std::make_shared<BitmapData>();
  bd->width = blockW / scale;
  bd->height = blockH / scale;
  if (blockW <= 0 || blockH <= 0) {
    freeAll();
    return bd;  // nothing to draw: no texture
  }
  if (blockW > MAX_SIDE || blockH > MAX_SIDE) {
    freeAll();
    throw fileError(style.font, "text block is too large");
  }
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!block) {
    freeAll();
    throw fileError(style.font, std::string("cannot make a text surface: ") + SDL_GetError());
  }
  SDL_memset(block->pixels, 0, static_cast<size_t>(block->pitch) * blockH);
  // White coverage composited "over": overlapping lines (negative leading) keep both glyphs.
  auto* dst = static_cast<uint8_t*>(block->pixels);
  for (size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* s = rendered[i];
    if (!s) continue;
    int ox = style.align == TextAlign::Center ? (blockW - s->w) / 2 : 0;
    int oy = static_cast<int>(std::round(i * step) - top);
    for (int y = 0; y < s->h; ++y) {
      int dy = oy + y;
      if (dy < 0 || dy >= blockH) continue;
      const auto* srow = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      uint8_t* drow = dst + static_cast<size_t>(dy) * block->pitch;
      for (int x = 0; x < s->w; ++x) {
        unsigned sa = srow[x * 4 + 3];
        if (!sa) continue;
        uint8_t* d = drow + (ox + x) * 4;
        unsigned da = d[3];
        d[0] = d[1] = d[2] = 255;
        d[3] = static_cast<uint8_t>(sa + (da * (255 - sa) + 127) / 255);
      }
    }
  }
  freeAll();
  bd->region = {0, 0, static_cast<double>(blockW), static_cast<double>(blockH)};
  bd->texture = textureFrom(_renderer, block, _life, style.font);
  return bd;
}

std::shared_ptr<Texture> SdlGraphics::createTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE || !rgba)
    throw std::invalid_argument("createTexture: size out of range or no pixels");
  SDL_Texture* t =
      SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) throw std::runtime_error(std::string("createTexture: ") + SDL_GetError());
  if (SDL_UpdateTexture(t, nullptr, rgba, width * 4) != 0) {
    std::string err = SDL_GetError();
    SDL_DestroyTexture(t);
    throw std::runtime_error("createTexture: " + err);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto texture = std::make_shared<SdlTexture>(t, width, height, _life);
  const Texture::Rows band = Texture::findOpaqueRows(rgba, width, height);
  texture->setOpaqueRows(band);
  // A picture opaque all over covers as much as a disc in it would.
  if (band.first != 0 || band.last != height - 1)
    texture->setOpaqueRadius(Texture::findOpaqueRadius(rgba, width, height));
  return texture;
}

void SdlGraphics::clear(uint32_t rgb) {
  SDL_SetRenderDrawColor(_renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
  SDL_RenderClear(_renderer);
}

void SdlGraphics::present() {
  SDL_RenderPresent(_renderer);
  if (_pacing) _pacing->afterFrame();
}

void SdlGraphics::setOneFrameInFlight(bool on) {
  if (_pacing && _pacing->previous) _pacing->waitFor(_pacing->previous);
  _pacing.reset();
  if (!on) return;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name) return;
  std::string name = info.name;
  if (name != "opengl" && name != "opengles2") return;
  // The extension query reads the current context: the renderer's, the only one there is.
  auto p = std::make_unique<GlPacing>();
  p->finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  if (!p->finish) return;
  if (name == "opengl" && SDL_GL_ExtensionSupported("GL_ARB_sync")) {
    p->fenceSync =
        reinterpret_cast<GlPacing::Sync (*)(unsigned, unsigned)>(SDL_GL_GetProcAddress("glFenceSync"));
    p->clientWaitSync = reinterpret_cast<unsigned (*)(GlPacing::Sync, unsigned, uint64_t)>(
        SDL_GL_GetProcAddress("glClientWaitSync"));
    p->deleteSync = reinterpret_cast<void (*)(GlPacing::Sync)>(SDL_GL_GetProcAddress("glDeleteSync"));
    if (!p->fenceSync || !p->clientWaitSync || !p->deleteSync) p->fenceSync = nullptr;
  }
  _pacing = std::move(p);
}

void SdlGraphics::submitTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
  auto* st = dynamic_cast<const SdlTexture*>(texture);
  SDL_RenderGeometry(_renderer, st ? st->handle() : nullptr, reinterpret_cast<const SDL_Vertex*>(vertices),
                     vertexCount, indices, indexCount);
}

namespace {

// The pixels a batch's clip rectangle lets through on a target (outward to whole pixels); an
// empty rectangle when none.
SDL_Rect clipOnTarget(const Rect& c, int targetW, int targetH) {
  // Cut to the target first: a clip far off it (or not a number) never reaches an int.
  auto within = [](double v, int hi) { return v >= 0 ? std::min(v, double(hi)) : 0.0; };
  const int x0 = static_cast<int>(std::floor(within(c.x, targetW))),
            y0 = static_cast<int>(std::floor(within(c.y, targetH)));
  const int x1 = static_cast<int>(std::ceil(within(c.right(), targetW))),
            y1 = static_cast<int>(std::ceil(within(c.bottom(), targetH)));
  return x1 <= x0 || y1 <= y0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Whether SDL's software renderer draws the rectangle it copies between corners a (top left)
// and b (bottom right) the same, pixel for pixel, in whatever clip rectangle cuts it: one
// copied unscaled (whole pixels and texels, as many of each), and one reaching well past the
// target, which SDL scales into a picture of its own first and copies from that unscaled. A
// rectangle scaled inside the target it scales again in the part a clip leaves, in a
// proportion a little off the whole one's.
bool copiedTheSameWhenCut(const Vertex& a, const Vertex& b, int textureW, int textureH, int targetW, int targetH) {
  if (textureW <= 0 || textureH <= 0) return true;  // a filled rectangle
  if (a.u >= b.u || a.v >= b.v) return false;      // a flipped copy: SDL's other path
  // SDL's integer rectangle is each coordinate and size truncated: off by less than 2.
  if (a.x < -1 || a.y < -1 || b.x > targetW + 2 || b.y > targetH + 2) return true;
  const float s0 = a.u * textureW, s1 = b.u * textureW, t0 = a.v * textureH, t1 = b.v * textureH;
  auto whole = [](float v) { return v == std::floor(v); };
  return whole(a.x) && whole(a.y) && whole(b.x) && whole(b.y) && whole(s0) && whole(s1) && whole(t0) &&
         whole(t1) && s1 - s0 == b.x - a.x && t1 - t0 == b.y - a.y;
}

}  // namespace

void SdlGraphics::targetSize(int& w, int& h) const {
  w = h = 0;
  if (SDL_Texture* target = SDL_GetRenderTarget(_renderer))
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  else
    SDL_GetRendererOutputSize(_renderer, &w, &h);
}

void SdlGraphics::uncutPictures(const RenderList& list, std::vector<PixelBox>& out) const {
  out.clear();
  if (!_clipToTarget) return;
  int targetW = 0, targetH = 0;
  targetSize(targetW, targetH);
  const Vertex* v = list.vertices().data();
  const int vertexCount = static_cast<int>(list.vertices().size());
  for (const DrawBatch& b : list.batches()) {
    if (b.indexCount <= 0) continue;
    SDL_Rect clip{0, 0, targetW, targetH};
    if (b.clip >= 0) clip = clipOnTarget(list.clips()[b.clip], targetW, targetH);
    if (clip.w <= 0 || clip.h <= 0) continue;
    int tw = 0, th = 0;
    if (auto* st = dynamic_cast<const SdlTexture*>(b.texture)) SDL_QueryTexture(st->handle(), nullptr, nullptr, &tw, &th);
    const bool textured = tw > 0 && th > 0;
    // The pairs SDL copies, found as it walks the triangles (see layForSoftware).
    const int* idx = list.indices().data() + b.firstIndex;
    int prev[3] = {-1, -1, -1};
    for (int t = 0; t + 2 < b.indexCount; t += 3) {
      const int cur[3] = {idx[t], idx[t + 1], idx[t + 2]};
      if (std::any_of(cur, cur + 3, [&](int k) { return k < 0 || k >= vertexCount; })) continue;
      if (prev[0] < 0) {
        std::copy(cur, cur + 3, prev);
        continue;
      }
      int ka = -1, kb = -1;
      if (!isCopiedRectangle(v, prev, cur, textured, ka, kb)) {
        std::copy(cur, cur + 3, prev);
        continue;
      }
      prev[0] = -1;
      const Vertex &a = v[ka], &c = v[kb];
      if (copiedTheSameWhenCut(a, c, tw, th, targetW, targetH)) continue;
      // Its pixels, with one to spare for SDL's truncation, as far as its clip lets it draw.
      SDL_Rect r{static_cast<int>(std::floor(a.x)) - 1, static_cast<int>(std::floor(a.y)) - 1, 0, 0};
      r.w = static_cast<int>(std::ceil(c.x)) + 1 - r.x;
      r.h = static_cast<int>(std::ceil(c.y)) + 1 - r.y;
      SDL_Rect in;
      if (SDL_IntersectRect(&r, &clip, &in)) out.push_back({in.x, in.y, in.x + in.w, in.y + in.h});
    }
  }
}

void SdlGraphics::draw(const RenderList& list) {
  const std::vector<Vertex>& verts = list.vertices();
  const std::vector<int>& indices = list.indices();
  const std::vector<Rect>& clips = list.clips();
  int targetW = 0, targetH = 0;
  targetSize(targetW, targetH);
  // SDL's software renderer draws a triangle cut by a clip rectangle a little differently
  // from the whole one, so there everything is drawn.
  const bool skipCovered = _skipCovered && !_clipToTarget;
  if (skipCovered) _areas = areasToDraw(list, targetW, targetH);
  // The clip rectangle set in SDL: a batch's (its index), none (-1), or a piece of one or the
  // draw box (-2). Within a draw box every batch is clipped, the unclipped ones to the box.
  constexpr int A_PIECE = -2;
  int clipInForce = _drawBox ? A_PIECE : -1;
  for (size_t bi = 0; bi < list.batches().size(); ++bi) {
    const DrawBatch& b = list.batches()[bi];
    if (b.indexCount <= 0) continue;
    const AreasToDraw* areas = skipCovered && !_areas[bi].whole ? &_areas[bi] : nullptr;
    if (areas && areas->rects.empty()) continue;  // painted over entirely
    SDL_Rect clipRect{0, 0, targetW, targetH};
    if (b.clip >= 0) {
      clipRect = clipOnTarget(clips[b.clip], targetW, targetH);
      if (clipRect.w <= 0) continue;  // clipped away entirely
    }
    if (!areas && b.clip != clipInForce) {
      if (!setClip(b.clip < 0 ? nullptr : &clipRect)) continue;  // outside the draw box
      clipInForce = b.clip;
    }
    // A batch's vertices are one contiguous run; hand SDL only that run, so the cost of a
    // call follows the batch, not the frame.
    const int* first = indices.data() + b.firstIndex;
    auto [lo, hi] = std::minmax_element(first, first + b.indexCount);
    int base = *lo;
    _scratch.resize(b.indexCount);
    for (int i = 0; i < b.indexCount; ++i) _scratch[i] = first[i] - base;

    SDL_BlendMode blend = b.blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // An opaque picture at full opacity covers what is behind it: no blending to pay for.
    if (b.blend == BlendMode::Normal && !b.translucent && b.texture && b.texture->opaque())
      blend = SDL_BLENDMODE_NONE;
    SDL_Texture* tex = nullptr;
    if (b.texture) {
      auto* st = dynamic_cast<const SdlTexture*>(b.texture);
      if (!st) continue;  // a texture of no renderer: nothing to draw
      tex = st->handle();
      SDL_SetTextureBlendMode(tex, blend);
      SDL_SetTextureScaleMode(tex, b.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
      SDL_SetRenderDrawBlendMode(_renderer, blend);
    }
    const Vertex* batchVerts = verts.data() + base;
    const int batchVertCount = *hi - base + 1;
    if (_clipToTarget) {
      // SDL's software rasterizer computes in 32-bit integers (see TriangleClip.h): its
      // triangles are cut to a wide box about the target (far enough that the cuts never
      // show) and split small enough for the texture, the rectangles it copies left whole.
      int tw = 0, th = 0;
      if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
      SoftwareLimits limits;
      limits.target = Rect{0, 0, static_cast<double>(targetW), static_cast<double>(targetH)};
      limits.margin = 2048;
      limits.textureWidth = tw;
      limits.textureHeight = th;
      // Its texture lookup multiplies a texel coordinate by the triangle's doubled area (at
      // two subpixels a unit) in 32 bits, and its colour blend a channel (up to 255) by the
      // same area.
      limits.maxArea = double(1 << 30) / (8.0 * std::max({tw, th, 256}));
      layForSoftware(batchVerts, batchVertCount, _scratch.data(), b.indexCount, limits, _software);
      if (_software.runs.empty()) continue;
    }
    auto geometry = [&](const Vertex* v, int vertexCount, const int* idx, int indexCount) {
      SDL_RenderGeometry(_renderer, tex, reinterpret_cast<const SDL_Vertex*>(v), vertexCount, idx, indexCount);
    };
    auto submit = [&] {
      if (!_clipToTarget) {
        geometry(batchVerts, batchVertCount, _scratch.data(), b.indexCount);
        return;
      }
      for (const SoftwareBatch::Run& run : _software.runs)
        geometry(_software.vertices.data() + run.firstVertex, run.vertexCount,
                 _software.indices.data() + run.firstIndex, run.indexCount);
    };
    if (!areas) {
      submit();
      continue;
    }
    // Only what is not painted over later: the same triangles, clipped to each piece in turn.
    const PixelRect clip{clipRect.x, clipRect.y, clipRect.x + clipRect.w - 1, clipRect.y + clipRect.h - 1};
    for (const PixelRect& piece : areas->rects) {
      const PixelRect p = piece.cut(clip);
      if (p.empty()) continue;
      SDL_Rect r{p.x0, p.y0, p.x1 - p.x0 + 1, p.y1 - p.y0 + 1};
      if (setClip(&r)) submit();
    }
    clipInForce = A_PIECE;
  }
  if (clipInForce != -1 || _drawBox) SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlGraphics::setDrawBox(const Box* box) {
  _drawBox = box && box->w > 0 && box->h > 0;
  if (_drawBox) _box = *box;
}

bool SdlGraphics::setClip(const SDL_Rect* clip) {
  if (!_drawBox) {
    SDL_RenderSetClipRect(_renderer, clip);
    return true;
  }
  const SDL_Rect box{_box.x, _box.y, _box.w, _box.h};
  SDL_Rect r = box;
  if (clip && !SDL_IntersectRect(clip, &box, &r)) return false;
  SDL_RenderSetClipRect(_renderer, &r);
  return true;
}

void SdlGraphics::fillBox(const Box& box, uint32_t rgb) {
  SDL_SetRenderDrawColor(_renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  const SDL_Rect r{box.x, box.y, box.w, box.h};
  SDL_RenderFillRect(_renderer, &r);
}

}  // namespace platform
