#pragma once
// A circular bound: `radius` in world units, times the owner's scale when tested.
#include "engine/collisions/QBBound.h"

class QBBCircle : public QBBound {
 public:
  QBBCircle(double offsetX, double offsetY, double radius, std::string name = "");

  // Against a point: its distance from the centre is below radius x scale. Against a
  // circle: the centres are closer than the sum of the scaled radii. A zero radius or scale
  // on either side never overlaps.
  bool overlaps(const QBBound& other) const override;
  // A green circle of the radius, at alpha 0.75; takes no pointer input.
  std::shared_ptr<platform::DisplayObject> createDebugSprite() override;

  double radius() const { return _radius; }
  virtual void setRadius(double r);

  const QBBCircle* asCircle() const override { return this; }

 protected:
  double _radius = 0;
};
