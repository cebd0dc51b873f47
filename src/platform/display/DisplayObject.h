#pragma once
// A node of the retained display tree: a container with a transform, opacity, a tint,
// visibility, children, pointer flags, an optional rectangular mask and event listeners.
// Nodes live in std::shared_ptr (make them with std::make_shared); a parent holds its
// children strongly, a child knows its parent by a plain pointer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Geometry.h"
#include "platform/display/RenderList.h"

namespace platform {

class Stage;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  using Ptr = std::shared_ptr<DisplayObject>;
  using Listener = std::function<void(Event&)>;
  using ListenerId = uint64_t;

  DisplayObject();
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // Transform. Rotation is in degrees, clockwise on screen, read back within -180..180.
  double x() const { return _x; }
  double y() const { return _y; }
  double rotation() const { return _rotation; }
  double scaleX() const { return _scaleX; }
  double scaleY() const { return _scaleY; }
  virtual void setX(double v);
  virtual void setY(double v);
  virtual void setRotation(double degrees);
  virtual void setScaleX(double v);
  virtual void setScaleY(double v);
  void setPosition(double px, double py) {
    setX(px);
    setY(py);
  }
  void setScale(double s) {
    setScaleX(s);
    setScaleY(s);
  }

  // Opacity 0..1 (values outside are kept and clamped when drawn), visibility.
  double alpha() const { return _alpha; }
  virtual void setAlpha(double v);
  bool visible() const { return _visible; }
  virtual void setVisible(bool v) { _visible = v; }

  // Tint: the node's colours are blended toward `color` (0xRRGGBB) by `amount` (0..1).
  // Blending toward black is exact; toward other colours it multiplies.
  uint32_t tintColor() const { return _tintColor; }
  double tintAmount() const { return _tintAmount; }
  void setTint(uint32_t color, double amount) {
    _tintColor = color & 0xFFFFFF;
    _tintAmount = amount;
  }
  void setTintAmount(double amount) { _tintAmount = amount; }

  // Size of the bounds in the parent's space. Writing rescales the node so its bounds reach
  // the size (nothing happens for a node without content).
  double width() const;
  double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // Bounds of this node and its descendants in the space of `space` (any node; null means
  // the stage, i.e. global space).
  Rect getBounds(const DisplayObject* space) const;
  // Own content only (no children), in local space. Empty for a bare container.
  virtual Rect contentBounds() const { return {}; }

  Matrix localMatrix() const;
  // Local space to global (stage) space.
  Matrix globalMatrix() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // The stage's pointer position in this node's space.
  double mouseX() const;
  double mouseY() const;

  // Tree.
  DisplayObject* parent() const { return _parent; }
  Stage* stage() const;
  int numChildren() const { return static_cast<int>(_children.size()); }
  const std::vector<Ptr>& children() const { return _children; }
  // Adds on top (or moves to the top when already a child); removes it from another parent.
  Ptr addChild(Ptr child);
  // Index clamped to 0..numChildren.
  Ptr addChildAt(Ptr child, int index);
  // Returns the removed child, or null when it is not a child.
  Ptr removeChild(DisplayObject* child);
  Ptr removeChild(const Ptr& child) { return removeChild(child.get()); }
  Ptr removeChildAt(int index);
  void removeChildren();
  void removeFromParent();
  int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
  Ptr getChildAt(int index) const;                      // null when out of range
  void setChildIndex(const DisplayObject* child, int index);
  bool contains(const DisplayObject* node) const;  // itself or a descendant
  Ptr getChildByName(const std::string& name) const;

  // Pointer input: whether the node itself can be the target of pointer events, and whether
  // its descendants can. A hand cursor is shown over nodes with buttonMode.
  bool mouseEnabled() const { return _mouseEnabled; }
  void setMouseEnabled(bool v) { _mouseEnabled = v; }
  bool mouseChildren() const { return _mouseChildren; }
  void setMouseChildren(bool v) { _mouseChildren = v; }
  bool buttonMode() const { return _buttonMode; }
  void setButtonMode(bool v) { _buttonMode = v; }

  // Rectangular mask: only what lies inside the mask node's bounds is drawn and hit. A node
  // used as a mask is not drawn itself.
  const Ptr& mask() const { return _mask; }
  void setMask(Ptr maskNode);

  const std::string& name() const { return _name; }
  void setName(std::string n) { _name = std::move(n); }

  // Events. EnterFrame listeners run every display frame whether or not the node is on the
  // stage. Removing a listener while events are delivered is safe.
  ListenerId addEventListener(EventType type, Listener fn);
  void removeEventListener(ListenerId id);
  void removeEventListeners(EventType type);
  bool hasEventListener(EventType type) const;
  // Runs this node's own listeners of the event's type (no bubbling).
  void dispatchEvent(Event& e);
  // Runs listeners from the target up through its ancestors until one stops propagation.
  static void dispatchBubbling(DisplayObject* target, Event& e);

  // Every EnterFrame listener of every node, once.
  static void dispatchEnterFrame();
  // EnterFrame listeners of every node now alive: what a torn-down game must leave at none.
  static size_t enterFrameListenerCount();

  // Drawing between the game's fixed steps. The game says when each step runs and, after a
  // frame's steps, how far the frame's time lies past the last one (0 up to 1). A node whose
  // position, rotation, scale or opacity the last step changed is drawn at its value from
  // before that step moved on toward its value now by that fraction, so motion stays even
  // whatever the display's rate; what changes outside the steps (tweens, input) is drawn as
  // set. Reading the values (logic, collisions, hit tests) always gives them as they are.
  static void beginStep();
  static void endStep();
  static void setStepFraction(double fraction);
  static double stepFraction();
  // While one lives, changes made in a step are drawn as set, as changes outside the steps
  // are: for what runs on its own clock whenever it is called (a figure's pose, which is also
  // brought up to date while drawing when it comes back on screen).
  class DrawnAsSet {
   public:
    DrawnAsSet();
    ~DrawnAsSet();
    DrawnAsSet(const DrawnAsSet&) = delete;
    DrawnAsSet& operator=(const DrawnAsSet&) = delete;

   private:
    bool _wasInStep;
  };
  // Off: everything drawn as it is, as each step left it (for comparing the two).
  static void setDrawingBetweenSteps(bool on);
  // Drawn at its values as they are until a later step moves it again: for a jump that must
  // not be smeared between the old place and the new (a respawn, a camera cut). A node added
  // to a parent or made during a step is drawn that way too.
  void settle();
  // The node and every descendant (a figure put on a new anchor: its place and its parts'
  // offsets change together, and only together do they show it where it is).
  void settleTree();
  // Whether the next drawing shows the node between two steps' values.
  bool drawnBetweenSteps() const;
  // The local transform and opacity as the next drawing shows them.
  Matrix drawnLocalMatrix() const;
  double drawnAlpha() const;
  // Local space to global (stage) space as the next drawing shows it.
  Matrix drawnGlobalMatrix() const;

  // Appends this node and its visible descendants to the render list. `parentWorld` maps the
  // parent's space to pixels.
  void collect(RenderList& out, const Matrix& parentWorld, const ColorMod& parentColor) const;

  // The topmost node under a global point that can take pointer input, honouring visibility,
  // masks and both pointer flags; null when none.
  DisplayObject* hitTest(Point global);
  // Whether the node's own content covers a local point.
  virtual bool hitTestContent(Point local) const;

 protected:
  // Draws own content (children are drawn by collect). `world` maps local space to pixels.
  virtual void renderContent(RenderList&, const Matrix& /*world*/, const ColorMod& /*color*/) const {}

  // A node whose drawing, with all its descendants', always lies within `local` (its own
  // space, whatever its children do) may declare it: a render list with a visible area then
  // skips the whole subtree when the bounds are off screen, and tells the node through
  // cullTested. An empty rectangle (the default) declares nothing.
  void setCullBounds(const Rect& local) { _cullBounds = local; }
  const Rect& cullBounds() const { return _cullBounds; }
  // For nodes with cull bounds, at each drawing: whether they are on screen (always, for a
  // list without a visible area), before anything of the subtree is drawn (a node may bring
  // its subtree up to date here).
  virtual void cullTested(const RenderList& /*out*/, bool /*onScreen*/) const {}

  // Set by Stage: this node is the root of a stage's tree.
  bool _isStageRoot = false;

 private:
  struct ListenerSlot;
  Rect boundsWith(const Matrix& toSpace) const;
  Matrix matrixTo(const DisplayObject* space) const;
  DisplayObject* pick(Point global, const Matrix& parentGlobal);
  bool covers(Point global, const Matrix& parentGlobal) const;
  bool insideMask(Point global, const Matrix& parentGlobal) const;
  void detachChild(size_t index);
  static void notifyStage(DisplayObject* node, EventType type);
  // Before a transform or opacity channel changes (`channel` indexes _before), and after.
  void beforeWrite();
  void afterWrite(int channel, double value);

  double _x = 0, _y = 0, _rotation = 0, _scaleX = 1, _scaleY = 1;
  double _alpha = 1;
  // The values before the last step that changed them (x, y, rotation, scaleX, scaleY,
  // alpha), the number of that step (0: none), and whether the node is drawn as it is all the
  // same (made, added or settled in that step).
  double _before[6] = {0, 0, 0, 1, 1, 1};
  uint64_t _stepMark = 0;
  bool _settled = false;
  bool _visible = true;
  uint32_t _tintColor = 0;
  double _tintAmount = 0;
  bool _mouseEnabled = true;
  bool _mouseChildren = true;
  bool _buttonMode = false;
  bool _isMask = false;
  mutable bool _matrixDirty = true;
  mutable Matrix _matrix;
  DisplayObject* _parent = nullptr;
  std::vector<Ptr> _children;
  Ptr _mask;
  Rect _cullBounds;
  std::string _name;

  struct ListenerEntry {
    ListenerId id;
    EventType type;
    std::shared_ptr<ListenerSlot> slot;
  };
  std::vector<ListenerEntry> _listeners;
};

}  // namespace platform
