#pragma once
// SDL keycodes to the display tree's key codes (platform::Key; letters and digits as upper-case
// ASCII). 0 for keys the game has no code for.
namespace platform {

int keyFromSdl(int sdlKeycode);

}  // namespace platform
