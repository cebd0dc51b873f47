#pragma once
// One figure built from skeleton data: its display node and its animation. Built by
// ArmatureFactory; advanced by a WorldClock (or directly with advanceTime).
//
// The display node holds the slots' pictures in draw order. Each slot's picture is a Bitmap
// named after the slot, showing its region with its pivot at the bone's origin, inside the
// chain of its bone and the bone's ancestors as nested containers (root-most first, each
// named after its bone and posed with the bone's local transform). A slot shares the part of
// the previous slot's chain that it has in common with it, so a draw order that follows the
// bone tree gives one container per bone; where the draw order crosses the tree, a bone gets
// a further container, posed alike. Nested rotation and scale stay exact either way. A slot's
// alpha and visibility are set on its Bitmap.
#include "platform/display/Geometry.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DisplayObject;
class TextureAtlas;
class WorldClock;

class Armature {
 public:
  // Every slot's region must be in the atlas (std::invalid_argument otherwise; the factory
  // checks this when it is made). Shows the setup pose until an animation is started.
  Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data, const TextureAtlas& atlas);
  ~Armature();
  Armature(const Armature&) = delete;
  Armature& operator=(const Armature&) = delete;

  const std::string& name() const { return _data->name; }
  const ArmatureData& data() const { return *_data; }
  // Null once disposed.
  const std::shared_ptr<DisplayObject>& display() const { return _display; }
  Animation& animation() { return _animation; }
  const Animation& animation() const { return _animation; }

  // Advances the animation by `seconds` (times the animation's time scale) and poses the
  // display. A figure that the latest drawing found off screen keeps its clock but is posed
  // only when it is drawn again. Nothing happens once disposed. Allocates nothing.
  void advanceTime(double seconds);
  // Whether the latest drawing left the figure out as off screen.
  bool offScreen() const;
  // Whether every figure is posed only when it is drawn (off by default): advancing then
  // moves only the clocks, and a drawing poses each figure it shows, as it poses one that
  // comes back on screen. For runs that draw nothing: the game plays the same (animations
  // start, end and report as ever), without posing figures nobody sees.
  static void setPosedOnlyWhenDrawn(bool on);
  static bool posedOnlyWhenDrawn();
  // The box in the display node's space that the figure's drawing stays inside in every
  // animation: the drawing judges the figure off screen by it. Empty once disposed.
  Rect cullBounds() const;

  // Slot `index`'s picture (in draw order), to tint or hide it; null once disposed or out of range.
  DisplayObject* slotNode(int index) const {
    return index >= 0 && index < static_cast<int>(_slotNodes.size()) ? _slotNodes[index] : nullptr;
  }

  // The clock that advances this armature, or null.
  WorldClock* clock() const { return _clock; }

  // Leaves its clock, detaches the display node from its parent and releases it; the
  // animation no longer starts or moves. Safe to call again.
  void dispose();
  bool disposed() const { return _disposed; }

 private:
  friend class Animation;
  friend class WorldClock;
  friend class ArmatureDisplay;

  void applyPose();
  void poseIfStale();

  std::shared_ptr<const SkeletonData> _skeleton;  // keeps _data alive
  const ArmatureData* _data;
  std::shared_ptr<DisplayObject> _display;
  // Bone containers grouped by bone: those of bone b are
  // _boneNodes[_boneNodeStart[b] .. _boneNodeStart[b + 1]). The display tree owns them.
  std::vector<int> _boneNodeStart;
  std::vector<DisplayObject*> _boneNodes;
  std::vector<DisplayObject*> _slotNodes;  // each slot's Bitmap
  std::vector<BoneTransform> _shownBones;  // as last written to the nodes
  std::vector<SlotPose> _shownSlots;
  bool _shown = false;
  bool _disposed = false;
  uint64_t _culledInPass = 0;  // the render pass that last found the figure off screen
  WorldClock* _clock = nullptr;
  Animation _animation;
};

}  // namespace platform
