/*
 * Keeps the state shared by all collision shapes and mirrors it into an optional debug node.
 * Setters store the value, recompute the turned offset when offset or rotation changed, then
 * refresh the node if there is one. Overlap tests read the position through x() and y(), so they
 * see the owner's last pushed values.
 */
#include "engine/collisions/QBBound.h"

#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "engine/QBUtils.h"
#include "platform/display/DisplayObject.h"

#include <stdexcept>

QBBound::QBBound(double offsetX, double offsetY, std::string boundName, DeferDebug)
    : name(std::move(boundName)) {
  _rotation = 0;
  _x = 0;
  _y = 0;
  _offsetX = offsetX;
  _offsetY = offsetY;
  updateOffsetRotation();
  _enabled = true;
  _alive = true;
  hidden = true;
}

QBBound::QBBound(double offsetX, double offsetY, std::string boundName)
    : QBBound(offsetX, offsetY, std::move(boundName), DeferDebug{}) {
  finishConstruction();
}

QBBound::~QBBound() {
  if (sprite) sprite->removeFromParent();
}

// Calls the virtual createDebugSprite, which during construction resolves to the class whose
// constructor is running. Each shape therefore calls this from its own constructor body; from the
// base constructor, the throwing version here would run.
void QBBound::finishConstruction() {
  if (!QBGlobals::DEBUGGER_ENABLED) return;
  auto node = createDebugSprite();
  if (QBGame* game = QBGlobals::game()) {
    if (game->debugSprite && node) game->debugSprite->addChild(node);
  }
  if (sprite) updateDebugSprite();
}

bool QBBound::overlaps(const QBBound&) const {
  throw std::logic_error(
      "OVERRIDE THIS CLASS, RESOLVE HERE THE COLLISION AND DON'T INSTANCE QBBOUND DIRECTLY");
}

std::shared_ptr<platform::DisplayObject> QBBound::createDebugSprite() {
  throw std::logic_error("OVERRIDE THIS CLASS, CREATE HERE THE BOUND AND DON'T INSTANCE QBBOUND DIRECTLY");
}

void QBBound::destroy() {
  if (sprite) {
    sprite->removeFromParent();
    sprite = nullptr;
  }
}

void QBBound::setX(double ownerX) {
  _x = ownerX;
  if (sprite) updateDebugSprite();
}

void QBBound::setY(double ownerY) {
  _y = ownerY;
  if (sprite) updateDebugSprite();
}

void QBBound::setOffsetX(double v) {
  if (v == _offsetX) return;
  _offsetX = v;
  updateOffsetRotation();
  if (sprite) updateDebugSprite();
}

void QBBound::setOffsetY(double v) {
  if (v == _offsetY) return;
  _offsetY = v;
  updateOffsetRotation();
  if (sprite) updateDebugSprite();
}

void QBBound::setRotation(double degrees) {
  if (degrees == _rotation) return;
  _rotation = degrees;
  updateOffsetRotation();
  if (sprite) updateDebugSprite();
}

void QBBound::setEnabled(bool v) {
  if (v == _enabled) return;
  _enabled = v;
  if (sprite) updateDebugSprite();
}

void QBBound::setAlive(bool v) {
  if (v == _alive) return;
  _alive = v;
  if (sprite) updateDebugSprite();
}

void QBBound::setScale(double v) {
  if (v == _scale) return;
  _scale = v;
  if (sprite) updateDebugSprite();
}

// Caches the turned offset that x() and y() add, so any new code that writes the offset or the
// rotation must call this before the debug node is refreshed.
void QBBound::updateOffsetRotation() {
  QBPoint p;
  QBUtils::rotatePoint(-_offsetX, _offsetY, 0, 0, _rotation, p);
  _rotatedOffsetX = p.x;
  _rotatedOffsetY = -p.y;
}

void QBBound::updateDebugSprite() {
  if (!sprite) return;
  // Child 0 is the drawn circle; its alpha shows the enabled state and replaces the one it was
  // drawn with.
  if (auto child = sprite->getChildAt(0)) child->setAlpha(_enabled ? ENABLED_ALPHA : DISABLED_ALPHA);
  sprite->setVisible(_alive && hidden);
  sprite->setPosition(x(), y());
  sprite->setScale(_scale);
}

void QBBound::hideBounds() {
  if (sprite && sprite->visible()) {
    // Clearing the flag keeps the next updateDebugSprite, run on every move, from making the node
    // visible again.
    hidden = false;
    sprite->setVisible(false);
  }
}

void QBBound::showBounds() {
  if (sprite && !sprite->visible()) {
    hidden = true;
    sprite->setVisible(true);
  }
}
