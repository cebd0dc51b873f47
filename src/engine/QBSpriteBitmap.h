#pragma once
// One picture in an engine object, anchored at its top-left corner (the default), its centre
// or the middle of its bottom edge. The picture is the object's only child and is drawn
// smoothed when scaled.
#include <memory>

#include "engine/QBBasic.h"
#include "engine/QBPoint.h"

namespace platform {
class Bitmap;
}

class QBSpriteBitmap : public QBBasic {
 public:
  std::shared_ptr<platform::Bitmap> content;

  // `centred`: the object's origin is the picture's centre; else `bottomAnchored`: the middle
  // of its bottom edge; else its top-left corner. A null picture shows nothing.
  explicit QBSpriteBitmap(std::shared_ptr<platform::Bitmap> picture, bool centred = false,
                          bool bottomAnchored = false);

  // Moves the picture so that its top-left corner is at `p`, in the object's space.
  void setCustomControlPoint(const QBPoint& p);
  // The picture's top-left corner in the object's space.
  QBPoint controlPoint() const;
};
