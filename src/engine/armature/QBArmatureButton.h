#pragma once
// An armature used as a button: the figure (`body`) under an invisible rectangular click
// area. A click on the area starts a pulse that grows the button's scale by 0.1 over the
// first half of `animationDuration` and shrinks it back over the second; one step after the
// pulse has ended the scale is back to what it was and the action runs. The pulse runs in
// update(), so a button acts only while a group (its state) updates it.
//
// Only the click area takes pointer input; it is centred on (clickAreaOffsetX,
// clickAreaOffsetY) and never rotates: rotation turns the body alone.
#include <functional>
#include <memory>

#include "engine/armature/QBArmature.h"
#include "engine/ui/ButtonFeel.h"
#include "platform/display/Event.h"

namespace platform {
class Shape;
}

class QBArmatureButton : public QBArmature {
 public:
  static constexpr unsigned BUTTON_STATE_WAITING_CLICK = 0;
  static constexpr unsigned BUTTON_STATE_ANIMATION_INCREMENT = 1;
  static constexpr unsigned BUTTON_STATE_ANIMATION_DECREMENT = 2;
  // The pulse is over; the action runs at the next update.
  static constexpr unsigned BUTTON_STATE_ANIMATION_FINISHED = 3;

  // Added to the scale at the height of the pulse, whatever the base scale.
  static constexpr double PULSE_SCALE = 0.1;
  // A disabled button shows its body at this alpha.
  static constexpr double DISABLED_ALPHA = 0.4;

  // The visible figure, a child of the button.
  std::shared_ptr<QBArmature> body;
  // The action; clear it to make the button inert.
  std::function<void()> _onClick;
  // Length of the whole pulse, seconds; 0 runs the action at the first step after the click.
  double animationDuration;
  // The click area (a child above the body) and, with the debug switch on, its visible copy
  // on the root's debug layer.
  std::shared_ptr<platform::DisplayObject> boundSprite;
  std::shared_ptr<platform::Shape> debugSprite;
  bool busy = false;
  // Seconds into the current half of the pulse.
  double timer = 0;
  double halfAnimationDuration = 0;
  // The button's scale when it was clicked.
  double baseScaleX = 1;
  double baseScaleY = 1;
  unsigned state = BUTTON_STATE_WAITING_CLICK;

  QBArmatureButton(std::shared_ptr<platform::Armature> armature, std::function<void()> onClick,
                   double animationDuration, double clickAreaWidth, double clickAreaHeight,
                   double clickAreaOffsetX = 0, double clickAreaOffsetY = 0, double x = 0, double y = 0);
  ~QBArmatureButton() override;

  // (Re)builds and places the click area (and its debug copy).
  void setBound();
  // Starts the pulse; ignored while disabled or busy.
  void clickHandler(platform::Event& e);
  // Hand cursor over the area while enabled and not busy; off when the pointer leaves.
  void onOverHandler(platform::Event& e);
  void onOutHandler(platform::Event& e);

  void update() override;
  // Drops the debug copy, destroys the body, stops listening on the click area, then the
  // QBArmature destroy.
  void destroy() override;

  bool enabled() const { return _enabled; }
  void setEnabled(bool v);

  // The body's rotation. Writing a value other than the body's turns the body to it and
  // keeps the button itself (and so its click area) unrotated.
  double rotation() const;
  void setRotation(double degrees) override;
  // Angular motion turns the body too: the step integrates from the body's rotation, and the
  // button itself stays unrotated whether or not it turned.
  void updateMotion() override;
  // The body's facing.
  unsigned facing() const;
  void setFacing(unsigned f) override;

  // Each ignored when equal; else the base setter, then setBound.
  void setX(double v) override;
  void setY(double v) override;
  void setScaleX(double v) override;
  void setScaleY(double v) override;

  // Its figure grows under the pointer and the button darkens while held, while enabled and
  // not pulsing; null once destroyed.
  const ButtonFeel* feel() const { return _feel.get(); }

  double clickAreaOffsetX() const { return _clickAreaOffsetX; }
  double clickAreaOffsetY() const { return _clickAreaOffsetY; }
  double clickAreaWidth() const { return _clickAreaWidth; }
  double clickAreaHeight() const { return _clickAreaHeight; }
  void setClickAreaOffsetX(double v);
  void setClickAreaOffsetY(double v);
  void setClickAreaWidth(double v);
  void setClickAreaHeight(double v);

 protected:
  double _clickAreaWidth;
  double _clickAreaHeight;
  double _clickAreaOffsetX;
  double _clickAreaOffsetY;
  bool _enabled = true;

 private:
  void setScaleBoth(double sx, double sy);

  std::shared_ptr<platform::Shape> _areaShape;
  double _drawnWidth = 0, _drawnHeight = 0;
  double _debugWidth = 0, _debugHeight = 0;
  ListenerId _clickListener = 0, _overListener = 0, _outListener = 0;
  std::unique_ptr<ButtonFeel> _feel;
};
