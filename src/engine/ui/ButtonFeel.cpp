#include "engine/ui/ButtonFeel.h"

#include "platform/display/Event.h"

ButtonFeel::ButtonFeel(platform::DisplayObject& target, platform::DisplayObject& button,
                       platform::DisplayObject* grown, std::weak_ptr<platform::DisplayObject> face,
                       std::function<bool()> active)
    : _target(&target), _button(&button), _grown(grown), _face(std::move(face)), _active(std::move(active)) {
  using platform::EventType;
  // The feel is owned by the button, and the target is the button or a child of it: the
  // listeners are removed before `this` goes (destructor, detach).
  _listeners[0] = target.addEventListener(EventType::MouseOver, [this](platform::Event&) { over(); });
  _listeners[1] = target.addEventListener(EventType::MouseOut, [this](platform::Event&) { out(); });
  _listeners[2] = target.addEventListener(EventType::MouseDown, [this](platform::Event&) { down(); });
  _listeners[3] = target.addEventListener(EventType::MouseUp, [this](platform::Event&) { up(); });
}

ButtonFeel::~ButtonFeel() { detach(); }

void ButtonFeel::detach() {
  if (_target)
    for (auto& id : _listeners)
      if (id) _target->removeEventListener(id);
  for (auto& id : _listeners) id = 0;
  _target = nullptr;
}

void ButtonFeel::over() {
  if (_hovered || (_active && !_active())) return;
  _hovered = true;
  if (!_grown) return;
  platform::DisplayObject& g = *_grown;
  _x = g.x();
  _y = g.y();
  _sx = g.scaleX();
  _sy = g.scaleY();
  // The centre of the picture, in the grown node's parent's space, stays where it is.
  auto face = _face.lock();
  const platform::DisplayObject* parent = g.parent();
  const platform::Rect r = !parent ? platform::Rect{} : face ? face->getBounds(parent) : g.getBounds(parent);
  const double cx = r.isEmpty() ? _x : r.x + r.width / 2;
  const double cy = r.isEmpty() ? _y : r.y + r.height / 2;
  g.setScaleX(_sx * HOVER_SCALE);
  g.setScaleY(_sy * HOVER_SCALE);
  g.setX(cx + (_x - cx) * HOVER_SCALE);
  g.setY(cy + (_y - cy) * HOVER_SCALE);
  _grownX = g.x();
  _grownY = g.y();
  _grownSx = g.scaleX();
  _grownSy = g.scaleY();
}

void ButtonFeel::out() {
  up();
  if (!_hovered) return;
  _hovered = false;
  if (!_grown) return;
  platform::DisplayObject& g = *_grown;
  // Only what the hover did is undone: a pulse or a zoom since then keeps its own.
  if (g.x() != _grownX || g.y() != _grownY || g.scaleX() != _grownSx || g.scaleY() != _grownSy) return;
  g.setScaleX(_sx);
  g.setScaleY(_sy);
  g.setX(_x);
  g.setY(_y);
}

void ButtonFeel::down() {
  if (_pressed || (_active && !_active())) return;
  _pressed = true;
  _tintColor = _button->tintColor();
  _tintAmount = _button->tintAmount();
  // Darker by PRESSED_TINT, over any tint of its own.
  if (_tintAmount <= 0)
    _button->setTint(0x000000, PRESSED_TINT);
}

void ButtonFeel::up() {
  if (!_pressed) return;
  _pressed = false;
  if (_button->tintAmount() == PRESSED_TINT && _button->tintColor() == 0 && _tintAmount <= 0)
    _button->setTint(_tintColor, _tintAmount);
}
