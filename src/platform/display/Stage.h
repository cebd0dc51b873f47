#pragma once
// The root of the display tree: a logical area (800 x 480 in this game) shown in a window of
// some pixel size by a scale mode. Backends feed it pointer, key and focus input in window
// pixels or stage units and ask it for each frame's render list.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/display/DisplayObject.h"

namespace platform {

enum class ScaleMode {
  ExactFit,  // stretch to the window in both directions
  ShowAll,   // uniform fit, centred, with bars
  NoScale,   // one stage unit per pixel, top-left
};

class Stage : public DisplayObject {
 public:
  Stage(double stageWidth, double stageHeight);
  ~Stage() override;

  // The stage that the backend runs, or null before one exists.
  static Stage* current();

  double stageWidth() const { return _stageWidth; }
  double stageHeight() const { return _stageHeight; }

  ScaleMode scaleMode() const { return _scaleMode; }
  void setScaleMode(ScaleMode m);
  // Exact fit only for window shapes (width over height) within [minAspect, maxAspect]; a
  // window outside shows the stage in the nearest shape of the range, centred, with dark bars
  // beside it (nothing is drawn there). 0 and 0: exact fit at every shape.
  void setAspectRange(double minAspect, double maxAspect);
  // The part of the window the stage is shown in, in pixels (the whole window without a range).
  Rect shownArea() const { return _shown; }

  // Display frames per second that the backend paces to.
  double frameRate() const { return _frameRate; }
  void setFrameRate(double fps) { _frameRate = fps > 0 ? fps : 1; }

  // Window size in pixels; the backend sets it and it decides the stage-to-pixel mapping.
  void setViewport(int pixelWidth, int pixelHeight);
  int viewportWidth() const { return _viewportW; }
  int viewportHeight() const { return _viewportH; }
  // Stage units to window pixels.
  const Matrix& viewMatrix() const { return _view; }
  // Pixels per stage unit, the larger of the two axes (pictures rasterize at this scale).
  double pixelScale() const;
  Point pixelsToStage(double px, double py) const;

  // The screen's resolution in pixels, as the backend reports it.
  int screenWidth() const { return _screenW; }
  int screenHeight() const { return _screenH; }
  void setScreenResolution(int w, int h) {
    _screenW = w;
    _screenH = h;
  }

  // Pointer input in stage units. A touch and a mouse are one pointer.
  void pointerMove(double sx, double sy);
  void pointerDown(double sx, double sy);
  void pointerUp(double sx, double sy);
  double pointerX() const { return _pointerX; }
  double pointerY() const { return _pointerY; }
  bool pointerIsDown() const { return _pointerDown; }
  // Whether the node under the pointer wants a hand cursor.
  bool wantsHandCursor() const;

  // Key input; returns true when a listener prevented the default action (for the back key:
  // leaving the application).
  bool keyDown(int keyCode);

  // Focus.
  void activate();
  void deactivate();
  bool active() const { return _active; }

  // One display frame, `elapsedMs` of real time after the previous one as the backend
  // recorded it: the frame clock moves on by its game-time share, then EnterFrame reaches
  // every listener.
  void enterFrame(uint32_t elapsedMs) {
    _realSinceSpeedMs += elapsedMs;
    const uint64_t now = _gameAtSpeedMs + _realSinceSpeedMs * _speedPercent / 100;
    _frameDeltaMs = static_cast<uint32_t>(now - _frameTimeMs);
    _frameTimeMs = now;
    DisplayObject::dispatchEnterFrame();
  }
  // Game speed, percent of real time (MIN_SPEED to 100; 100 at start). Game time is the game
  // time at the last change plus floor(real ms since it x speed / 100), in whole ms, so no
  // rounding adds up; at 100 it is the sum of the real advances. A change marks itself for the
  // session log (takeSpeedChange).
  static constexpr unsigned MIN_SPEED = 70;
  void setSpeedPercent(unsigned percent) {
    percent = percent < MIN_SPEED ? MIN_SPEED : percent > 100 ? 100 : percent;
    if (percent == _speedPercent) return;
    _gameAtSpeedMs = _frameTimeMs;
    _realSinceSpeedMs = 0;
    _speedPercent = percent;
    _speedChanged = true;
  }
  unsigned speedPercent() const { return _speedPercent; }
  bool takeSpeedChange() { return std::exchange(_speedChanged, false); }
  // The game time the last frame moved on, ms (its recorded advance at 100 %).
  uint32_t frameDeltaMs() const { return _frameDeltaMs; }
  // The frame clock, ms of game time: at 100 % the sum of every frame's recorded advance. The
  // game's steps run by it (as the tween clock runs by the same advances), never by a timer
  // read during the frame, so a session replayed from its log takes the same steps.
  uint64_t frameTimeMs() const { return _frameTimeMs; }
  // Says that this frame did a screen's loading: the backend records the next frame's advance
  // as at most one frame interval, so the new screen's tweens and steps start from its first
  // shown frame instead of jumping over the load. takeLoadStall reads and clears the mark.
  void markLoadStall() { _loadStall = true; }
  bool takeLoadStall() { return std::exchange(_loadStall, false); }
  // The frame's drawing in window pixels; with culling (the default), what lies wholly
  // outside the window is left out.
  void render(RenderList& out) const;
  // Off draws everything, on screen or not (for comparing the two).
  static void setCulling(bool on);
  static bool culling();

  bool hitTestContent(Point) const override { return true; }

 private:
  void updateView();
  DisplayObject* targetAt(double sx, double sy);

  double _stageWidth, _stageHeight;
  ScaleMode _scaleMode = ScaleMode::ExactFit;
  double _frameRate = 60;
  uint64_t _frameTimeMs = 0;
  uint32_t _frameDeltaMs = 0;
  unsigned _speedPercent = 100;
  uint64_t _gameAtSpeedMs = 0;
  uint64_t _realSinceSpeedMs = 0;
  bool _speedChanged = false;
  bool _loadStall = false;
  int _viewportW, _viewportH;
  int _screenW, _screenH;
  Matrix _view;
  double _minAspect = 0, _maxAspect = 0;
  Rect _shown;
  double _pointerX = 0, _pointerY = 0;
  bool _pointerDown = false;
  bool _downIsStage = false;
  bool _active = true;
  std::weak_ptr<DisplayObject> _downTarget;
  std::vector<std::weak_ptr<DisplayObject>> _overChain;  // nodes under the pointer, target first
};

}  // namespace platform
