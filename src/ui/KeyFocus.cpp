#include "ui/KeyFocus.h"

#include "app/Defines.h"
#include "engine/armature/QBArmatureButton.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Shape.h"

#include <algorithm>

namespace {

// Shown unless it or one of its parents is hidden (a screen sets its focus up before it is on
// the stage).
bool shownNode(const platform::DisplayObject& node) {
  for (const platform::DisplayObject* n = &node; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

// What the ring outlines: the picture the player sees. An armature button's click area is
// larger than its figure and off its centre, so the ring goes around the figure.
const platform::DisplayObject& picture(const platform::DisplayObject& node) {
  if (auto* button = dynamic_cast<const QBArmatureButton*>(&node); button && button->body) return *button->body;
  return node;
}

}  // namespace

platform::Rect KeyFocus::ringRect(const platform::DisplayObject& node, const platform::DisplayObject& layer) {
  platform::Rect r = picture(node).getBounds(&layer);
  r.x -= RING_MARGIN;
  r.y -= RING_MARGIN;
  r.width += 2 * RING_MARGIN;
  r.height += 2 * RING_MARGIN;
  // Kept on the stage, its whole line inside: a button at the edge gets a ring that touches
  // the edge instead of one cut off by it.
  const double half = RING_WIDTH / 2;
  const platform::Point a = layer.globalToLocal({half, half});
  const platform::Point b = layer.globalToLocal(
      {Defines::DEFAULT_GAME_RESOLUTION_X - half, Defines::DEFAULT_GAME_RESOLUTION_Y - half});
  const double left = std::max(r.x, std::min(a.x, b.x)), top = std::max(r.y, std::min(a.y, b.y));
  const double right = std::min(r.right(), std::max(a.x, b.x)), bottom = std::min(r.bottom(), std::max(a.y, b.y));
  if (right > left && bottom > top) r = {left, top, right - left, bottom - top};
  return r;
}

KeyFocus::KeyFocus(const std::shared_ptr<platform::DisplayObject>& ringLayer)
    : _ring(std::make_shared<platform::Shape>()), _layer(ringLayer) {
  _ring->setMouseEnabled(false);
  _ring->setVisible(false);
  if (ringLayer) ringLayer->addChild(_ring);
}

KeyFocus::~KeyFocus() { _ring->removeFromParent(); }

bool KeyFocus::choosable(int index) const {
  if (index < 0 || index >= static_cast<int>(_items.size())) return false;
  auto node = _items[index].node.lock();
  return node && _items[index].choose && shownNode(*node);
}

void KeyFocus::setItems(std::vector<Item> items, int focused) {
  _items = std::move(items);
  _focused = -1;
  const int n = static_cast<int>(_items.size());
  for (int i = 0; i < n && _focused < 0; ++i)
    if (choosable((focused + i) % n)) _focused = (focused + i) % n;
  refresh();
}

void KeyFocus::move(int delta) {
  const int n = static_cast<int>(_items.size());
  if (n == 0) return;
  show();
  int at = _focused < 0 ? 0 : _focused;
  for (int tries = 0; tries < n; ++tries) {
    at = ((at + delta) % n + n) % n;
    if (choosable(at)) {
      _focused = at;
      break;
    }
  }
  refresh();
}

void KeyFocus::focus(int index) {
  if (choosable(index)) _focused = index;
  refresh();
}

bool KeyFocus::choose() {
  if (!choosable(_focused)) {
    // The focused item went away (hidden, say): the next one that can be chosen.
    move(1);
    if (!choosable(_focused)) return false;
  }
  // The action may replace the items; it runs on a copy.
  auto action = _items[_focused].choose;
  action();
  return true;
}

bool KeyFocus::shown() const { return _ring->visible(); }

void KeyFocus::show() { _ring->setVisible(true); }

void KeyFocus::hide() { _ring->setVisible(false); }

void KeyFocus::refresh() {
  _ring->clear();
  auto layer = _layer.lock();
  if (!layer || !choosable(_focused)) return;
  auto node = _items[_focused].node.lock();
  const platform::Rect r = ringRect(*node, *layer);
  _ring->lineStyle(RING_WIDTH, RING_COLOR, 0.9);
  _ring->drawRect(r.x, r.y, r.width, r.height);
  // Kept above whatever was added to the layer since.
  layer->setChildIndex(_ring.get(), layer->numChildren() - 1);
}
