#pragma once
// The engine's moving object: velocity, acceleration, drag and speed limits for position
// and rotation, integrated once per step in postUpdate; collision bounds that follow its
// position, rotation and scale; overlap tests; flicker; and path following (steered in
// preUpdate). Speeds are units (degrees) per second, accelerations and drags per second
// squared; a limit of exactly 10000 means none.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/QBBasic.h"
#include "engine/QBPath.h"
#include "engine/QBPoint.h"

class QBBound;

class QBObject : public QBBasic {
 public:
  static constexpr unsigned FACING_LEFT = 0;
  static constexpr unsigned FACING_RIGHT = 1;

  // Path modes; the two axis flags combine with a mode.
  static constexpr unsigned PATH_FORWARD = 0;
  static constexpr unsigned PATH_BACKWARD = 0x1;
  static constexpr unsigned PATH_LOOP_FORWARD = 0x10;
  static constexpr unsigned PATH_LOOP_BACKWARD = 0x100;
  static constexpr unsigned PATH_YOYO = 0x1000;
  static constexpr unsigned PATH_HORIZONTAL_ONLY = 0x10000;
  static constexpr unsigned PATH_VERTICAL_ONLY = 0x100000;

  // Owned; destroyed with the object.
  std::vector<std::shared_ptr<QBBound>> bounds;
  // Called by the default onOverlap.
  std::function<void(const std::shared_ptr<QBObject>&)> overlapCallback;

  QBPoint velocity;
  QBPoint acceleration;
  // Deceleration, applied only on an axis without acceleration.
  QBPoint drag;
  QBPoint maxVelocity{10000, 10000};
  double angularAcceleration = 0;
  double angularDrag = 0;
  double maxAngular = 10000;
  // Hit points for hurt(); never set means never killed by it.
  double health = std::numeric_limits<double>::quiet_NaN();
  // Whether postUpdate integrates motion.
  bool moves = true;

  // The path being followed (owned: destroyed with the object).
  std::shared_ptr<QBPath> path;
  // Units per second along the path; 0 means not following.
  double pathSpeed = 0;
  // Direction of the current leg, degrees.
  double pathAngle = 0;

  explicit QBObject(double x = 0, double y = 0);
  ~QBObject() override;

  QBObject* asObject() override { return this; }
  const QBObject* asObject() const override { return this; }

  // Destroys the bounds and the path.
  void destroy() override;
  // Flicker, then path steering.
  void preUpdate() override;
  // Motion integration when `moves`.
  void postUpdate() override;
  // One integration step of QBGlobals::elapsed seconds: each velocity changes in two halves
  // around the move, so the object advances with the mean of the old and the new velocity.
  virtual void updateMotion();

  // Appends the bound and gives it the object's position and scale (its rotation follows
  // from the object's next rotation change); returns it.
  virtual std::shared_ptr<QBBound> addBound(std::shared_ptr<QBBound> bound);
  // The collision reaction; calls overlapCallback when set.
  virtual void onOverlap(const std::shared_ptr<QBObject>& other);

  // Starts following a path with nodes (an empty one is ignored).
  virtual void followPath(std::shared_ptr<QBPath> path, double speed = 100, unsigned mode = PATH_FORWARD,
                          bool autoRotate = false);
  // Stops steering; the velocity is left as it is.
  virtual void stopFollowingPath(bool destroyPath = false);
  // Moves on to the next node (snapping onto the reached one); returns the new node.
  virtual std::shared_ptr<QBPoint> advancePath(bool snap = true);
  // Steers along the path.
  virtual void updatePathMotion();
  int pathNodeIndex() const { return _pathNodeIndex; }

  // Whether any of this object's bounds overlaps a bound of `other` (an object, or a group
  // searched slot by slot and recursively). False without bounds.
  virtual bool overlaps(const QBBasic& other) const;

  // Blinks every step for `duration` seconds and ends visible.
  virtual void flicker(double duration = 1);
  virtual bool flickering() const { return _flickerTimer != 0; }

  // Revives, moves to (x, y) and stops.
  virtual void reset(double x, double y);
  void revive() override;
  void kill() override;
  // Kills at health <= 0.
  virtual void hurt(double damage);
  // The first bound of that name, or null.
  virtual std::shared_ptr<QBBound> getBoundByName(const std::string& name) const;

  // Each ignored when the value is the current one; else the bounds follow.
  void setX(double v) override;
  void setY(double v) override;
  void setRotation(double degrees) override;
  void setScaleX(double v) override;
  void setScaleY(double v) override;
  // Every bound's scale = the mean of |scaleX| and |scaleY|.
  virtual void updateBoundsScale();

  unsigned facing() const { return _facing; }
  virtual void setFacing(unsigned f);
  double angularVelocity() const { return _angularVelocity; }
  virtual void setAngularVelocity(double v);

 protected:
  unsigned _facing = 999;  // 999: not yet set
  double _angularVelocity = 0;
  double _flickerTimer = 0;  // seconds
  QBPoint _point;
  int _pathNodeIndex = 0;
  unsigned _pathMode = 0;
  int _pathInc = 0;
  bool _pathRotate = false;
};
