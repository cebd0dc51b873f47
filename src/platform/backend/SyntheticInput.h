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

}  // namespace platform::synthetic
