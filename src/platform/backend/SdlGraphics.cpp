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

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>
#include <tuple>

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

namespace {

// ---- pictures rasterized off the frame thread ----


// Rasterizes an SVG source at w x h; cut to what shows when `trim`. Nothing when it cannot.
std::optional<CachedPixels> rasterizeSvg(const std::string& source, int w, int h, bool trim) {
  SDL_RWops* mem = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  if (!mem) return std::nullopt;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(mem, w, h);
  SDL_RWclose(mem);
  if (!surface) return std::nullopt;
  auto pixels = rgbaPixels(surface, w, h);
  SDL_FreeSurface(surface);
  if (pixels && trim) cropToContent(*pixels, w, h);
  return pixels;
}

// Pictures asked for ahead of their screen, rasterized into the disk cache one after another
// on a thread of its own at a low priority, while the frame thread plays the screen before
// (or loads the screen's other pictures). A load that comes for a picture still waiting takes
// it over; one that comes while it is being rasterized waits for it and reads it from the disk.
class Preparer {
 public:
  struct Job {
    uint64_t key;
    std::string source;
    int w, h;
    bool trim;
  };

  Preparer() { PictureDiskCache::enabled(); }  // made after the disk cache's state, so gone before it
  ~Preparer() {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _stop = true;
      _queue.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
  }

  void add(Job job) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stop || _current == job.key || _finished.count(job.key) ||
        std::any_of(_queue.begin(), _queue.end(), [&](const Job& j) { return j.key == job.key; }))
      return;
    _queue.push_back(std::move(job));
    if (!_thread.joinable()) _thread = std::thread([this] { run(); });
    _wake.notify_all();
  }

  // The frame thread is about to rasterize `key` itself. True when the thread has stored it
  // (waiting while it is on it); a job still waiting is taken off, the caller does it.
  bool claim(uint64_t key) {
    std::unique_lock<std::mutex> lock(_mutex);
    std::erase_if(_queue, [&](const Job& j) { return j.key == key; });
    _done.wait(lock, [&] { return _current != key; });
    return _finished.erase(key) > 0;
  }

  // Drops what waits and waits for the picture under way.
  void cancel() {
    std::unique_lock<std::mutex> lock(_mutex);
    _queue.clear();
    _done.wait(lock, [&] { return _current == kNone; });
  }
  void waitIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return _queue.empty() && _current == kNone; });
  }
  int rasterized() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _rasterized;
  }

 private:
  static constexpr uint64_t kNone = 0;

  void run() {
    // Behind the frame thread and the renderer's threads: it has a whole screen's time.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
        if (_stop) return;
        // From the back: a screen that loads while pictures still wait goes from the front
        // (taking them off), so the two meet half way instead of one waiting on the other.
        job = std::move(_queue.back());
        _queue.pop_back();
        _current = job.key;
      }
      bool stored = false;
      std::error_code ec;
      if (std::filesystem::exists(PictureDiskCache::entryPath(job.key), ec)) {
        stored = true;
      } else if (auto px = rasterizeSvg(job.source, job.w, job.h, job.trim)) {
        PictureDiskCache::store(job.key, *px);
        stored = PictureDiskCache::writable();
      }
      {
        std::lock_guard<std::mutex> lock(_mutex);
        _current = kNone;
        if (stored) _finished.insert(job.key);
        ++_rasterized;
      }
      _done.notify_all();
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake, _done;
  std::deque<Job> _queue;
  std::set<uint64_t> _finished;  // stored and not yet claimed
  uint64_t _current = kNone;
  int _rasterized = 0;
  bool _stop = false;
  std::thread _thread;
};

Preparer& preparer() {
  static Preparer p;
  return p;
}

}  // namespace

int SdlGraphics::picturesPrepared() { return preparer().rasterized(); }
void SdlGraphics::waitForPreparedPictures() { preparer().waitIdle(); }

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

// The shape of every SVG picture read or rasterized in this process, by its disk cache entry:
// what a load that makes no texture needs to know of it.
using ShapeKey = std::tuple<uint64_t, int, int, int>;
std::mutex shapesLock;
std::map<ShapeKey, PictureShape> shapes;

ShapeKey shapeKey(uint64_t key, const PictureDiskCache::Expect& e) { return {key, e.width, e.height, e.maxSide}; }

void rememberShape(uint64_t key, const PictureDiskCache::Expect& expect, const PictureShape& shape) {
  std::lock_guard lock(shapesLock);
  shapes[shapeKey(key, expect)] = shape;
}

std::optional<PictureShape> shapeOf(uint64_t key, const PictureDiskCache::Expect& expect) {
  std::lock_guard lock(shapesLock);
  auto it = shapes.find(shapeKey(key, expect));
  if (it == shapes.end()) return std::nullopt;
  return it->second;
}

// A texture that is only the picture's pixel size (drawn, it shows nothing).
std::shared_ptr<Texture> sizeOnly(const PictureShape& shape) {
  auto t = std::make_shared<Texture>(shape.width, shape.height);
  t->setOpaque(shape.opaque);
  return t;
}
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
  // What waits would be rasterized for a window that is gone (and SDL may be shut down next).
  preparer().cancel();
  if (Graphics::current() == this) Graphics::setCurrent(nullptr);
  for (auto& [key, f] : _fonts) TTF_CloseFont(f);
  TTF_Quit();
  if (_pacing && _pacing->previous) _pacing->deleteSync(_pacing->previous);
  if (_blank) SDL_DestroyTexture(_blank);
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

std::shared_ptr<BitmapData> SdlGraphics::loadPictureAhead(const std::string& path, double scale) {
  return load(path, scale, false, true, false, true);
}

void SdlGraphics::preparePicture(const std::string& path, double scale, bool trim, bool upright) {
  if (!PictureDiskCache::writable()) return;
  if (!(scale > 0)) scale = 1;
  std::string data;
  try {
    data = readWholeFile(path);
  } catch (const std::exception&) {
    return;  // the load says what is wrong with it
  }
  if (!looksLikeSvg(path, data)) return;
  std::optional<SvgPlan> plan;
  try {
    plan = planSvg(path, data, scale, trim, upright);
  } catch (const std::exception&) {
  }
  // Already rasterized: nothing to do, and nothing of it to hold meanwhile.
  std::error_code ec;
  if (!plan || std::filesystem::exists(PictureDiskCache::entryPath(plan->key), ec)) return;
  preparer().add({plan->key, plan->stretched.empty() ? std::move(data) : std::move(plan->stretched), plan->w,
                  plan->h, trim});
}

std::optional<SdlGraphics::SvgPlan> SdlGraphics::planSvg(const std::string& path, const std::string& data,
                                                         double scale, bool trim, bool upright) const {
  auto size = readSvgSize(data);
  if (!size) return std::nullopt;
  SvgPlan plan;
  plan.width = size->width;
  plan.height = size->height;
  // An upright picture on a stretched stage: each axis at the window's density on it.
  double fx = 1, fy = 1;
  if (upright && _stage) {
    const Matrix& view = _stage->viewMatrix();
    const double most = std::max(std::abs(view.a), std::abs(view.d));
    if (most > 0) fx = std::abs(view.a) / most, fy = std::abs(view.d) / most;
    if (fx > 0.999 && fy > 0.999) fx = fy = 1;
  }
  if (fx < 1 || fy < 1) {
    plan.stretched = stretchedSvg(data, *size, fx, fy);
    if (plan.stretched.empty()) fx = fy = 1;
  }
  double pw = std::round(size->width * scale * fx), ph = std::round(size->height * scale * fy);
  if (pw > MAX_SIDE || ph > MAX_SIDE) throw fileError(path, "picture is too large at this scale");
  // Past the renderer's largest texture the picture is rasterized smaller and drawn at its
  // full size.
  const double fit = std::min(1.0, _maxTextureSide / std::max(pw, ph));
  if (fit < 1) pw = std::floor(pw * fit), ph = std::floor(ph * fit);
  plan.w = std::max(1, static_cast<int>(pw));
  plan.h = std::max(1, static_cast<int>(ph));
  plan.key = PictureDiskCache::key(plan.stretched.empty() ? data + (trim ? "|trimmed" : "")
                                                          : plan.stretched + "|stretched" + (trim ? "|trimmed" : ""),
                                   plan.w, plan.h, scale);
  return plan;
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
  if (!_drawsPictures)
    if (const std::optional<PictureShape> shape = shapeOf(l->key, l->expect)) {
      data.texture = sizeOnly(*shape);
      return;
    }
  std::optional<CachedPixels> read;
  const CachedPixels* px = l->pixels.get();
  if (!px) {
    read = PictureDiskCache::load(l->key, l->expect);
    // Not there yet: the preparing thread may have it, or be on it.
    if (!read && preparer().claim(l->key)) read = PictureDiskCache::load(l->key, l->expect);
    if (read) px = &*read;
  }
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

void SdlGraphics::releaseFreedTextures() {
  // SDL's software renderer holds nothing it has been told to destroy.
  if (_clipToTarget) return;
  if (!_blank) _blank = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!_blank) return;
  const SDL_Vertex none[3] = {};
  SDL_RenderGeometry(_renderer, _blank, none, 3, nullptr, 0);
  SDL_RenderFlush(_renderer);
}

std::shared_ptr<BitmapData> SdlGraphics::load(const std::string& path, double scale, bool trim, bool waits,
                                              bool upright, bool ahead) {
  if (!(scale > 0)) scale = 1;
  std::string data = readWholeFile(path);
  auto bd = std::make_shared<BitmapData>();
  SDL_Surface* surface = nullptr;
  if (looksLikeSvg(path, data)) {
    std::optional<SvgPlan> plan = planSvg(path, data, scale, trim, upright);
    if (!plan) throw fileError(path, "the root <svg> element has no usable width and height or viewBox");
    const int w = plan->w, h = plan->h;
    bd->width = plan->width;
    bd->height = plan->height;
    const uint64_t key = plan->key;
    const PictureDiskCache::Expect expect{w, h, _maxTextureSide};
    // The pixels, from the disk or rasterized (and, for a trimmed picture, cut to the part
    // that is not fully transparent), become the texture.
    auto show = [&](const PictureShape& px, const uint8_t* rgba) {
      if (px.cropped) {
        bd->region = {0, 0, static_cast<double>(px.width), static_cast<double>(px.height)};
        const double ux = plan->width / w, uy = plan->height / h;
        bd->drawn = {px.offsetX * ux, px.offsetY * uy, px.width * ux, px.height * uy};
      } else {
        bd->region = {0, 0, static_cast<double>(std::min(w, px.width)),
                      static_cast<double>(std::min(h, px.height))};
      }
      if (waits) {
        // Its pixels wait in memory where the disk cannot keep them until the texture is made:
        // the cache cannot be written, or the picture is large beside what a trim leaves (the
        // trim its own store starts may remove it first).
        // Without its pixels at hand (only its shape is known) it is read again when shown.
        const size_t bytes = static_cast<size_t>(px.width) * px.height * 4;
        const bool kept = rgba && (!PictureDiskCache::writable() || !PictureDiskCache::trimKeeps(bytes));
        std::shared_ptr<const CachedPixels> pixels;
        if (kept) {
          auto copy = std::make_shared<CachedPixels>();
          static_cast<PictureShape&>(*copy) = px;
          copy->rgba.resize(bytes);
          std::memcpy(copy->rgba.data(), rgba, bytes);
          pixels = std::move(copy);
        }
        _later.push_back({bd, path, scale, key, expect, std::move(pixels), 0});
        return bd;
      }
      if (!_drawsPictures) {
        bd->texture = sizeOnly(px);
        return bd;
      }
      bd->texture = createTexture(px.width, px.height, rgba);
      bd->texture->setOpaque(px.opaque);
      return bd;
    };
    if (waits && ahead && !trim && PictureDiskCache::writable()) {
      // Nothing read or rasterized here: the disk cache holds it, or will once the preparing
      // thread is done with it; makeTexture reads it from there (and rasterizes it again if a
      // trim has removed it meanwhile).
      bd->region = {0, 0, static_cast<double>(w), static_cast<double>(h)};
      std::error_code ec;
      if (!std::filesystem::exists(PictureDiskCache::entryPath(key), ec))
        preparer().add({key, plan->stretched.empty() ? std::move(data) : std::move(plan->stretched), w, h, trim});
      _later.push_back({bd, path, scale, key, expect, nullptr, 0});
      return bd;
    }
    auto read = [&](const CachedPixels& px) {
      rememberShape(key, expect, px);
      return show(px, px.rgba.data());
    };
    if (!_drawsPictures)
      if (const std::optional<PictureShape> shape = shapeOf(key, expect)) return show(*shape, nullptr);
    if (auto cached = PictureDiskCache::load(key, expect)) return read(*cached);
    // Asked for ahead: the preparing thread has it, or is on it.
    if (preparer().claim(key))
      if (auto cached = PictureDiskCache::load(key, expect)) return read(*cached);
    ++rasterizedPictures[path];
    auto pixels = rasterizeSvg(plan->stretched.empty() ? data : plan->stretched, w, h, trim);
    if (!pixels) throw fileError(path, std::string("cannot decode SVG: ") + IMG_GetError());
    PictureDiskCache::store(key, *pixels);
    return read(*pixels);
  } else {
    checkDeclaredSize(path, data, MAX_SIDE);
    SDL_RWops* mem = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!mem) throw fileError(path, SDL_GetError());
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

namespace {
// Pictures of at least this many pixels learn where they show (Texture::findShownTiles).
constexpr long long kShownTilesFrom = 128 * 128;
}  // namespace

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
  if (band.first != 0 || band.last != height - 1) {
    texture->setOpaqueRadius(Texture::findOpaqueRadius(rgba, width, height));
    // Where a large picture shows nothing, it need not be drawn.
    if (static_cast<long long>(width) * height >= kShownTilesFrom)
      texture->setShownTiles(Texture::findShownTiles(rgba, width, height));
  }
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
    // The pairs SDL copies, found as it walks the triangles.
    walkAsSoftware(
        v, vertexCount, list.indices().data() + b.firstIndex, b.indexCount, textured,
        [&](const int*, const int*, int ka, int kb) {
          const Vertex &a = v[ka], &c = v[kb];
          if (copiedTheSameWhenCut(a, c, tw, th, targetW, targetH)) return;
          // Its pixels, with one to spare for SDL's truncation, as far as its clip lets it draw.
          SDL_Rect r{static_cast<int>(std::floor(a.x)) - 1, static_cast<int>(std::floor(a.y)) - 1, 0, 0};
          r.w = static_cast<int>(std::ceil(c.x)) + 1 - r.x;
          r.h = static_cast<int>(std::ceil(c.y)) + 1 - r.y;
          SDL_Rect in;
          if (SDL_IntersectRect(&r, &clip, &in)) out.push_back({in.x, in.y, in.x + in.w, in.y + in.h});
        },
        [](const int*) {});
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
