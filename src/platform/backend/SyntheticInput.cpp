/*
 * Fills in zeroed SDL events and pushes them onto SDL's own queue, where the code that polls it
 * meets them like real input. The virtual pad goes another way: it sets the state of a joystick
 * attached to SDL, and SDL makes the events from that.
 */
#include "platform/backend/SyntheticInput.h"

#include <SDL.h>

namespace platform::synthetic {

namespace {

// Mouse focus comes before keyboard focus; with neither, 1 is the id SDL gives the first window
// made.
Uint32 windowId() {
  SDL_Window* w = SDL_GetMouseFocus();
  if (!w) w = SDL_GetKeyboardFocus();
  return w ? SDL_GetWindowID(w) : 1;
}

}  // namespace

void mouseMove(int windowX, int windowY) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = windowId();
  e.motion.x = windowX;
  e.motion.y = windowY;
  SDL_PushEvent(&e);
}

void mouseButton(int windowX, int windowY, bool down, bool fromTouch) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = windowId();
  // WindowBackend::pumpEvents drops buttons marked SDL_TOUCH_MOUSEID, so a click sent with
  // fromTouch does not reach the stage.
  e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = windowX;
  e.button.y = windowY;
  SDL_PushEvent(&e);
}

void finger(int64_t fingerId, double x, double y, FingerPhase phase) {
  SDL_Event e{};
  e.type = phase == FingerPhase::Down   ? SDL_FINGERDOWN
           : phase == FingerPhase::Move ? SDL_FINGERMOTION
                                        : SDL_FINGERUP;
  // Must differ from SDL_MOUSE_TOUCHID, whose fingers pumpEvents skips.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = static_cast<float>(x);
  e.tfinger.y = static_cast<float>(y);
  e.tfinger.pressure = phase == FingerPhase::Up ? 0.0f : 1.0f;
  e.tfinger.windowID = windowId();
  SDL_PushEvent(&e);
}

void keyDown(int sdlKeycode, bool repeat) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = windowId();
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sdlKeycode;
  // Looked up in the current keyboard layout; keysym.mod stays 0, so the key arrives without
  // modifiers.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
  SDL_PushEvent(&e);
}

void windowFocus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId();
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

void quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

VirtualPad::VirtualPad() {
  // SDL's dummy window never has focus, and SDL holds pad input back from windows without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Wickfen virtual pad";
  _index = SDL_JoystickAttachVirtualEx(&desc);
  // If attaching or opening fails, _joystick stays null and setButton does nothing.
  if (_index >= 0) _joystick = SDL_JoystickOpen(_index);
}

VirtualPad::~VirtualPad() {
  if (_joystick) SDL_JoystickClose(static_cast<SDL_Joystick*>(_joystick));
  if (_index >= 0) SDL_JoystickDetachVirtual(_index);
}

// Changes only the stored state, which SDL compares at its next joystick update: a press and
// release between two updates leave no event.
void VirtualPad::setButton(int sdlButton, bool down) {
  if (_joystick) SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(_joystick), sdlButton, down ? 1 : 0);
}

}  // namespace platform::synthetic
