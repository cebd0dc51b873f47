#pragma once
// A named collision shape attached to a moving object at an offset from its origin. The
// owner pushes its position, rotation (degrees, clockwise) and mean absolute scale into the
// bound; the offset turns with the rotation but is not scaled. Shapes: QBBCircle, QBBPoint.
// All overlap tests are strict: touching shapes do not overlap. A disabled or dead bound
// overlaps nothing.
#include <memory>
#include <string>

namespace platform {
class DisplayObject;
}

class QBBCircle;
class QBBPoint;

class QBBound {
 public:
  static constexpr double ENABLED_ALPHA = 0.5;
  static constexpr double DISABLED_ALPHA = 0.1;

  std::string name;
  // The debug drawing, present only when QBGlobals::DEBUGGER_ENABLED was set at construction.
  std::shared_ptr<platform::DisplayObject> sprite;
  // True while the debug drawing is to be shown; hideBounds clears it.
  bool hidden = true;

  // A bare bound is abstract in use: its overlaps and createDebugSprite throw, and so does
  // this constructor while the debug switch is on.
  QBBound(double offsetX, double offsetY, std::string name = "");
  virtual ~QBBound();
  QBBound(const QBBound&) = delete;
  QBBound& operator=(const QBBound&) = delete;

  virtual bool overlaps(const QBBound& other) const;
  // The debug node, created on the first call.
  virtual std::shared_ptr<platform::DisplayObject> createDebugSprite();
  // Removes the debug node from the debug layer and drops it.
  virtual void destroy();

  // The owner's position plus the rotated (unscaled) offset.
  virtual double x() const { return _x + _rotatedOffsetX; }
  virtual double y() const { return _y + _rotatedOffsetY; }
  // Write the owner's position.
  virtual void setX(double ownerX);
  virtual void setY(double ownerY);
  virtual double offsetX() const { return _offsetX; }
  virtual double offsetY() const { return _offsetY; }
  virtual void setOffsetX(double v);
  virtual void setOffsetY(double v);
  virtual double rotation() const { return _rotation; }
  virtual void setRotation(double degrees);
  virtual bool enabled() const { return _enabled; }
  virtual void setEnabled(bool v);
  virtual bool alive() const { return _alive; }
  virtual void setAlive(bool v);
  virtual double scale() const { return _scale; }
  virtual void setScale(double v);
  // The rotated offset times the scale.
  virtual double rotatedOffsetX() const { return _rotatedOffsetX * _scale; }
  virtual double rotatedOffsetY() const { return _rotatedOffsetY * _scale; }
  virtual void updateOffsetRotation();
  virtual void updateDebugSprite();
  virtual void hideBounds();
  virtual void showBounds();

  // Cheap shape tests for the overlap dispatch.
  virtual const QBBCircle* asCircle() const { return nullptr; }
  virtual const QBBPoint* asPoint() const { return nullptr; }

 protected:
  // For the shapes: the construction without the debug drawing, which the shape's own
  // constructor adds at its end through finishConstruction() once its fields are set.
  struct DeferDebug {};
  QBBound(double offsetX, double offsetY, std::string name, DeferDebug);
  void finishConstruction();

  double _x = 0;
  double _y = 0;
  double _offsetX = 99999;
  double _offsetY = 99999;
  double _rotatedOffsetX = 0;
  double _rotatedOffsetY = 0;
  double _rotation = 0;  // degrees
  double _scale = 1;
  bool _enabled = false;
  bool _alive = false;
};
