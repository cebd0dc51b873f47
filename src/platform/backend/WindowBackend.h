#pragma once
// The game in a window: a resizable, high-DPI-aware SDL window whose drawable pixels the stage
// is stretched to, mouse and touch as one pointer, keys (F11 and Alt+Enter toggle fullscreen
// and reach the game as nothing), the mouse wheel and game controllers' buttons as keys
// (KeyMap), focus, frames paced to the stage's frame rate (vsync where offered, else by the
// clock; a frame that would show what the window already shows is not drawn again), SDL_mixer
// sound (silent when no device opens), a hand cursor over
// buttons. Each frame: pump input (or take the input hook's), EnterFrame, tween clock by the
// frame's time, draw, present, wait for the next frame's time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/FrameInput.h"
#include "platform/backend/Hosts.h"
#include "platform/display/RenderList.h"

struct SDL_Window;
struct SDL_Cursor;
struct _SDL_GameController;

namespace platform {

class KeptFrame;
class SdlGraphics;
class Stage;
namespace x11 {
class ErrorCatcher;
}

class WindowBackend {
 public:
  // Opens the window (width x height in screen points) and its renderer, installs the stage,
  // host, graphics and audio. Throws std::runtime_error when no window can be made, or when
  // anything after it fails to start (the graphics, say), having released what it made.
  WindowBackend(int width = 1280, int height = 768, const std::string& title = "Wickfen",
                double stageWidth = 800, double stageHeight = 480);
  ~WindowBackend();
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  Stage& stage() { return *_stage; }
  const std::shared_ptr<Stage>& stagePtr() const { return _stage; }
  SdlGraphics& graphics() { return *_graphics; }
  WindowHost& host() { return _host; }

  // Frames until the window closes or the application asks to exit; with maxFrames > 0, at
  // most that many. Returns the frames run.
  int run(int maxFrames = 0);
  // One frame; false once the application should end (a quit that arrives with the frame's
  // input ends it before the frame runs).
  bool runFrame();
  // Frames run so far, and of them those that were drawn and presented.
  int frameCount() const { return _frames; }
  int presentedCount() const { return _presented; }
  // The window's kept frame: how frames are drawn again in places (see KeptFrame).
  KeptFrame& keptFrame() { return *_kept; }
  SDL_Window* window() const { return _window; }
  // Whether the window is fullscreen (or, under X without a window manager, covers the desktop).
  bool fullscreen() const;
  // X errors caught so far (under SDL's X11 video driver), each followed by a frame drawn whole.
  int xErrorsCaught() const { return _xErrorCount; }

  // Called with every frame's input just before the frame runs (opened by a speed event when
  // the frame before changed the game speed): a session recorder. A headless backend given the
  // same inputs (HeadlessBackend::runFrame) replays the session.
  void setInputRecorder(std::function<void(const FrameInput&)> recorder) { _recorder = std::move(recorder); }
  // Called with every frame's input (the timer's advance and the window's events) before the
  // recorder and the frame see it. It may put other input in its place: a replay hands over
  // the log's next frame, so the window plays the session at its own pace. Returning false
  // ends the run instead of running the frame.
  void setInputHook(std::function<bool(FrameInput&)> hook) { _hook = std::move(hook); }

  // Draws the stage as it is now and writes it as a PNG; throws std::runtime_error naming the
  // file.
  void screenshot(const std::string& path);

 private:
  // The constructor's work after the video subsystem is up; release() undoes it, whatever
  // part was done.
  void start(int width, int height, const std::string& title, double stageWidth, double stageHeight);
  void release();
  std::vector<InputEvent> pumpEvents();
  void toStage(double windowX, double windowY, double& sx, double& sy) const;
  void syncViewport();
  void draw();
  // Draws and presents the frame unless it would show exactly what the window shows already
  // (a paused game, a still menu); true when it presented.
  bool presentIfChanged();
  void pace(bool presented);
  // F11 and Alt+Enter: fullscreen at the desktop's resolution, or back to the window.
  void toggleFullscreen();
  // After X errors, the kept frame is forgotten and the next frame drawn whole; said on stderr.
  void redrawAfterXErrors();

  std::unique_ptr<x11::ErrorCatcher> _xErrors;  // under X11 only
  int _xErrorCount = 0;
  int _xErrorFrames = 0;  // frames that found X errors
  SDL_Window* _window = nullptr;
  // Fullscreen without a window manager: the window covers the desktop; where it was before.
  bool _covering = false;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } _windowed;
  std::unique_ptr<SdlGraphics> _graphics;
  std::unique_ptr<KeptFrame> _kept;  // the last frame shown, for drawing again in places
  std::shared_ptr<Stage> _stage;
  WindowHost _host;
  RenderList _list;
  RenderList _shown;    // the drawing the window shows
  bool _redraw = true;  // the window must be drawn whatever it showed
  bool _vsync = false;  // present waits for the display
  bool _swapped = false;  // the frame presented last swapped buffers
  double _lastPresentMs = 0;
  int _unwaitedPresents = 0;  // presents in a row that came back well inside a refresh
  bool _lastSwapped = false;  // the frame before was swapped onto the display
  std::function<void(const FrameInput&)> _recorder;
  std::function<bool(FrameInput&)> _hook;
  SDL_Cursor* _arrow = nullptr;
  SDL_Cursor* _hand = nullptr;
  bool _handShown = false;
  bool _controllers = false;
  std::map<int32_t, _SDL_GameController*> _pads;  // open controllers by joystick instance id
  bool _quit = false;
  bool _focused = true;
  bool _started = false;
  int _frames = 0;
  int _presented = 0;
  bool _fingerDown = false;  // a finger is the pointer: _fingerId
  int64_t _fingerId = 0;
  uint64_t _lastFrameMs = 0;
  double _deadlineMs = 0;  // when the next frame is due, on the host timer
};

}  // namespace platform
