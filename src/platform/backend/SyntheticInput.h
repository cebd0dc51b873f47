#pragma once
// Queues SDL input events as the system would deliver them, for tests and tools that drive a
// WindowBackend (under SDL's dummy video driver, too). Positions are window points; finger
// positions are normalized to the window (0..1), as SDL reports touches.
#include <cstdint>

namespace platform::synthetic {

void mouseMove(int windowX, int windowY);
// The left button; `fromTouch`: as SDL's mouse emulation of a touch would send it.
void mouseButton(int windowX, int windowY, bool down, bool fromTouch = false);
enum class FingerPhase { Down, Move, Up };
void finger(int64_t fingerId, double x, double y, FingerPhase phase);
void keyDown(int sdlKeycode, bool repeat = false);
void windowFocus(bool gained);
void quit();

// A game controller plugged in for as long as it lives: an SDL virtual joystick of the game
// controller type, which a WindowBackend (made before it) opens on its device-added event and
// reads like any pad. Buttons are SDL_GameControllerButton values; a press shows in the events
// of the next frame that pumps them.
class VirtualPad {
 public:
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Whether SDL attached it (false without a joystick subsystem).
  bool attached() const { return _joystick != nullptr; }
  void setButton(int sdlButton, bool down);

 private:
  int _index = -1;
  void* _joystick = nullptr;  // SDL_Joystick
};

}  // namespace platform::synthetic
