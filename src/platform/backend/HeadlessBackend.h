#pragma once
// The game without a window: the stage drawn offscreen into a picture of a chosen pixel size,
// a virtual millisecond timer, scripted input, PNG screenshots and the recording null audio
// backend. Needs no display.
//
//   HeadlessBackend hb(1280, 768);
//   hb.stage().addChild(scene);
//   hb.tap(400, 240);        // delivered at the start of the next frame
//   hb.runFrames(60);
//   hb.screenshot("x.png");
//   Rgba px = hb.pixel(640, 384);
//
// Two renderers draw the picture. Software (the default): SDL's software renderer into a
// surface, exact to the pixel on every machine, which is what tests compare against; it
// needs only SDL's "dummy" video driver. OffscreenGL: SDL's OpenGL renderer on the
// "offscreen" video driver (EGL, no display; Mesa's llvmpipe where there is no GPU), drawing
// into a render target that pixel() and screenshot() read back; rotated and scaled pictures
// cost far less there. Its pictures match the software ones within a few levels per channel
// (edges and smoothed textures differ). Auto takes GL when it can be made, else software.
// Once a GL backend has been made, the process keeps SDL's video subsystem on the offscreen
// driver and the GL driver loaded until it exits: unloading Mesa leaves its allocations
// behind, and every later backend would pay its start-up again.
//
// Frame time: by default the timer follows the stage's frame rate with whole milliseconds whose
// running total stays on the exact time (16, 17, 17, 16, 17, 17, ... at 60 fps, so a second of
// frames is 1000 ms); setFixedDelta makes every frame the same length. Every frame's input
// passes through runFrame(const FrameInput&), so a recorded list of FrameInputs replays
// exactly. The renderer changes only the pictures, never the game.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/FrameInput.h"
#include "platform/backend/Hosts.h"
#include "platform/display/RenderList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

class NullAudioBackend;
class SdlGraphics;
class Stage;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

class HeadlessBackend {
 public:
  enum class Renderer { Software, OffscreenGL, Auto };

  // A picture of pixelWidth x pixelHeight showing a stage of stageWidth x stageHeight units,
  // drawn in software. Installs its stage, host, graphics and a fresh NullAudioBackend as the
  // current ones.
  HeadlessBackend(int pixelWidth = 1280, int pixelHeight = 768, double stageWidth = 800,
                  double stageHeight = 480);
  // The same with the renderer asked for. OffscreenGL that cannot be made falls back to
  // software and says why in one line on stderr; Auto falls back silently.
  HeadlessBackend(Renderer renderer, int pixelWidth = 1280, int pixelHeight = 768, double stageWidth = 800,
                  double stageHeight = 480);
  ~HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  Stage& stage() { return *_stage; }
  const std::shared_ptr<Stage>& stagePtr() const { return _stage; }
  SdlGraphics& graphics() { return *_graphics; }
  HeadlessHost& host() { return _host; }
  // The sound manager's backend when it is a NullAudioBackend (the one installed here unless
  // something replaced it), else null. Each frame sets its clock to the virtual timer, so its
  // events carry the time they happened at.
  NullAudioBackend* audio();

  int pixelWidth() const { return _width; }
  int pixelHeight() const { return _height; }

  // The renderer in use: Software or OffscreenGL, never Auto.
  Renderer renderer() const { return _renderer; }
  // SDL's name of the renderer in use ("software", "opengl", "opengles2").
  std::string rendererName() const;
  // The renderer that the environment variable WICKFEN_HEADLESS_RENDERER names ("software",
  // "gl" or "auto"), else `whenUnset`; an unknown value is said on stderr and taken as unset.
  // The one place that reads it: the executable's headless runs (unset: software, as they
  // draw only the frame they keep) and the benchmarks (unset: auto) take their renderer here.
  static Renderer rendererFromEnvironment(Renderer whenUnset = Renderer::Software);

  // 0: follow the stage's frame rate (the default); else every frame advances the timer by ms.
  void setFixedDelta(uint32_t ms) { _fixedDelta = ms; }
  // Whether every frame is drawn (the default) or only when a pixel or screenshot is asked
  // for; the game runs the same either way.
  void setDrawEveryFrame(bool draw) { _drawEveryFrame = draw; }

  // Scripted input in stage units, delivered at the start of the next frame in call order.
  void pointerDown(double sx, double sy);
  void pointerMove(double sx, double sy);
  void pointerUp(double sx, double sy);
  // Down and up at one point within one frame.
  void tap(double sx, double sy);
  void key(int keyCode);
  void activate();
  void deactivate();
  // Input for a later frame (frame numbers count from 0, the first frame run).
  void schedule(int frame, const InputEvent& e);

  // One frame with the queued input and the next timer step. Returns what it delivered, and a
  // speed event when the frame changed the game speed, as a session log keeps it.
  FrameInput runFrame();
  // One frame with exactly this input (a replayed frame).
  void runFrame(const FrameInput& input);
  void runFrames(int n);
  // Frames until the application asks to exit, at most maxFrames; returns the frames run.
  int runUntilExit(int maxFrames);

  int frameCount() const { return _frames; }
  uint64_t timeMs() const { return _host.timerMs(); }

  // Draws the stage as it is now (black behind it).
  void draw();
  // The pixel at (x, y) of the current picture; throws std::out_of_range outside it.
  Rgba pixel(int x, int y);
  // Writes the current picture as a PNG; throws std::runtime_error naming the file.
  void screenshot(const std::string& path);

  // The last frame's render list (valid after a draw).
  const RenderList& renderList() const { return _list; }

 private:
  uint32_t nextDelta();
  void ensureDrawn();
  // The current picture in _surface (read back from the GL target when it is newer).
  void ensureReadBack();
  void openSoftware();
  bool openOffscreenGl(std::string& why);
  void releaseTarget(SDL_Renderer* renderer);

  int _width, _height;
  Renderer _renderer = Renderer::Software;
  bool _videoInit = false;
  // Software: the renderer's target. GL: the copy of the target read back on demand.
  SDL_Surface* _surface = nullptr;
  SDL_Window* _window = nullptr;   // GL only: the hidden window that holds the context
  SDL_Texture* _target = nullptr;  // GL only: the picture, the renderer's target
  bool _readBack = true;           // _surface holds the last drawn picture
  std::unique_ptr<SdlGraphics> _graphics;
  std::shared_ptr<Stage> _stage;
  HeadlessHost _host;
  RenderList _list;
  uint32_t _fixedDelta = 0;
  double _exactMs = 0;
  bool _drawEveryFrame = true;
  bool _drawn = false;
  int _frames = 0;
  std::map<int, std::vector<InputEvent>> _scheduled;
};

}  // namespace platform
