/*
 * Stateless lookups that turn SDL keyboard, controller and wheel input into the game's key codes,
 * with 0 where nothing maps, and a test for the fullscreen keys.
 */
#include "platform/backend/KeyMap.h"

#include "platform/display/Event.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

namespace platform {

int keyFromSdl(int k) {
  // The offset from the first letter turns SDL's lower-case keycodes into upper-case ASCII: SDLK_c
  // is two past SDLK_a and gives 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  switch (k) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_UP:
      return Key::Up;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_MENU:
      return Key::Menu;
    default:
      return 0;
  }
}

bool isFullscreenToggle(int k, int mods) {
  if (k == SDLK_F11) return true;
  // keyFromSdl still turns this Enter into Key::Enter, so a caller has to test for the toggle
  // first. KMOD_ALT holds the bits of both Alt keys, so either one counts.
  return (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mods & KMOD_ALT) != 0;
}

int keyFromControllerButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    default:
      return 0;
  }
}

// Only the sign counts: a turn of 3 gives one WheelUp, as a turn of 1 does.
int keyFromWheel(int y) { return y > 0 ? Key::WheelUp : y < 0 ? Key::WheelDown : 0; }

}  // namespace platform
