/*
 * Maps the logical stage to window pixels, turns raw pointer, key and focus input into events, and
 * starts each frame's render list. Changes of viewport, scale mode or aspect range all go through
 * updateView, which sets the view matrix and the shown area together. Pointer calls hit-test the
 * tree in stage units and keep the hovered chain and the pressed node as weak references, since
 * listeners may remove nodes between events.
 */
#include "platform/display/Stage.h"

#include <algorithm>

namespace platform {

namespace {
Stage* currentStage = nullptr;
}

// The newest stage becomes the current one. The viewport and screen start at the stage's own size
// until the backend reports real ones.
Stage::Stage(double stageWidth, double stageHeight)
    : _stageWidth(stageWidth),
      _stageHeight(stageHeight),
      _viewportW(static_cast<int>(stageWidth)),
      _viewportH(static_cast<int>(stageHeight)),
      _screenW(static_cast<int>(stageWidth)),
      _screenH(static_cast<int>(stageHeight)) {
  _isStageRoot = true;
  currentStage = this;
  updateView();
}

Stage::~Stage() {
  // A stage that has since been replaced must not clear its successor.
  if (currentStage == this) currentStage = nullptr;
}

Stage* Stage::current() { return currentStage; }

void Stage::setScaleMode(ScaleMode m) {
  _scaleMode = m;
  updateView();
}

void Stage::setAspectRange(double minAspect, double maxAspect) {
  _minAspect = minAspect > 0 ? minAspect : 0;
  _maxAspect = maxAspect >= _minAspect ? maxAspect : _minAspect;
  updateView();
}

void Stage::setViewport(int pixelWidth, int pixelHeight) {
  // At least one pixel each way keeps the aspect division in updateView away from zero.
  _viewportW = std::max(1, pixelWidth);
  _viewportH = std::max(1, pixelHeight);
  updateView();
  // Sent after updateView, so listeners already see the new mapping.
  Event e{EventType::Resize};
  e.target = this;
  dispatchEvent(e);
}

void Stage::updateView() {
  double sx = _viewportW / _stageWidth, sy = _viewportH / _stageHeight;
  _shown = {0, 0, double(_viewportW), double(_viewportH)};
  switch (_scaleMode) {
    case ScaleMode::ExactFit: {
      const double aspect = double(_viewportW) / _viewportH;
      double w = _viewportW, h = _viewportH;
      // A 1000 x 480 window with a maximum aspect of 2 narrows to w = 960 and starts at x = 20; an
      // 800 x 480 stage is then scaled by 1.2 across and 1 down.
      if (_maxAspect > 0 && aspect > _maxAspect) w = h * _maxAspect;
      if (_minAspect > 0 && aspect < _minAspect) h = w / _minAspect;
      _shown = {(_viewportW - w) / 2, (_viewportH - h) / 2, w, h};
      _view = {w / _stageWidth, 0, 0, h / _stageHeight, _shown.x, _shown.y};
      break;
    }
    case ScaleMode::ShowAll: {
      // The smaller scale lets both axes fit: an 800 x 480 stage in a 1000 x 480 window gets s = 1
      // and a 100 pixel bar on each side.
      double s = std::min(sx, sy);
      _view = {s, 0, 0, s, (_viewportW - _stageWidth * s) / 2, (_viewportH - _stageHeight * s) / 2};
      _shown = {_view.tx, _view.ty, _stageWidth * s, _stageHeight * s};
      break;
    }
    case ScaleMode::NoScale:
      _view = {};
      break;
  }
}

double Stage::pixelScale() const { return std::max(_view.a, _view.d); }

Point Stage::pixelsToStage(double px, double py) const { return _view.inverted().apply({px, py}); }

DisplayObject* Stage::targetAt(double sx, double sy) {
  DisplayObject* t = hitTest({sx, sy});
  return t ? t : this;
}

// Compares the new chain of nodes under the pointer with the last one. Nodes left get MouseOut,
// innermost first, then nodes entered get MouseOver, outermost first, and finally MouseMove
// bubbles from the target. The stage itself is kept out of the chain.
void Stage::pointerMove(double sx, double sy) {
  _pointerX = sx;
  _pointerY = sy;
  DisplayObject* target = targetAt(sx, sy);

  std::vector<std::weak_ptr<DisplayObject>> chain;
  for (DisplayObject* n = target; n && n != this; n = n->parent()) chain.push_back(n->weak_from_this());
  auto inChain = [](const std::vector<std::weak_ptr<DisplayObject>>& c,
                    const std::shared_ptr<DisplayObject>& n) {
    return std::any_of(c.begin(), c.end(), [&](const auto& w) { return w.lock() == n; });
  };
  std::vector<std::weak_ptr<DisplayObject>> old = std::move(_overChain);
  // Stored before any event goes out, so listeners that ask about the hand cursor get the new
  // state.
  _overChain = chain;
  for (auto& w : old) {
    auto n = w.lock();
    if (!n || inChain(chain, n)) continue;
    Event e{EventType::MouseOut};
    e.target = target;
    e.stageX = sx;
    e.stageY = sy;
    n->dispatchEvent(e);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto n = it->lock();
    if (!n || inChain(old, n)) continue;
    Event e{EventType::MouseOver};
    e.target = target;
    e.stageX = sx;
    e.stageY = sy;
    n->dispatchEvent(e);
  }
  {
    Event e{EventType::MouseMove};
    e.stageX = sx;
    e.stageY = sy;
    dispatchBubbling(target, e);
  }
}

void Stage::pointerDown(double sx, double sy) {
  // Brings the hover state up to date first, which a touch needs as it may land without a
  // preceding move. The target is then looked up again, because hover listeners may have changed
  // the tree.
  pointerMove(sx, sy);
  _pointerDown = true;
  DisplayObject* target = targetAt(sx, sy);
  _downTarget = target->weak_from_this();
  _downIsStage = target == this;
  Event e{EventType::MouseDown};
  e.stageX = sx;
  e.stageY = sy;
  dispatchBubbling(target, e);
}

void Stage::pointerUp(double sx, double sy) {
  pointerMove(sx, sy);
  _pointerDown = false;
  DisplayObject* target = targetAt(sx, sy);
  Event e{EventType::MouseUp};
  e.stageX = sx;
  e.stageY = sy;
  dispatchBubbling(target, e);
  // A click needs press and release on the same node. If the pressed node has been destroyed, the
  // weak reference yields null and no click follows. The stage is tracked by its own flag instead
  // of the weak reference.
  bool sameNode = target == this ? _downIsStage : (_downTarget.lock().get() == target);
  _downTarget.reset();
  _downIsStage = false;
  if (sameNode) {
    Event c{EventType::Click};
    c.stageX = sx;
    c.stageY = sy;
    dispatchBubbling(target, c);
  }
}

bool Stage::wantsHandCursor() const {
  for (auto& w : _overChain) {
    auto n = w.lock();
    if (n && n->buttonMode()) return true;
  }
  return false;
}

bool Stage::keyDown(int keyCode) {
  Event e{EventType::KeyDown};
  e.target = this;
  e.keyCode = keyCode;
  dispatchEvent(e);
  return e.defaultPrevented;
}

void Stage::activate() {
  _active = true;
  Event e{EventType::Activate};
  e.target = this;
  dispatchEvent(e);
}

void Stage::deactivate() {
  _active = false;
  Event e{EventType::Deactivate};
  e.target = this;
  dispatchEvent(e);
}

void Stage::render(RenderList& out) const {
  // Must come before pushClip, since clearing also empties the clip stack.
  out.clear();
  const bool barred = _shown.width < _viewportW || _shown.height < _viewportH;
  if (barred) out.pushClip(_shown);
  collect(out, _view, ColorMod{});
  if (barred) out.popClip();
}

}  // namespace platform
