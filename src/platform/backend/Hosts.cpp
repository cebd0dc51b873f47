/*
 * Both hosts filter addresses through isWebAddress; the window's clock counts from its own
 * construction.
 */
#include "platform/backend/Hosts.h"

#include <SDL.h>

namespace platform {

WindowHost::WindowHost() : _start(SDL_GetTicks64()) {}

uint64_t WindowHost::timerMs() const { return SDL_GetTicks64() - _start; }

bool WindowHost::openURL(const std::string& url) {
  // The check comes first, so SDL never gets an address that isWebAddress refuses.
  return isWebAddress(url) && SDL_OpenURL(url.c_str()) == 0;
}

void WindowHost::showPointer(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool HeadlessHost::openURL(const std::string& url) {
  if (!isWebAddress(url)) return false;
  _opened.push_back(url);
  return true;
}

}  // namespace platform
