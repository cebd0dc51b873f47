#pragma once
// The dark veil behind a panel (level-complete window, pause menu): it covers the whole stage
// round the panel and dims the bright game behind it, so the panel stands apart from it.
#include <memory>

namespace platform {
class Shape;
}

// A veil for a panel whose top-left corner sits at (panelX, panelY) on the stage; the panel
// adds it as its first child. It takes no pointer events.
std::shared_ptr<platform::Shape> panelDim(double panelX, double panelY);
