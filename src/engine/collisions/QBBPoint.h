#pragma once
// A point bound. Two points overlap when their positions round (half up) to the same
// integer coordinates.
#include "engine/collisions/QBBound.h"

class QBBPoint : public QBBound {
 public:
  QBBPoint(double offsetX, double offsetY, std::string name = "");

  bool overlaps(const QBBound& other) const override;
  // A blue circle of radius 2, at alpha 0.75; takes no pointer input.
  std::shared_ptr<platform::DisplayObject> createDebugSprite() override;

  const QBBPoint* asPoint() const override { return this; }
};
