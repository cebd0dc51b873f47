#pragma once
// One display frame's input, as both backends deliver it: how far the timer moved before the
// frame, then the pointer, key, focus and resize events in arrival order. A session log is a
// list of these; replaying the list through a headless backend repeats the session exactly.
#include <cstdint>
#include <vector>

namespace platform {

class Stage;

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Key, Activate, Deactivate, Resize, Speed };
  Kind kind = Kind::PointerMove;
  double x = 0, y = 0;  // pointer: stage units; Resize: the new size in pixels
  int keyCode = 0;      // Key: a platform::Key code; Speed: the game speed in percent

  static InputEvent pointerDown(double sx, double sy) { return {Kind::PointerDown, sx, sy, 0}; }
  static InputEvent pointerMove(double sx, double sy) { return {Kind::PointerMove, sx, sy, 0}; }
  static InputEvent pointerUp(double sx, double sy) { return {Kind::PointerUp, sx, sy, 0}; }
  static InputEvent key(int code) { return {Kind::Key, 0, 0, code}; }
  static InputEvent activate() { return {Kind::Activate, 0, 0, 0}; }
  static InputEvent deactivate() { return {Kind::Deactivate, 0, 0, 0}; }
  static InputEvent resize(int w, int h) { return {Kind::Resize, double(w), double(h), 0}; }
  // The game speed changed in this frame (the stage's setSpeedPercent, before its EnterFrame).
  static InputEvent speed(unsigned percent) { return {Kind::Speed, 0, 0, static_cast<int>(percent)}; }
  bool operator==(const InputEvent&) const = default;
};

struct FrameInput {
  uint32_t deltaMs = 0;  // timer advance just before the frame
  std::vector<InputEvent> events;
  bool operator==(const FrameInput&) const = default;
};

// Hands the events to the stage in order. A back key that no listener prevented asks the host
// to leave the application, as the device would.
void deliverInput(Stage& stage, const std::vector<InputEvent>& events);

// The phases of one frame after the timer has moved: input, EnterFrame (where the game's
// fixed steps run), then the tween clock by the frame's game time. Drawing follows.
void runFramePhases(Stage& stage, const FrameInput& input);

}  // namespace platform
