/*
 * Sets one picture under an engine object, moving the picture rather than the object so that the
 * object's origin falls on the chosen anchor.
 */
#include "engine/QBSpriteBitmap.h"

#include "platform/display/Bitmap.h"

QBSpriteBitmap::QBSpriteBitmap(std::shared_ptr<platform::Bitmap> picture, bool centred, bool bottomAnchored)
    : content(std::move(picture)) {
  if (!content) return;
  content->setSmoothing(true);
  addChild(content);
  const double w = content->width();
  const double h = content->height();
  // A 100 x 60 picture goes to (-50, -30).
  if (centred) {
    content->setPosition(-w / 2, -h / 2);
  } else if (bottomAnchored) {
    content->setPosition(content->x() - w / 2, content->y() - h);
  }
}

void QBSpriteBitmap::setCustomControlPoint(const QBPoint& p) {
  if (content) content->setPosition(p.x, p.y);
}

QBPoint QBSpriteBitmap::controlPoint() const {
  return content ? QBPoint(content->x(), content->y()) : QBPoint();
}
