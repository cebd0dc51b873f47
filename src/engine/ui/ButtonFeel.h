#pragma once
// How a button answers the pointer before it acts: while the pointer is over it a picture
// grows a little about its centre, and while it is held down the button is drawn darker.
// Attached to the node that receives the pointer events (`target`, the button itself or its
// click area); `button`, which owns the feel, is what darkens, and `grown` what grows (the
// button, or only its figure where the button's own scale is its pulse's; null: nothing
// grows). Both are undone when the pointer leaves or lets go, unless something else (a
// pulse, a zoom, a fade of the screen) changed them since: that change then stands.
//
// The touch game knows no hover; a tap still shows the press for as long as the finger is down.
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"

class ButtonFeel {
 public:
  // Growth while hovered, and the share of brightness kept while pressed.
  static constexpr double HOVER_SCALE = 1.06;
  static constexpr double PRESSED_TINT = 0.22;

  // `face` is the picture whose centre stays in place as `grown` grows (null: the bounds of
  // `grown`); `active` says whether the button answers at all now (null: always).
  ButtonFeel(platform::DisplayObject& target, platform::DisplayObject& button, platform::DisplayObject* grown,
             std::weak_ptr<platform::DisplayObject> face = {}, std::function<bool()> active = {});
  ~ButtonFeel();
  ButtonFeel(const ButtonFeel&) = delete;
  ButtonFeel& operator=(const ButtonFeel&) = delete;

  bool hovered() const { return _hovered; }
  bool pressed() const { return _pressed; }
  // Drops the listeners; the owner calls it before it lets go of the target.
  void detach();

 private:
  void over();
  void out();
  void down();
  void up();

  platform::DisplayObject* _target;
  platform::DisplayObject* _button;
  platform::DisplayObject* _grown;
  std::weak_ptr<platform::DisplayObject> _face;
  std::function<bool()> _active;
  platform::DisplayObject::ListenerId _listeners[4] = {0, 0, 0, 0};
  bool _hovered = false;
  bool _pressed = false;
  // The grown node's place and scale before the hover, and what the hover made of them.
  double _x = 0, _y = 0, _sx = 1, _sy = 1;
  double _grownX = 0, _grownY = 0, _grownSx = 1, _grownSy = 1;
  // The tint before the press, and the tint the press set.
  uint32_t _tintColor = 0;
  double _tintAmount = 0;
};
