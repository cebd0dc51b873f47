#pragma once
// The floor of fill (FloorBench.cpp): frames of k full-screen quads of one screen-sized
// picture, through a renderer of the game's, with its clear and present. A benchmark of the
// game's drawing times runs of such frames between runs of its own, on the same renderer and
// the machine as busy as its own frames find it, and gives its time in screens: its frames
// over one blended full-screen quad's.
#include <memory>

struct SDL_Texture;

namespace platform {
class SdlGraphics;
}

namespace platform {
class RenderList;
}

namespace benchfloor {

// The pixels a frame's list fills on GL (each batch's reach, less what is painted over or
// shows nothing), in screens of width x height.
double filledScreens(const platform::RenderList& list, int width, int height);

class FloorQuads {
 public:
  // A picture of width x height pixels, half transparent and blended, or opaque and not.
  FloorQuads(platform::SdlGraphics& graphics, int width, int height, bool blended);
  ~FloorQuads();
  FloorQuads(const FloorQuads&) = delete;
  FloorQuads& operator=(const FloorQuads&) = delete;
  // One frame: clear, k quads over the whole target, present.
  void frame(int k);
  // Frames of one quad timed between a game's, ms each: two first that are not timed (the
  // game's frame still being drawn is waited for by the first present), then `n` timed.
  // The caller then runs two of its own frames untimed before it times its own again.
  double timeRun(int n = 20);

 private:
  platform::SdlGraphics& _graphics;
  SDL_Texture* _picture = nullptr;
  int _width, _height;
};

}  // namespace benchfloor
