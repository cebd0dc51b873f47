/*
 * Moves an object in two phases per step: preUpdate can aim the velocity at the current path node,
 * and postUpdate turns velocity into position, so path following moves nothing while `moves` is
 * false. Integration, path snapping and reset all go through the setters, which also write the
 * bounds and so keep the collision shapes in place. followPath sets the index, direction and mode
 * that the other path methods share. A pathSpeed of zero turns steering off, whether set by
 * stopFollowingPath or by reaching the end of a one-way path.
 */
#include "engine/QBObject.h"

#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBound.h"

#include <cmath>

// Virtual calls made during construction resolve to this class's setters, so a derived override of
// setX or setY does not run here.
QBObject::QBObject(double px, double py) {
  setX(px);
  setY(py);
}

QBObject::~QBObject() = default;

void QBObject::destroy() {
  for (const auto& b : bounds) {
    if (b) b->destroy();
  }
  bounds.clear();
  // Empties the path for every other holder of the same QBPath too, because destroy() nulls the
  // node list inside the shared object.
  if (path) path->destroy();
  path = nullptr;
  overlapCallback = nullptr;
  QBBasic::destroy();
}

void QBObject::preUpdate() {
  if (_flickerTimer > 0) {
    _flickerTimer -= QBGlobals::elapsed;
    setVisible(!visible());
    if (_flickerTimer <= 0) {
      setVisible(true);
      // Must be exactly zero, since flickering() tests for non-zero and a negative remainder would
      // still count as flickering.
      _flickerTimer = 0;
    }
  }
  // An index outside the list or an empty node slot skips steering for this step and leaves the
  // velocity as it was.
  if (path && pathSpeed != 0 && path->nodes && _pathNodeIndex >= 0 &&
      static_cast<size_t>(_pathNodeIndex) < path->nodes->size() &&
      (*path->nodes)[static_cast<size_t>(_pathNodeIndex)]) {
    updatePathMotion();
  }
}

void QBObject::postUpdate() {
  if (moves) updateMotion();
}

void QBObject::updateMotion() {
  const double e = QBGlobals::elapsed;
  if (_angularVelocity != 0 || angularAcceleration != 0 || angularDrag != 0) {
    // Half of this step's velocity change. Going from 0 to 10 over 0.1 seconds gives h = 5, a move
    // of 5 * 0.1 = 0.5, and a final velocity of 10.
    double h = (QBUtils::computeVelocity(_angularVelocity, angularAcceleration, angularDrag, maxAngular) -
                _angularVelocity) /
               2;
    setAngularVelocity(_angularVelocity + h);
    setRotation(rotation() + _angularVelocity * e);
    setAngularVelocity(_angularVelocity + h);
  }
  if (velocity.x != 0 || acceleration.x != 0 || drag.x != 0) {
    double h = (QBUtils::computeVelocity(velocity.x, acceleration.x, drag.x, maxVelocity.x) - velocity.x) / 2;
    velocity.x += h;
    double d = velocity.x * e;
    velocity.x += h;
    setX(x() + d);
  }
  if (velocity.y != 0 || acceleration.y != 0 || drag.y != 0) {
    double h = (QBUtils::computeVelocity(velocity.y, acceleration.y, drag.y, maxVelocity.y) - velocity.y) / 2;
    velocity.y += h;
    double d = velocity.y * e;
    velocity.y += h;
    setY(y() + d);
  }
}

std::shared_ptr<QBBound> QBObject::addBound(std::shared_ptr<QBBound> bound) {
  if (!bound) return bound;
  bounds.push_back(bound);
  // Written straight to the bound, because the object's own setX and setY return early for an
  // unchanged value and would never reach it.
  bound->setX(x());
  bound->setY(y());
  updateBoundsScale();
  return bound;
}

void QBObject::onOverlap(const std::shared_ptr<QBObject>& other) {
  if (overlapCallback) overlapCallback(other);
}

void QBObject::followPath(std::shared_ptr<QBPath> p, double speed, unsigned mode, bool autoRotate) {
  if (!p || !p->nodes || p->nodes->empty()) return;
  path = std::move(p);
  // The sign is dropped because updatePathMotion also uses the speed as a reach distance, which no
  // node could be within if it were negative. Direction comes from the mode alone.
  pathSpeed = std::abs(speed);
  _pathMode = mode;
  _pathRotate = autoRotate;
  if (mode & (PATH_BACKWARD | PATH_LOOP_BACKWARD)) {
    _pathNodeIndex = static_cast<int>(path->nodes->size()) - 1;
    _pathInc = -1;
  } else {
    _pathNodeIndex = 0;
    _pathInc = 1;
  }
}

// Without destroyPath the path, index and direction stay, so giving pathSpeed a value again
// resumes toward the same node.
void QBObject::stopFollowingPath(bool destroyPath) {
  pathSpeed = 0;
  if (destroyPath && path) {
    path->destroy();
    path = nullptr;
  }
}

std::shared_ptr<QBPoint> QBObject::advancePath(bool snap) {
  if (!path || !path->nodes) return nullptr;
  const QBPath::NodeList& nodes = *path->nodes;
  const int count = static_cast<int>(nodes.size());
  auto nodeAt = [&](int i) {
    return i >= 0 && i < count ? nodes[static_cast<size_t>(i)] : std::shared_ptr<QBPoint>();
  };
  // Snapping uses the index before it advances, so the object lands on the node just reached. An
  // axis-only mode leaves the other coordinate alone.
  if (snap) {
    if (std::shared_ptr<QBPoint> n = nodeAt(_pathNodeIndex)) {
      if (!(_pathMode & PATH_VERTICAL_ONLY)) setX(n->x);
      if (!(_pathMode & PATH_HORIZONTAL_ONLY)) setY(n->y);
    }
  }
  _pathNodeIndex += _pathInc;
  // The first matching flag wins. PATH_FORWARD is 0 and cannot be tested as a bit, so it is
  // handled by the final branch.
  if (_pathMode & PATH_BACKWARD) {
    if (_pathNodeIndex < 0) {
      _pathNodeIndex = 0;
      pathSpeed = 0;
    }
  } else if (_pathMode & PATH_LOOP_FORWARD) {
    if (_pathNodeIndex >= count) _pathNodeIndex = 0;
  } else if (_pathMode & PATH_LOOP_BACKWARD) {
    if (_pathNodeIndex < 0) _pathNodeIndex = count > 0 ? count - 1 : 0;
  } else if (_pathMode & PATH_YOYO) {
    if (_pathInc > 0 && _pathNodeIndex >= count) {
      // Turns back to the node before the end, so the end node is not targeted twice: with 3
      // nodes, index 3 becomes 1 with step -1. The clamps keep a single-node path at index 0.
      _pathNodeIndex = std::max(count - 2, 0);
      _pathInc = -_pathInc;
    } else if (_pathInc < 0 && _pathNodeIndex < 0) {
      _pathNodeIndex = std::max(std::min(1, count - 1), 0);
      _pathInc = -_pathInc;
    }
  } else if (_pathNodeIndex >= count) {
    _pathNodeIndex = std::max(count - 1, 0);
    pathSpeed = 0;
  }
  return nodeAt(_pathNodeIndex);
}

void QBObject::updatePathMotion() {
  if (!path || !path->nodes) return;
  const size_t index = static_cast<size_t>(_pathNodeIndex);
  if (_pathNodeIndex < 0 || index >= path->nodes->size()) return;
  std::shared_ptr<QBPoint> node = (*path->nodes)[index];
  if (!node) return;
  const double e = QBGlobals::elapsed;
  const bool horizontal = _pathMode & PATH_HORIZONTAL_ONLY;
  const bool vertical = _pathMode & PATH_VERTICAL_ONLY;

  _point.make(x(), y());
  const double dx = node->x - _point.x;
  const double dy = node->y - _point.y;
  // The distance covered in one step. At speed 100 and 0.02 seconds it is 2, so a node 1.5 away
  // counts as reached, which avoids overshooting it and turning back.
  const double reach = pathSpeed * e;
  bool reached;
  if (horizontal)
    reached = std::abs(dx) < reach;
  else if (vertical)
    reached = std::abs(dy) < reach;
  else
    reached = std::sqrt(dx * dx + dy * dy) < reach;
  if (reached) node = advancePath();

  // advancePath may just have ended the path by zeroing pathSpeed, or returned null for an empty
  // slot.
  if (pathSpeed == 0 || !node) return;
  // Read again because snapping may have moved the object since the distances were taken.
  _point.make(x(), y());
  // In horizontal-only mode velocity.y is left untouched, so other motion can still drive that
  // axis; otherwise it is cleared so that the leg stays straight. The vertical branch mirrors
  // this.
  if (horizontal || _point.y == node->y) {
    velocity.x = _point.x < node->x ? pathSpeed : -pathSpeed;
    pathAngle = velocity.x < 0 ? -90 : 90;
    if (!horizontal) velocity.y = 0;
  } else if (vertical || _point.x == node->x) {
    velocity.y = _point.y < node->y ? pathSpeed : -pathSpeed;
    pathAngle = velocity.y < 0 ? 0 : 180;
    if (!vertical) velocity.x = 0;
  } else {
    pathAngle = QBUtils::getAngle(_point, *node);
    QBPoint r;
    QBUtils::rotatePoint(0, pathSpeed, 0, 0, pathAngle, r);
    velocity.x = -r.x;
    velocity.y = r.y;
  }
  if (_pathRotate) {
    // Spin is cleared so that updateMotion does not turn the object away from pathAngle later in
    // the step.
    setAngularVelocity(0);
    angularAcceleration = 0;
    setRotation(pathAngle);
  }
}

bool QBObject::overlaps(const QBBasic& other) const {
  if (bounds.empty()) return false;
  if (const QBGroup* g = other.asGroup()) {
    // Visits the whole slot array rather than stopping at the group's `length`, skipping empty
    // slots. A nested group recurses through the same call.
    for (const auto& entry : g->members) {
      if (entry && overlaps(*entry)) return true;
    }
    return false;
  }
  const QBObject* o = other.asObject();
  if (!o) return false;
  for (const auto& mine : bounds) {
    for (const auto& theirs : o->bounds) {
      if (mine->overlaps(*theirs)) return true;
    }
  }
  return false;
}

void QBObject::flicker(double duration) { _flickerTimer = duration; }

// Clears only the linear velocity; acceleration, angular velocity and any path being followed
// carry on.
void QBObject::reset(double px, double py) {
  revive();
  setX(px);
  setY(py);
  velocity.make(0, 0);
}

void QBObject::revive() {
  QBBasic::revive();
  for (const auto& b : bounds) b->setAlive(true);
}

void QBObject::kill() {
  QBBasic::kill();
  for (const auto& b : bounds) b->setAlive(false);
}

void QBObject::hurt(double damage) {
  health -= damage;
  // Unset health is NaN, which stays NaN after subtraction and compares false here, so such an
  // object is not killed.
  if (health <= 0) kill();
}

std::shared_ptr<QBBound> QBObject::getBoundByName(const std::string& boundName) const {
  for (const auto& b : bounds) {
    if (b->name == boundName) return b;
  }
  return nullptr;
}

void QBObject::setX(double v) {
  if (v == x()) return;
  QBBasic::setX(v);
  for (const auto& b : bounds) b->setX(v);
}

void QBObject::setY(double v) {
  if (v == y()) return;
  QBBasic::setY(v);
  for (const auto& b : bounds) b->setY(v);
}

void QBObject::setRotation(double degrees) {
  if (degrees == rotation()) return;
  QBBasic::setRotation(degrees);
  for (const auto& b : bounds) b->setRotation(degrees);
}

void QBObject::setScaleX(double v) {
  if (v == scaleX()) return;
  QBBasic::setScaleX(v);
  updateBoundsScale();
}

void QBObject::setScaleY(double v) {
  if (v == scaleY()) return;
  QBBasic::setScaleY(v);
  updateBoundsScale();
}

void QBObject::updateBoundsScale() {
  // Absolute values keep a mirrored object's bounds positive: scales -2 and 1 give 1.5.
  const double s = (std::abs(scaleX()) + std::abs(scaleY())) / 2;
  for (const auto& b : bounds) b->setScale(s);
}

void QBObject::setFacing(unsigned f) {
  if (f != _facing) _facing = f;
}

void QBObject::setAngularVelocity(double v) {
  if (v != _angularVelocity) _angularVelocity = v;
}
