#pragma once
// Every thing a level places in the play field: an armature object with a type tag that tells
// the heroine how to react when she touches it. An element may be built without an armature
// and carry armature bodies as children instead.
//
// Animations and delayed calls that an element schedules for itself ride on its lifetime
// token (lifetime()): they drop out quietly once the element is destroyed or freed, so a
// level torn down with running tweens calls into nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/armature/QBArmature.h"

namespace platform {
class Armature;
}

class BaseElement : public QBArmature {
 public:
  static constexpr unsigned TYPE_NOT_SET = 0;
  // Touching it hurts the heroine (with the exceptions of killsHeroOnTouch).
  static constexpr unsigned TYPE_ENEMY = 1;
  static constexpr unsigned TYPE_COLLECTIBLE = 2;
  static constexpr unsigned TYPE_PLAYER = 3;
  // Scenery that takes part in collisions (planets) or none (dust).
  static constexpr unsigned TYPE_NEUTRAL = 4;

  // Set by the subclass constructor.
  unsigned type = TYPE_NOT_SET;

  explicit BaseElement(std::shared_ptr<platform::Armature> armature = nullptr, double x = 0, double y = 0);

  void update() override;
  // Cancels what the element scheduled for itself, then the armature's destroy.
  void destroy() override;

  // The heroine's view of an enemy she touches, asked during her own reaction (which runs
  // before the element's). Whether the touch kills her now: true for a plain enemy; a
  // creature that is harmless for a while (a wasp still searching, a ghost not yet
  // collidable, a smoke trigger) answers false.
  virtual bool killsHeroOnTouch() const { return true; }
  // Whether the touch makes the play state cover the screen with clouds instead (a visible
  // smoke trigger).
  virtual bool cloudsScreenOnTouch() const { return false; }

  // A new armature of the shared game figures (ResourceData::commonGameResources); null when
  // the figures have no armature of that name (the element then shows nothing of it).
  static std::shared_ptr<platform::Armature> buildCommonArmature(const std::string& name);
  // Tints a figure's rim slots (those named "...Rim", drawn white) with the light of the
  // chapter being played (Defines::CURRENTWORLD), so that a creature's edge reads on its ground.
  static void lightRims(platform::Armature& armature);
  // The rim colour of chapter `world` (0 to 4; others take the first chapter's), 0xRRGGBB.
  static uint32_t rimLight(int world);

  // Expires when the element is destroyed or freed; the owner of its tweens and calls.
  std::weak_ptr<void> lifetime() const { return _lifetimeRef; }

 protected:
  // Runs `fn` `delay` seconds of the tween clock from now, unless the element is gone by then.
  void schedule(double delay, std::function<void()> fn);

 private:
  std::shared_ptr<char> _lifetime;
  // Kept apart from the token so that it stays a given (expired) owner once the token is gone.
  std::weak_ptr<void> _lifetimeRef;
};
