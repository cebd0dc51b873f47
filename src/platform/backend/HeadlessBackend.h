#pragma once
// The game without a window: the stage drawn by SDL's software renderer into a surface of a
// chosen pixel size, a virtual millisecond timer, scripted input, PNG screenshots and the
// recording null audio backend. Needs no display (SDL's "dummy" video driver).
//
//   HeadlessBackend hb(1280, 768);
//   hb.stage().addChild(scene);
//   hb.tap(400, 240);        // delivered at the start of the next frame
//   hb.runFrames(60);
//   hb.screenshot("x.png");
//   Rgba px = hb.pixel(640, 384);
//
// Frame time: by default the timer follows the stage's frame rate with whole milliseconds whose
// running total stays on the exact time (16, 17, 17, 16, 17, 17, ... at 60 fps, so a second of
// frames is 1000 ms); setFixedDelta makes every frame the same length. Every frame's input
// passes through runFrame(const FrameInput&), so a recorded list of FrameInputs replays
// exactly.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/FrameInput.h"
#include "platform/backend/Hosts.h"
#include "platform/display/RenderList.h"

struct SDL_Surface;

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
  // A surface of pixelWidth x pixelHeight showing a stage of stageWidth x stageHeight units.
  // Installs its stage, host, graphics and a fresh NullAudioBackend as the current ones.
  HeadlessBackend(int pixelWidth = 1280, int pixelHeight = 768, double stageWidth = 800,
                  double stageHeight = 480);
  ~HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  Stage& stage() { return *_stage; }
  const std::shared_ptr<Stage>& stagePtr() const { return _stage; }
  SdlGraphics& graphics() { return *_graphics; }
  HeadlessHost& host() { return _host; }
  // The sound manager's backend when it is a NullAudioBackend (the one installed here unless
  // something replaced it), else null.
  NullAudioBackend* audio();

  int pixelWidth() const { return _width; }
  int pixelHeight() const { return _height; }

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

  // One frame with the queued input and the next timer step. Returns what it delivered.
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

  int _width, _height;
  bool _videoInit = false;
  SDL_Surface* _surface = nullptr;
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
