#pragma once
// A moving object that shows one skeletal armature. The armature's display node is its child,
// enlarged by QBBasic::SCALE_MULTIPLIER, and the armature is on the shared animation clock
// (platform::WorldClock::shared(), advanced once per engine step) from construction until
// destroy(). Without an armature the object shows nothing of its own and plays nothing:
// elements use that to carry QBArmature bodies as children instead.
#include <memory>
#include <optional>
#include <string>

#include "engine/QBObject.h"

namespace platform {
class Armature;
class DisplayObject;
}  // namespace platform

class QBArmature : public QBObject {
 public:
  std::shared_ptr<platform::Armature> armature;
  std::shared_ptr<platform::DisplayObject> armatureDisplay;

  explicit QBArmature(std::shared_ptr<platform::Armature> armature = nullptr, double x = 0, double y = 0);
  ~QBArmature() override;

  // Takes the armature off the clock and disposes it, then the QBObject destroy.
  void destroy() override;

  // Goes to and plays the named animation. A negative fade-in time (seconds) or duration
  // (seconds per play), and no play count (0: for ever), keep the animation's own settings.
  // Nothing without an armature or for an unknown name.
  virtual void playAnimation(const std::string& name, double fadeInTime = -1, double duration = -1,
                             std::optional<int> loop = std::nullopt);
  // The animation playing (empty before any, or without an armature).
  std::string currentAnimationID() const;
  // Whether it has played its last time; never for one that loops for ever.
  bool animationCompleted() const;
  bool isPlaying(const std::string& name) const { return currentAnimationID() == name; }

  // Flips only the armature's display: FACING_LEFT makes its horizontal scale negative,
  // FACING_RIGHT positive. The object, its bounds and other children keep their orientation.
  void setFacing(unsigned f) override;
};
