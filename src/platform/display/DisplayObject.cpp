/*
 * Keeps the tree of display nodes: transforms, children, masks, events, hit tests and drawing into
 * a RenderList. The game's changes are made between beginStep() and endStep(); the first setter
 * called on a node in a step saves its old values, and collect() later draws the node between old
 * and new by the step fraction. Bounds, hit tests and globalMatrix() use the values as set, not as
 * drawn. Parents hold their children by shared pointer, while _parent is a plain pointer that must
 * be cleared when the link ends. The step clock and the EnterFrame registry are shared by all
 * nodes.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/display/Stage.h"

namespace platform {

// Shared between the node and any dispatch under way, so a listener removed during the dispatch
// still has valid memory, and alive tells the dispatch to skip it.
struct DisplayObject::ListenerSlot {
  Listener fn;
  bool alive = true;
};

namespace {

// One counter serves all nodes, so an id alone is enough to find an entry in the frame registry.
DisplayObject::ListenerId nextListenerId = 1;

// Every EnterFrame listener of every node, in registration order.
struct FrameEntry {
  // Not owned: the node's destructor clears alive, so this may be used only after checking that
  // flag.
  DisplayObject* node;
  DisplayObject::ListenerId id;
  std::shared_ptr<void> keep;  // the listener's slot, kept alive while a frame runs
  DisplayObject::Listener* fn;
  bool* alive;
};
std::vector<FrameEntry>& frameRegistry() {
  static std::vector<FrameEntry> r;
  return r;
}

// Brings an angle into -180..180, both ends included: 270 becomes -90, and 180 stays 180.
double normalizeDegrees(double d) {
  if (d > 180 || d < -180) {
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
  }
  return d;
}

double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// The game's steps as the display sees them: the number of the latest step begun (0: none
// yet), whether one is running, and where the frame lies past the latest one.
struct StepClock {
  uint64_t step = 0;
  bool inStep = false;
  double fraction = 0;
  // When false, nodes are drawn at their set values whatever the fraction.
  bool on = true;
};
StepClock stepClock;

double between(double from, double to, double f) { return from + (to - from) * f; }

// The shorter way round from one angle to another (both within -180..180).
double betweenDegrees(double from, double to, double f) {
  // From 170 to -170 the difference is -340, turned into 20, so halfway is 180 and not 0.
  double d = to - from;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * f;
}

// Indexes into _before, where beforeWrite() keeps a node's values from before the step.
enum Channel { kX, kY, kRotation, kScaleX, kScaleY, kAlpha };

}  // namespace

DisplayObject::DisplayObject() {
  // A node made during a step is drawn where it is first shown, not moved in from its defaults.
  if (stepClock.inStep) {
    // With the mark at the current step beforeWrite() saves nothing more, and _settled keeps
    // drawnBetweenSteps() false.
    _stepMark = stepClock.step;
    _settled = true;
  }
}

DisplayObject::~DisplayObject() {
  auto& reg = frameRegistry();
  for (auto& l : _listeners) {
    // A dispatch under way may still hold this slot; the flag stops it from calling a listener of
    // a destroyed node.
    l.slot->alive = false;
    if (l.type == EventType::EnterFrame)
      std::erase_if(reg, [&](const FrameEntry& e) { return e.id == l.id; });
  }
  // Children can outlive this node when someone else holds them, so their plain pointers to it
  // must go.
  for (auto& c : _children) c->_parent = nullptr;
  if (_mask) _mask->_isMask = false;
}

// ---- transform ----

void DisplayObject::setX(double v) {
  beforeWrite();
  _x = v;
  _matrixDirty = true;
  afterWrite(kX, v);
}
void DisplayObject::setY(double v) {
  beforeWrite();
  _y = v;
  _matrixDirty = true;
  afterWrite(kY, v);
}
void DisplayObject::setRotation(double degrees) {
  beforeWrite();
  _rotation = normalizeDegrees(degrees);
  _matrixDirty = true;
  // The normalized angle is passed on because betweenDegrees() needs both ends within -180..180.
  afterWrite(kRotation, _rotation);
}
void DisplayObject::setScaleX(double v) {
  beforeWrite();
  _scaleX = v;
  _matrixDirty = true;
  afterWrite(kScaleX, v);
}
void DisplayObject::setScaleY(double v) {
  beforeWrite();
  _scaleY = v;
  _matrixDirty = true;
  afterWrite(kScaleY, v);
}
// Alpha is no part of the matrix, so nothing is marked stale. The value is kept unclamped;
// collect() clamps it when drawing.
void DisplayObject::setAlpha(double v) {
  beforeWrite();
  _alpha = v;
  afterWrite(kAlpha, v);
}

// ---- between steps ----

void DisplayObject::beginStep() {
  // A new number makes all nodes' marks out of date at once, so a node this step leaves alone is
  // drawn as set without being visited.
  ++stepClock.step;
  stepClock.inStep = true;
}
void DisplayObject::endStep() { stepClock.inStep = false; }
// 0 draws what the step started from and 1 what it left.
void DisplayObject::setStepFraction(double fraction) { stepClock.fraction = std::clamp(fraction, 0.0, 1.0); }
double DisplayObject::stepFraction() { return stepClock.fraction; }
void DisplayObject::setDrawingBetweenSteps(bool on) { stepClock.on = on; }

// While one lives, writes made inside a step count as made outside it, so they are drawn as set.
// The flag found is put back at the end, so these can be nested.
DisplayObject::DrawnAsSet::DrawnAsSet() : _wasInStep(stepClock.inStep) { stepClock.inStep = false; }
DisplayObject::DrawnAsSet::~DrawnAsSet() { stepClock.inStep = _wasInStep; }

// If a step sets x from 10 to 14 and then to 20, only the 10 is kept, and a fraction of 0.25 draws
// 12.5. All six values are saved together, since one mark stands for them all.
void DisplayObject::beforeWrite() {
  // The first change in a step keeps what the previous step left.
  if (!stepClock.inStep || _stepMark == stepClock.step) return;
  _before[kX] = _x;
  _before[kY] = _y;
  _before[kRotation] = _rotation;
  _before[kScaleX] = _scaleX;
  _before[kScaleY] = _scaleY;
  _before[kAlpha] = _alpha;
  _stepMark = stepClock.step;
  _settled = false;
}

// With start and end equal, between() gives the value itself at any fraction.
void DisplayObject::afterWrite(int channel, double value) {
  // Set outside the steps (a tween, input) on a node the last step moved: that value is drawn
  // as set, the other values still between the steps'.
  if (!stepClock.inStep && _stepMark == stepClock.step) _before[channel] = value;
}

// Drops the movement from the previous place. Inside a step the mark also keeps later writes of
// that step from bringing it back; outside, mark 0 matches no step that has begun.
void DisplayObject::settle() {
  if (stepClock.inStep) {
    _stepMark = stepClock.step;
    _settled = true;
  } else {
    _stepMark = 0;
  }
}

void DisplayObject::settleTree() {
  settle();
  for (const auto& c : _children) c->settleTree();
}

// The mark must be the latest step's, as older values in _before belong to a movement already
// finished. During a step the answer is false, because its end values are not complete yet.
bool DisplayObject::drawnBetweenSteps() const {
  return _stepMark != 0 && _stepMark == stepClock.step && !_settled && !stepClock.inStep && stepClock.on;
}

Matrix DisplayObject::drawnLocalMatrix() const {
  if (!drawnBetweenSteps()) return localMatrix();
  const double f = stepClock.fraction;
  // Composed afresh for each call: the cached _matrix holds the set values, which bounds and hit
  // tests rely on.
  return Matrix::compose(between(_before[kX], _x, f), between(_before[kY], _y, f),
                         betweenDegrees(_before[kRotation], _rotation, f), between(_before[kScaleX], _scaleX, f),
                         between(_before[kScaleY], _scaleY, f));
}

double DisplayObject::drawnAlpha() const {
  return drawnBetweenSteps() ? between(_before[kAlpha], _alpha, stepClock.fraction) : _alpha;
}

Matrix DisplayObject::drawnGlobalMatrix() const {
  Matrix m = drawnLocalMatrix();
  // Each parent's matrix goes on the left, so a point passes through the node's own transform
  // first and the root's last.
  for (const DisplayObject* p = _parent; p; p = p->_parent) m = Matrix::multiply(p->drawnLocalMatrix(), m);
  return m;
}

Matrix DisplayObject::localMatrix() const {
  if (_matrixDirty) {
    _matrix = Matrix::compose(_x, _y, _rotation, _scaleX, _scaleY);
    _matrixDirty = false;
  }
  return _matrix;
}

Matrix DisplayObject::globalMatrix() const {
  Matrix m = localMatrix();
  for (const DisplayObject* p = _parent; p; p = p->_parent) m = Matrix::multiply(p->localMatrix(), m);
  return m;
}

Point DisplayObject::localToGlobal(Point p) const { return globalMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }

double DisplayObject::mouseX() const {
  Stage* s = stage();
  return s ? globalToLocal({s->pointerX(), s->pointerY()}).x : 0;
}
double DisplayObject::mouseY() const {
  Stage* s = stage();
  return s ? globalToLocal({s->pointerX(), s->pointerY()}).y : 0;
}

// ---- bounds ----

Rect DisplayObject::boundsWith(const Matrix& toSpace) const {
  Rect r;
  Rect own = contentBounds();
  if (!own.isEmpty()) r = toSpace.transformRect(own);
  // Each child is measured straight in the target space instead of boxing an already boxed result.
  // Hidden children and masks count too.
  for (const auto& c : _children) r = r.united(c->boundsWith(Matrix::multiply(toSpace, c->localMatrix())));
  return r;
}

Matrix DisplayObject::matrixTo(const DisplayObject* space) const {
  if (space == this) return {};
  if (!space) return globalMatrix();
  Matrix m = localMatrix();
  for (const DisplayObject* p = _parent; p; p = p->_parent) {
    // Returns before multiplying in the matrix of space itself, so the result is in the
    // coordinates its children are placed in.
    if (p == space) return m;
    m = Matrix::multiply(p->localMatrix(), m);
  }
  // Not an ancestor: through global space.
  return Matrix::multiply(space->globalMatrix().inverted(), m);
}

Rect DisplayObject::getBounds(const DisplayObject* space) const { return boundsWith(matrixTo(space)); }

// Measured in the parent's space, so the node's own scale and rotation count.
double DisplayObject::width() const { return boundsWith(localMatrix()).width; }
double DisplayObject::height() const { return boundsWith(localMatrix()).height; }

void DisplayObject::setWidth(double w) {
  // Measured without the node's own transform: content 50 wide set to 100 gets scale 2, whatever
  // the scale was. An empty node keeps its scale, which avoids dividing by zero.
  double unscaled = boundsWith(Matrix{}).width;
  if (unscaled > 0) setScaleX(w / unscaled);
}
void DisplayObject::setHeight(double h) {
  double unscaled = boundsWith(Matrix{}).height;
  if (unscaled > 0) setScaleY(h / unscaled);
}

// ---- tree ----

Stage* DisplayObject::stage() const {
  const DisplayObject* n = this;
  while (n->_parent) n = n->_parent;
  // The cast is unchecked, so the flag must be true only on a real Stage. A detached tree gives
  // null.
  return n->_isStageRoot ? static_cast<Stage*>(const_cast<DisplayObject*>(n)) : nullptr;
}

DisplayObject::Ptr DisplayObject::addChild(Ptr child) {
  int index = numChildren();
  // A child already here does not lengthen the list: among three children its last place is 2, not
  // 3.
  if (child && child->_parent == this) --index;
  return addChildAt(std::move(child), index);
}

DisplayObject::Ptr DisplayObject::addChildAt(Ptr child, int index) {
  if (!child) return child;
  // A cycle would make the walks up through _parent endless.
  if (child->contains(this)) throw std::logic_error("a node cannot be added to itself or to a descendant");
  // Within the same parent this is only a reorder, and no stage events are sent.
  if (child->_parent == this) {
    setChildIndex(child.get(), index);
    return child;
  }
  if (child->_parent) child->_parent->removeChild(child.get());
  // Clamped after the removal, whose listeners may have changed the length of this list.
  index = std::clamp(index, 0, numChildren());
  _children.insert(_children.begin() + index, child);
  child->_parent = this;
  // Put in a new place by a step: shown there at once.
  if (stepClock.inStep) child->settle();
  // Sent once the child is linked, so its listeners can already reach the stage.
  if (stage()) notifyStage(child.get(), EventType::AddedToStage);
  return child;
}

void DisplayObject::detachChild(size_t index) {
  Ptr child = _children[index];
  // Sent while the child is still attached, so its listeners still find stage() and their parent.
  if (stage()) notifyStage(child.get(), EventType::RemovedFromStage);
  // A listener may have moved the child meanwhile; remove it from wherever it is now here.
  auto it = std::find(_children.begin(), _children.end(), child);
  if (it != _children.end()) {
    _children.erase(it);
    child->_parent = nullptr;
  }
}

DisplayObject::Ptr DisplayObject::removeChild(DisplayObject* child) {
  int i = getChildIndex(child);
  if (i < 0) return nullptr;
  Ptr keep = _children[i];
  detachChild(static_cast<size_t>(i));
  return keep;
}

DisplayObject::Ptr DisplayObject::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  Ptr keep = _children[index];
  detachChild(static_cast<size_t>(index));
  return keep;
}

// Runs until the list is empty, so children added by a removal listener are taken out as well.
void DisplayObject::removeChildren() {
  while (!_children.empty()) detachChild(_children.size() - 1);
}

void DisplayObject::removeFromParent() {
  // If the parent held the last reference, this node is destroyed here, so a caller must not use
  // it afterwards without a reference of its own.
  if (_parent) _parent->removeChild(this);
}

int DisplayObject::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i].get() == child) return static_cast<int>(i);
  return -1;
}

DisplayObject::Ptr DisplayObject::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return _children[index];
}

void DisplayObject::setChildIndex(const DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  index = std::clamp(index, 0, numChildren() - 1);
  if (from == index) return;
  Ptr keep = _children[from];
  // The index counts places after the erase: moving A to 2 in A, B, C leaves B, C and then inserts
  // A at the end.
  _children.erase(_children.begin() + from);
  _children.insert(_children.begin() + index, keep);
}

// A node contains itself, which is what addChildAt() relies on to refuse adding a node to itself.
bool DisplayObject::contains(const DisplayObject* node) const {
  for (const DisplayObject* n = node; n; n = n->_parent)
    if (n == this) return true;
  return false;
}

DisplayObject::Ptr DisplayObject::getChildByName(const std::string& n) const {
  for (const auto& c : _children)
    if (c->_name == n) return c;
  return nullptr;
}

void DisplayObject::notifyStage(DisplayObject* node, EventType type) {
  Ptr keep = node->weak_from_this().lock();
  Event e{type};
  e.target = node;
  node->dispatchEvent(e);
  // A copy, since listeners may change the children; the parent check then skips those that were
  // moved away.
  std::vector<Ptr> kids = node->_children;
  for (auto& c : kids)
    if (c->_parent == node) notifyStage(c.get(), type);
}

void DisplayObject::setMask(Ptr maskNode) {
  // Cleared before the new flag is set, so setting the same mask again still leaves it marked. A
  // marked node is neither drawn nor hit.
  if (_mask) _mask->_isMask = false;
  _mask = std::move(maskNode);
  if (_mask) _mask->_isMask = true;
}

// ---- events ----

DisplayObject::ListenerId DisplayObject::addEventListener(EventType type, Listener fn) {
  auto slot = std::make_shared<ListenerSlot>();
  slot->fn = std::move(fn);
  ListenerId id = nextListenerId++;
  // Must come before the next line, which moves the slot away. The two raw pointers stay valid
  // because the entry holds the slot too.
  if (type == EventType::EnterFrame) frameRegistry().push_back({this, id, slot, &slot->fn, &slot->alive});
  _listeners.push_back({id, type, std::move(slot)});
  return id;
}

void DisplayObject::removeEventListener(ListenerId id) {
  for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
    if (it->id != id) continue;
    it->slot->alive = false;
    if (it->type == EventType::EnterFrame)
      std::erase_if(frameRegistry(), [&](const FrameEntry& e) { return e.id == id; });
    _listeners.erase(it);
    return;
  }
}

void DisplayObject::removeEventListeners(EventType type) {
  // Ids are gathered first, as removeEventListener() erases from the list being walked.
  std::vector<ListenerId> ids;
  for (auto& l : _listeners)
    if (l.type == type) ids.push_back(l.id);
  for (auto id : ids) removeEventListener(id);
}

bool DisplayObject::hasEventListener(EventType type) const {
  for (auto& l : _listeners)
    if (l.type == type) return true;
  return false;
}

void DisplayObject::dispatchEvent(Event& e) {
  if (_listeners.empty()) return;
  // A listener may drop the last outside reference to this node; this one keeps it until the loop
  // ends.
  Ptr keepSelf = weak_from_this().lock();
  // Listeners added during the dispatch wait for the next event, while removed ones are skipped by
  // their flag.
  std::vector<std::shared_ptr<ListenerSlot>> slots;
  for (auto& l : _listeners)
    if (l.type == e.type) slots.push_back(l.slot);
  e.currentTarget = this;
  for (auto& s : slots) {
    if (!s->alive) continue;
    s->fn(e);
  }
}

void DisplayObject::dispatchBubbling(DisplayObject* target, Event& e) {
  e.target = target;
  e.bubbles = true;
  // Hold the whole chain so listeners can detach nodes safely.
  std::vector<Ptr> chain;
  std::vector<DisplayObject*> raw;
  // The path is fixed before any listener runs, so moving a node does not change who hears the
  // event.
  for (DisplayObject* n = target; n; n = n->_parent) {
    chain.push_back(n->weak_from_this().lock());
    raw.push_back(n);
  }
  for (DisplayObject* n : raw) {
    // Worked out when each node's turn comes, so it reflects transforms changed by listeners
    // before it.
    Point local = n->globalToLocal({e.stageX, e.stageY});
    e.localX = local.x;
    e.localY = local.y;
    n->dispatchEvent(e);
    // Checked between nodes only: the remaining listeners on the node that stopped the event still
    // run.
    if (e.propagationStopped) break;
  }
}

void DisplayObject::dispatchEnterFrame() {
  // Static so its storage is reused from frame to frame. An EnterFrame listener must therefore not
  // call this method, as the inner call would replace and clear the list being walked.
  static std::vector<FrameEntry> snapshot;
  snapshot = frameRegistry();
  Event e{EventType::EnterFrame};
  for (auto& entry : snapshot) {
    // Read first, since the node may have been destroyed earlier in this frame; the slot itself is
    // held by keep.
    if (!*entry.alive) continue;
    e.target = e.currentTarget = entry.node;
    (*entry.fn)(e);
  }
  // Lets go of the slots of listeners removed during the frame.
  snapshot.clear();
}

size_t DisplayObject::enterFrameListenerCount() { return frameRegistry().size(); }

// ---- drawing ----

void DisplayObject::collect(RenderList& out, const Matrix& parentWorld, const ColorMod& parentColor) const {
  if (!_visible || _isMask) return;
  const bool moving = drawnBetweenSteps();
  double a = clamp01(moving ? drawnAlpha() : _alpha);
  // A fully transparent node hides its children too, since alpha multiplies down the tree.
  if (a <= 0) return;
  Matrix world = Matrix::multiply(parentWorld, moving ? drawnLocalMatrix() : localMatrix());
  if (!_cullBounds.isEmpty()) {
    // The cull bounds are in the node's own space and must enclose its children as drawn, because
    // failing the test skips the whole subtree.
    const bool onScreen = !out.culling() || out.isVisible(world.transformRect(_cullBounds));
    cullTested(out, onScreen);
    if (!onScreen) return;
  }
  ColorMod color = parentColor;
  color.a = static_cast<float>(color.a * a);
  if (_tintAmount > 0) {
    // At amount 0.5 a tint channel of 128 multiplies by 0.5 + 0.5 * 128 / 255, about 0.75.
    // Children inherit the result through color.
    double t = clamp01(_tintAmount);
    color.r = static_cast<float>(color.r * ((1 - t) + t * ((_tintColor >> 16) & 0xFF) / 255.0));
    color.g = static_cast<float>(color.g * ((1 - t) + t * ((_tintColor >> 8) & 0xFF) / 255.0));
    color.b = static_cast<float>(color.b * ((1 - t) + t * (_tintColor & 0xFF) / 255.0));
  }
  bool clipped = false;
  if (_mask) {
    // A mask in the tree clips by where it is drawn; a detached one by its place in our
    // parent's space.
    Matrix maskWorld;
    if (_mask->_parent) {
      Stage* s = _mask->stage();
      maskWorld = Matrix::multiply(s ? s->viewMatrix() : Matrix{}, _mask->drawnGlobalMatrix());
    } else {
      maskWorld = Matrix::multiply(parentWorld, _mask->drawnLocalMatrix());
    }
    // The clip is an upright rectangle, so a rotated mask clips by the box around it. Each push
    // needs the pop at the end.
    out.pushClip(_mask->boundsWith(maskWorld));
    clipped = true;
  }
  // Own content goes first, so children lie over it and later children over earlier ones.
  renderContent(out, world, color);
  for (const auto& c : _children) c->collect(out, world, color);
  if (clipped) out.popClip();
}

// ---- hit testing ----

bool DisplayObject::hitTestContent(Point local) const {
  Rect r = contentBounds();
  return !r.isEmpty() && r.contains(local.x, local.y);
}

// The counterpart of the clip in collect(), but with the set transforms in place of the drawn
// ones.
bool DisplayObject::insideMask(Point global, const Matrix& parentGlobal) const {
  if (!_mask) return true;
  Rect r = _mask->_parent ? _mask->getBounds(nullptr)
                          : _mask->boundsWith(Matrix::multiply(parentGlobal, _mask->localMatrix()));
  return r.contains(global.x, global.y);
}

// Ignores the mouse flags below this node: pick() uses it when a node with _mouseChildren off
// answers for its whole subtree.
bool DisplayObject::covers(Point global, const Matrix& parentGlobal) const {
  if (!_visible || _isMask || !insideMask(global, parentGlobal)) return false;
  Matrix m = Matrix::multiply(parentGlobal, localMatrix());
  if (hitTestContent(m.inverted().apply(global))) return true;
  for (auto it = _children.rbegin(); it != _children.rend(); ++it)
    if ((*it)->covers(global, m)) return true;
  return false;
}

DisplayObject* DisplayObject::pick(Point global, const Matrix& parentGlobal) {
  if (!_visible || _isMask || !insideMask(global, parentGlobal)) return nullptr;
  if (!_mouseChildren) return _mouseEnabled && covers(global, parentGlobal) ? this : nullptr;
  Matrix m = Matrix::multiply(parentGlobal, localMatrix());
  // Last child first, as it is drawn on top. A child that yields no hit lets the search go on to
  // those behind it.
  for (auto it = _children.rbegin(); it != _children.rend(); ++it)
    if (DisplayObject* hit = (*it)->pick(global, m)) return hit;
  if (_mouseEnabled && hitTestContent(m.inverted().apply(global))) return this;
  return nullptr;
}

DisplayObject* DisplayObject::hitTest(Point global) {
  // The search starts at this node, so hidden or masked ancestors do not affect the result.
  Matrix parentGlobal = _parent ? _parent->globalMatrix() : Matrix{};
  return pick(global, parentGlobal);
}

}  // namespace platform
