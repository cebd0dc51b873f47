#pragma once
// SDL keycodes to the display tree's key codes (platform::Key; letters and digits as upper-case
// ASCII). 0 for keys the game has no code for.
namespace platform {

int keyFromSdl(int sdlKeycode);

// Whether a key press toggles fullscreen (F11, or Enter with Alt held); such a press reaches
// the game as nothing else. `sdlModifiers` is SDL's modifier state.
bool isFullscreenToggle(int sdlKeycode, int sdlModifiers);

// A game controller's button (SDL_GameControllerButton) as the key it stands for: A chooses
// (Enter), B goes back (Escape), Start pauses (Key::Start), the d-pad moves (the arrows). 0
// for the others.
int keyFromControllerButton(int sdlButton);

// A turn of the mouse wheel (SDL's y: positive away from the player) as Key::WheelUp or
// Key::WheelDown; 0 for none.
int keyFromWheel(int sdlWheelY);

}  // namespace platform
