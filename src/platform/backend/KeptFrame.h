#pragma once
// The window's last frame kept in a texture, so that a frame which differs from it in a few
// places (a paused level: figures breathing under a still panel) costs the copy of the kept
// frame and the fill of those places instead of the fill of every layer of the whole window.
// Changed places are drawn in the window itself, with the same triangles in the same order,
// only clipped to each place, and then read back into the kept frame: what the window shows
// is, pixel for pixel, what drawing the whole frame would show.
//
// Where most of the window changes every frame (a level in play, its camera moving) the copy
// would only add to the cost, so frames are then drawn whole and nothing is kept; keeping
// starts again once frames change little. WICKFEN_FULL_REDRAW=1 in the environment turns it
// off: every frame is drawn whole.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/RenderDiff.h"
#include "platform/display/RenderList.h"

struct SDL_Texture;

namespace platform {

class SdlGraphics;

class KeptFrame {
 public:
  // How a frame was drawn.
  enum class Way {
    Whole,    // every batch in the window, nothing kept
    Keep,     // every batch in the window, then kept
    Places,   // the kept frame, and the batches again in its changed places, kept
  };

  // Keeping is on unless the environment turns it off.
  explicit KeptFrame(SdlGraphics& graphics);
  KeptFrame(SdlGraphics& graphics, bool on);
  ~KeptFrame();
  KeptFrame(const KeptFrame&) = delete;
  KeptFrame& operator=(const KeptFrame&) = delete;

  // Draws `list` into the window, over a background of `rgb`, for the next present. `shown`
  // is the drawing the window shows now, or null when that is not known (the window was
  // exposed or resized): the frame is then drawn whole.
  Way draw(const RenderList& list, const RenderList* shown, uint32_t rgb);
  // Shows the frame drawn last: the places drawn, where the window can show just those, else
  // the whole frame (SdlGraphics::present). True when it swapped buffers (and so waited for
  // the display under vsync).
  bool present();
  // The kept frame is no longer what the window shows, or its texture may be lost (the
  // renderer was reset): the next frame is drawn whole.
  void forget();
  // The window cannot be shown in parts (a part copy was refused): frames are shown whole from
  // now on, still kept; the next is drawn whole.
  void stopShowingPlaces();

  bool on() const { return _on; }
  // How the last frame was drawn.
  Way lastWay() const { return _last; }
  // Whether frames are shown by copying parts of the window's back buffer (GLX).
  bool showsParts() const { return backIsKept(); }
  // How many times the X server was asked the window's size: only where a part copy can
  // follow, each a round trip.
  int serverQuestions() const { return _serverQuestions; }
  // The places drawn again in the last frame drawn in places.
  const std::vector<PixelBox>& lastPlaces() const { return _places; }

  // A frame changes little when the changed places cover at most this share of the window.
  static constexpr double LITTLE = 0.4;
  // Frames in a row that change little before keeping starts (where keeping costs a copy of
  // the window; else the first such frame starts it), and that change much before it stops.
  static constexpr int TO_START = 2;
  static constexpr int TO_STOP = 2;
  int framesToStart() const;

 private:
  // Makes the texture the size of the window; false when it cannot be made.
  bool fit(int width, int height);
  // Reads the box of the window's drawn frame into the kept one.
  bool keep(const PixelBox& box);
  // Puts the kept frame in the window.
  void restore();
  // Whether the window's back buffer, shown without swapping, is the kept frame.
  bool backIsKept() const;

  struct GlCopy;

  SdlGraphics& _graphics;
  bool _on;
  std::unique_ptr<GlCopy> _gl;     // an OpenGL renderer's framebuffer copies
  SDL_Texture* _texture = nullptr;  // else a texture, read back from the window
  int _width = 0, _height = 0;
  // The size at the latest swap (the X server's, where there is one): GLX shows parts of the
  // back buffer only once a swap has let it take the window's size (before, a part beyond the
  // old size is an X error).
  int _swappedWidth = 0, _swappedHeight = 0;
  int _serverQuestions = 0;
  bool _valid = false;  // the texture holds what the window shows
  bool _backHoldsShown = false;  // the back buffer was not swapped since the frame shown
  Way _last = Way::Whole;
  int _littleRun = 0, _muchRun = 0;
  std::vector<PixelBox> _places;
  std::vector<PixelBox> _uncut;  // this frame's pictures that no place may cut
  std::vector<uint32_t> _pixels;
};

}  // namespace platform
