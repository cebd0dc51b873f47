/*
 * Tests a circle against points and other circles by centre distance, and draws it for debugging.
 * The pair is resolved by asking the other bound for its shape; one that is neither never
 * overlaps.
 */
#include "engine/collisions/QBBCircle.h"

#include "engine/QBGlobals.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBPoint.h"
#include "platform/display/Shape.h"

QBBCircle::QBBCircle(double offsetX, double offsetY, double radius, std::string boundName)
    : QBBound(offsetX, offsetY, std::move(boundName), DeferDebug{}) {
  // The radius must be set before finishConstruction, which may draw the circle with it.
  _radius = radius;
  finishConstruction();
}

bool QBBCircle::overlaps(const QBBound& o) const {
  if (_radius == 0 || _scale == 0 || !_enabled || !_alive || !o.enabled() || !o.alive()) {
    return false;
  }
  if (o.asPoint()) return QBUtils::isDistanceBelow(x(), y(), o.x(), o.y(), _radius * _scale);
  if (const QBBCircle* c = o.asCircle()) {
    if (c->radius() == 0 || c->scale() == 0) return false;
    // Radius 10 at scale 2 and radius 5 at scale 1 overlap below a distance of 25.
    return QBUtils::isDistanceBelow(x(), y(), c->x(), c->y(), _radius * _scale + c->radius() * c->scale());
  }
  return false;
}

std::shared_ptr<platform::DisplayObject> QBBCircle::createDebugSprite() {
  if (!sprite) {
    sprite = std::make_shared<platform::DisplayObject>();
    sprite->setMouseEnabled(false);
    sprite->setMouseChildren(false);
    QBGlobals::drawCircle(sprite, _radius, 0x00FF00, 0.75);
  }
  return sprite;
}

void QBBCircle::setRadius(double r) {
  if (r == _radius) return;
  _radius = r;
  if (sprite) {
    if (auto circle = sprite->getChildAt(0)) {
      // Width and height are diameters; the bound's scale sits on the parent node.
      circle->setWidth(2 * r);
      circle->setHeight(2 * r);
    }
  }
}
