/*
 * Keeps one process-wide renderer pointer, null until setCurrent is called, without owning it.
 */
#include "platform/display/Graphics.h"

namespace platform {

namespace {
Graphics* currentGraphics = nullptr;
}

Graphics* Graphics::current() { return currentGraphics; }
void Graphics::setCurrent(Graphics* g) { currentGraphics = g; }

}  // namespace platform
