/*
 * Ties a skeletal armature to the life of an engine object: construction attaches its display and
 * starts its clock, destroy() undoes this and clears both pointers. The other methods test those
 * pointers, so they stay harmless without an armature.
 */
#include "engine/armature/QBArmature.h"

#include "platform/display/DisplayObject.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/WorldClock.h"

QBArmature::QBArmature(std::shared_ptr<platform::Armature> a, double x, double y)
    : QBObject(x, y), armature(std::move(a)) {
  if (!armature) return;
  armatureDisplay = armature->display();
  if (armatureDisplay) {
    // Multiplied rather than assigned, so a scale or mirroring the display already has is kept.
    armatureDisplay->setScaleX(armatureDisplay->scaleX() * SCALE_MULTIPLIER);
    armatureDisplay->setScaleY(armatureDisplay->scaleY() * SCALE_MULTIPLIER);
    addChild(armatureDisplay);
  }
  platform::WorldClock::shared().add(*armature);
  setFacing(FACING_RIGHT);
}

QBArmature::~QBArmature() = default;

void QBArmature::destroy() {
  if (armature) {
    // Leaves the clock that holds it now, before disposal, so that clock does not advance a
    // disposed armature.
    if (platform::WorldClock* clock = armature->clock()) clock->remove(*armature);
    armature->dispose();
    armature = nullptr;
    armatureDisplay = nullptr;
  }
  QBObject::destroy();
}

void QBArmature::playAnimation(const std::string& name, double fadeInTime, double duration,
                               std::optional<int> loop) {
  if (!armature) return;
  armature->animation().gotoAndPlay(name, fadeInTime, duration, loop);
}

std::string QBArmature::currentAnimationID() const {
  return armature ? armature->animation().currentAnimationName() : std::string();
}

bool QBArmature::animationCompleted() const { return armature && armature->animation().isComplete(); }

void QBArmature::setFacing(unsigned f) {
  if (f == _facing) return;
  QBObject::setFacing(f);
  if (!armatureDisplay) return;
  const double sx = armatureDisplay->scaleX();
  // Only a sign that disagrees with the facing is flipped, which preserves the size.
  if ((f == FACING_LEFT && sx > 0) || (f == FACING_RIGHT && sx < 0)) armatureDisplay->setScaleX(-sx);
}
