#include "ui/KeyFocus.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Shape.h"

namespace {

// Shown unless it or one of its parents is hidden (a screen sets its focus up before it is on
// the stage).
bool shownNode(const platform::DisplayObject& node) {
  for (const platform::DisplayObject* n = &node; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

}  // namespace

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
  const platform::Rect r = node->getBounds(layer.get());
  _ring->lineStyle(RING_WIDTH, RING_COLOR, 0.9);
  _ring->drawRect(r.x - RING_MARGIN, r.y - RING_MARGIN, r.width + 2 * RING_MARGIN,
                  r.height + 2 * RING_MARGIN);
  // Kept above whatever was added to the layer since.
  layer->setChildIndex(_ring.get(), layer->numChildren() - 1);
}
