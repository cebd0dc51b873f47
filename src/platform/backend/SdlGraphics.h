#pragma once
// The renderer of both backends: pictures through SDL_image (PNG, JPEG, SVG rasterized at a
// pixel scale), text through SDL_ttf, textures and each frame's triangles through one
// SDL_Renderer. SDL itself stays out of this header.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/PictureDiskCache.h"
#include "platform/display/Graphics.h"
#include "platform/display/PaintedOver.h"
#include "platform/display/RenderDiff.h"
#include "platform/display/RenderList.h"
#include "platform/display/TriangleClip.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct _TTF_Font;

namespace platform {

class Stage;
struct CachedPixels;

// Whether the renderer that made a texture still exists: SDL frees a renderer's textures with
// it, so a texture that outlives it must not be freed again.
struct RendererLife {
  bool alive = true;
};

class SdlTexture : public Texture {
 public:
  SdlTexture(SDL_Texture* handle, int width, int height, std::shared_ptr<RendererLife> life);
  ~SdlTexture() override;

  SDL_Texture* handle() const { return _handle; }

  // Textures alive now and their pixel bytes (4 per pixel), over every renderer, and the most
  // bytes held at once so far.
  struct Held {
    int count = 0;
    int64_t bytes = 0;
    int64_t peakBytes = 0;
  };
  static const Held& held();

 private:
  SDL_Texture* _handle;
  std::shared_ptr<RendererLife> _life;
};

class SdlGraphics : public Graphics {
 public:
  // Largest picture or text side, in pixels, that loading accepts.
  static constexpr int MAX_SIDE = 16384;

  // Takes the renderer over (it is destroyed with this object, or at once when starting fails
  // and this throws). Initializes SDL_image and SDL_ttf. Textures may outlive this object; they
  // then hold nothing.
  explicit SdlGraphics(SDL_Renderer* renderer);
  // For tests: called as graphics finish starting; what it throws fails the start, as SDL_ttf
  // failing would. Empty: none.
  static void setStartCheck(std::function<void()> check);
  // SVG pictures rasterized since the start, by file: how often each was.
  static const std::map<std::string, int>& rasterized();
  ~SdlGraphics() override;
  SdlGraphics(const SdlGraphics&) = delete;
  SdlGraphics& operator=(const SdlGraphics&) = delete;

  // The stage's pixel scale while a stage is set, else a fixed one (1 by default).
  double pixelScale() const override;
  void setPixelScale(double s) { _pixelScale = s > 0 ? s : 1; }
  void setStage(const Stage* stage) { _stage = stage; }

  // The largest texture side the renderer takes (8192 when it does not say). Pictures larger
  // than that are made smaller and drawn at their full size. Tests may set a smaller one.
  int maxTextureSide() const { return _maxTextureSide; }
  void setMaxTextureSide(int side) { _maxTextureSide = side > 0 ? side : 1; }

  // Whether SVG pictures become textures (the default), or, off, only their sizes: a picture
  // loaded then has its stage size, its region and its trimmed box exactly as when drawn, and
  // a texture that holds only its pixel size, so drawing shows nothing of it. For runs that
  // never show a frame (replays checked by their outcome): the game plays the same, and a
  // picture this process has once read is not read again. Text is rasterized either way.
  void setDrawsPictures(bool on) { _drawsPictures = on; }
  bool drawsPictures() const { return _drawsPictures; }

  std::shared_ptr<BitmapData> loadPicture(const std::string& path, double scale) override;
  std::shared_ptr<BitmapData> loadTrimmedPicture(const std::string& path, double scale) override;
  std::shared_ptr<BitmapData> loadUprightTrimmedPicture(const std::string& path, double scale) override;
  std::shared_ptr<BitmapData> loadPictureLater(const std::string& path, double scale) override;
  // An SVG is rasterized on the preparing thread into the disk cache when that can be written;
  // any other picture as loadPictureLater.
  std::shared_ptr<BitmapData> loadPictureAhead(const std::string& path, double scale) override;
  // Rasterizes the picture that a load with the same arguments (trim: loadTrimmedPicture,
  // upright too: loadUprightTrimmedPicture) will ask for into the disk cache, on a thread
  // of its own, at once returning; nothing when it is there already, is no SVG or the disk
  // cache cannot be written.
  void preparePicture(const std::string& path, double scale, bool trim, bool upright) override;
  // SVG pictures the preparing thread has rasterized since the start (the frame thread's:
  // rasterized()), and waiting until it is idle.
  static int picturesPrepared();
  static void waitForPreparedPictures();
  void makeTexture(BitmapData& data) override;
  void dropTexture(BitmapData& data) override;
  // On GL: a triangle of no area from a texture of one pixel, submitted at once, so that the
  // driver binds that texture in place of the last frame's (which it holds while bound).
  void releaseFreedTextures() override;
  std::shared_ptr<BitmapData> rasterizeText(const TextStyle& style, const std::string& text,
                                            double scale) override;
  std::shared_ptr<Texture> createTexture(int width, int height, const uint8_t* rgba) override;

  // Submits a frame's batches in order, one geometry call each, with the batch's texture
  // smoothing, blend mode and clip rectangle. Leaves clipping off. On GL, what a later batch
  // paints over with opaque pixels is left out of a batch (see PaintedOver.h), unless switched
  // off; the picture is the same either way.
  void draw(const RenderList& list);
  void setSkipCovered(bool on) { _skipCovered = on; }
  bool skipCovered() const { return _skipCovered; }

  // Fills the whole target with an opaque colour (0xRRGGBB).
  void clear(uint32_t rgb);

  // A box of the target's pixels.
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // Confines what draw() draws to the box (each batch's clip rectangle is cut to it), or,
  // given null or an empty box, to the whole target again: a kept frame drawn again in places.
  void setDrawBox(const Box* box);
  // The boxes of the pictures this renderer draws differently when a draw box cuts them (SDL's
  // software renderer scales a copied picture's cut part anew), each cut to its batch's clip
  // and the target: a draw box must take in each it touches whole. None on other renderers.
  void uncutPictures(const RenderList& list, std::vector<PixelBox>& out) const;
  // Fills the box with an opaque colour (0xRRGGBB), as clear() does the whole target.
  void fillBox(const Box& box, uint32_t rgb);
  // Hands the drawn frame over (to the window, or finishes it in the surface).
  void present();
  // For an offscreen GL renderer, whose driver draws a frame while the next is prepared:
  // present() then returns only once the frame before this one is drawn, one frame in flight
  // as in a double-buffered window, so a run of frames costs what drawing them costs and no
  // work piles up behind the last. Without GL fences it waits for the frame itself. Call it
  // with the renderer's context current (as it is once the renderer is made); it does
  // nothing for a renderer that is not OpenGL or OpenGL ES.
  void setOneFrameInFlight(bool on);
  // One geometry call of the given triangles as they are, with no batch logic: the baseline
  // that the display tree's drawing is measured against.
  void submitTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount);

  SDL_Renderer* renderer() const { return _renderer; }

 private:
  // An SVG source's size in stage units, its stretched source for an upright picture (else
  // empty), its pixel size and disk cache key; nothing without a usable size.
  struct SvgPlan {
    double width = 0, height = 0;
    std::string stretched;
    int w = 0, h = 0;
    uint64_t key = 0;
  };
  std::optional<SvgPlan> planSvg(const std::string& path, const std::string& data, double scale, bool trim,
                                 bool upright) const;
  // `waits`: loadPictureLater's; `upright`: loadUprightTrimmedPicture's; `ahead` (with
  // `waits`): loadPictureAhead's.
  std::shared_ptr<BitmapData> load(const std::string& path, double scale, bool trim, bool waits = false,
                                   bool upright = false, bool ahead = false);
  // Sets the renderer's clip rectangle (null: none) cut to the draw box; false, setting
  // nothing, when nothing of it is in the box.
  bool setClip(const SDL_Rect* clip);
  // The size of what draw() draws into: the render target, or the window.
  void targetSize(int& w, int& h) const;
  _TTF_Font* font(const std::string& path, int pixelSize);

  SDL_Renderer* _renderer;
  std::shared_ptr<RendererLife> _life;
  const Stage* _stage = nullptr;
  double _pixelScale = 1;
  int _maxTextureSide = 8192;
  std::map<std::pair<std::string, int>, _TTF_Font*> _fonts;
  std::vector<int> _scratch;
  bool _skipCovered = true;
  std::vector<AreasToDraw> _areas;  // this frame's, per batch
  // The software renderer gets its triangles cut to its target (see draw).
  bool _clipToTarget = false;
  SoftwareBatch _software;
  // A picture of loadPictureLater: where its pixels wait and how many uses its texture has.
  struct Later {
    std::weak_ptr<BitmapData> data;
    std::string path;
    double scale = 1;
    uint64_t key = 0;                           // its disk cache entry
    PictureDiskCache::Expect expect;             // what the entry must be
    std::shared_ptr<const CachedPixels> pixels;  // the pixels themselves when the disk cache is off
    int uses = 0;
  };
  Later* later(const BitmapData& data);
  std::vector<Later> _later;
  bool _drawsPictures = true;
  bool _drawBox = false;
  Box _box;
  struct GlPacing;
  std::unique_ptr<GlPacing> _pacing;  // set by setOneFrameInFlight on a GL renderer
  SDL_Texture* _blank = nullptr;      // releaseFreedTextures's, made when first needed
};

}  // namespace platform
