/*
 * Tests a point against other points on the integer grid and against circles by distance,
 * mirroring the circle's own test so that either side may ask.
 */
#include "engine/collisions/QBBPoint.h"

#include "engine/QBGlobals.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/display/Shape.h"

#include <cmath>

QBBPoint::QBBPoint(double offsetX, double offsetY, std::string boundName)
    : QBBound(offsetX, offsetY, std::move(boundName), DeferDebug{}) {
  finishConstruction();
}

bool QBBPoint::overlaps(const QBBound& o) const {
  if (!_enabled || !_alive || !o.enabled() || !o.alive()) return false;
  if (o.asPoint()) {
    // Halves go up for negatives too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
    // -3. Thus 1.5 and 2.4 coincide, while 2.4 and 2.6 do not.
    auto roundHalfUp = [](double v) { return std::floor(v + 0.5); };
    return roundHalfUp(x()) == roundHalfUp(o.x()) && roundHalfUp(y()) == roundHalfUp(o.y());
  }
  if (const QBBCircle* c = o.asCircle()) {
    if (c->radius() == 0 || c->scale() == 0) return false;
    return QBUtils::isDistanceBelow(x(), y(), c->x(), c->y(), c->radius() * c->scale());
  }
  return false;
}

std::shared_ptr<platform::DisplayObject> QBBPoint::createDebugSprite() {
  if (!sprite) {
    sprite = std::make_shared<platform::DisplayObject>();
    sprite->setMouseEnabled(false);
    sprite->setMouseChildren(false);
    QBGlobals::drawCircle(sprite, 2, 0x0000FF, 0.75);
  }
  return sprite;
}
