#include "ui/PanelDim.h"

#include "platform/display/Shape.h"

std::shared_ptr<platform::Shape> panelDim(double panelX, double panelY) {
  // Wider than the stage on every side: the window may be wider than 5:3 when stretched.
  constexpr double kMargin = 400, kStageW = 800, kStageH = 480, kAlpha = 0.45;
  auto veil = std::make_shared<platform::Shape>();
  veil->beginFill(0x0a0614, kAlpha);
  veil->drawRect(-panelX - kMargin, -panelY - kMargin, kStageW + 2 * kMargin, kStageH + 2 * kMargin);
  veil->endFill();
  veil->setMouseEnabled(false);
  return veil;
}
