#include "platform/skeleton/Armature.h"

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/skeleton/PoseReach.h"
#include "platform/skeleton/TextureAtlas.h"
#include "platform/skeleton/WorldClock.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {

// The figure's root node. Its cull bounds hold every place its pictures can reach in any
// pose of its animations or fades between them (reachBounds), grown by a hair for the
// rounding of the nodes' matrices; drawn after the figure was off screen, it poses the
// figure first.
class ArmatureDisplay : public DisplayObject {
 public:
  explicit ArmatureDisplay(Armature* owner) : _owner(owner) {}
  void release() { _owner = nullptr; }
  void declareBounds(const ArmatureData& data, const std::vector<DisplayObject*>& slotNodes) {
    std::vector<Rect> boxes;
    boxes.reserve(slotNodes.size());
    for (const DisplayObject* n : slotNodes) boxes.push_back(n->getBounds(n->parent()));
    const Rect r = reachBounds(data, boxes);
    const double m = std::max(r.width, r.height) / 1024;
    if (m > 0) setCullBounds({r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m});
  }
  const Rect& declaredBounds() const { return cullBounds(); }
  void cullTested(const RenderList& out, bool onScreen) const override {
    if (!_owner) return;
    if (!onScreen) {
      _owner->_culledInPass = out.pass();
    } else {
      _owner->poseIfStale();
    }
  }

 private:
  Armature* _owner;
};

Armature::Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                   const TextureAtlas& atlas)
    : _skeleton(std::move(skeleton)),
      _data(&data),
      _display(std::make_shared<ArmatureDisplay>(this)),
      _shownBones(data.bones.size()),
      _shownSlots(data.slots.size()),
      _animation(*this, data) {
  _display->setName(data.name);
  const auto& bones = data.bones;
  std::vector<int> nodeBone;  // bone of each entry of nodes, in creation order
  std::vector<DisplayObject*> nodes;
  std::vector<int> chain;
  // The chain that holds the picture drawn last, root-most first. A new slot may add to any
  // node on it, since whatever it adds comes after everything drawn so far.
  std::vector<std::pair<int, DisplayObject*>> open;
  for (const SlotData& slot : data.slots) {
    auto region = atlas.region(slot.region);
    if (!region)
      throw std::invalid_argument("armature \"" + data.name + "\": slot \"" + slot.name +
                                  "\" shows region \"" + slot.region + "\", which the atlas lacks");
    chain.clear();
    for (int b = slot.bone; b >= 0; b = bones[b].parent) chain.push_back(b);
    std::reverse(chain.begin(), chain.end());
    size_t shared = 0;
    while (shared < open.size() && shared < chain.size() && open[shared].first == chain[shared]) ++shared;
    open.resize(shared);
    DisplayObject* parent = shared ? open.back().second : _display.get();
    for (size_t i = shared; i < chain.size(); ++i) {
      auto node = std::make_shared<DisplayObject>();
      node->setName(bones[chain[i]].name);
      parent->addChild(node);
      nodeBone.push_back(chain[i]);
      nodes.push_back(node.get());
      open.emplace_back(chain[i], node.get());
      parent = node.get();
    }
    auto bitmap = std::make_shared<Bitmap>(std::move(region));
    bitmap->setName(slot.name);
    bitmap->setPosition(-slot.pivotX, -slot.pivotY);
    parent->addChild(bitmap);
    _slotNodes.push_back(bitmap.get());
  }

  // Group the bone containers by bone (a counting sort), so a pose is written bone by bone.
  _boneNodeStart.assign(bones.size() + 1, 0);
  for (int b : nodeBone) ++_boneNodeStart[b + 1];
  for (size_t b = 0; b < bones.size(); ++b) _boneNodeStart[b + 1] += _boneNodeStart[b];
  _boneNodes.resize(nodes.size());
  std::vector<int> fill(_boneNodeStart.begin(), _boneNodeStart.end() - 1);
  for (size_t i = 0; i < nodes.size(); ++i) _boneNodes[fill[nodeBone[i]]++] = nodes[i];

  applyPose();
  static_cast<ArmatureDisplay&>(*_display).declareBounds(data, _slotNodes);
}

Armature::~Armature() {
  if (_clock) _clock->remove(*this);
  if (_display) static_cast<ArmatureDisplay&>(*_display).release();
}

bool Armature::offScreen() const { return _culledInPass != 0 && _culledInPass == RenderList::latestPass(); }

namespace {
bool posedWhenDrawnOnly = false;
}  // namespace

void Armature::setPosedOnlyWhenDrawn(bool on) { posedWhenDrawnOnly = on; }
bool Armature::posedOnlyWhenDrawn() { return posedWhenDrawnOnly; }

Rect Armature::cullBounds() const {
  return _display ? static_cast<const ArmatureDisplay&>(*_display).declaredBounds() : Rect{};
}

void Armature::poseIfStale() {
  if (_animation.refresh()) applyPose();
}

void Armature::advanceTime(double seconds) {
  if (_disposed) return;
  if (posedWhenDrawnOnly || offScreen()) {
    _animation.advanceClock(seconds);
    return;
  }
  if (_animation.advance(seconds) || _animation.refresh()) applyPose();
}

void Armature::applyPose() {
  if (_disposed) return;
  // A pose is drawn as it is: it is also brought up to date while drawing (a figure coming
  // back on screen), which must show what posing it in the step would have.
  const DisplayObject::DrawnAsSet asSet;
  const auto& bones = _animation.bonePose();
  for (size_t b = 0; b < bones.size(); ++b) {
    const BoneTransform& p = bones[b];
    BoneTransform& shown = _shownBones[b];
    if (_shown && p == shown) continue;
    // Only the components that changed: most keys move one or two of them.
    const bool all = !_shown;
    for (int i = _boneNodeStart[b]; i < _boneNodeStart[b + 1]; ++i) {
      DisplayObject* n = _boneNodes[i];
      if (all || p.x != shown.x) n->setX(p.x);
      if (all || p.y != shown.y) n->setY(p.y);
      if (all || p.rotation != shown.rotation) n->setRotation(p.rotation);
      if (all || p.scaleX != shown.scaleX) n->setScaleX(p.scaleX);
      if (all || p.scaleY != shown.scaleY) n->setScaleY(p.scaleY);
    }
    shown = p;
  }
  const auto& slots = _animation.slotPose();
  for (size_t s = 0; s < slots.size(); ++s) {
    if (_shown && slots[s] == _shownSlots[s]) continue;
    _shownSlots[s] = slots[s];
    _slotNodes[s]->setAlpha(slots[s].alpha);
    _slotNodes[s]->setVisible(slots[s].visible);
  }
  _shown = true;
}

void Armature::dispose() {
  if (_disposed) return;
  if (_clock) _clock->remove(*this);
  _disposed = true;
  _boneNodes.clear();
  _slotNodes.clear();
  if (_display) {
    static_cast<ArmatureDisplay&>(*_display).release();
    _display->removeFromParent();
    _display->removeChildren();
    _display.reset();
  }
}

}  // namespace platform
