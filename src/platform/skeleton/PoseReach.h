#pragma once
// How far a figure's pictures can reach in any pose it is ever shown in: its set-up pose,
// any moment of its animations, and any fade from one pose into another. A figure's cull
// bounds come from here, so that no animation carries a part out of them.
#include "platform/display/Geometry.h"
#include "platform/skeleton/SkeletonData.h"

#include <vector>

namespace platform {

// A box, in the armature's own space, holding every point of every slot's picture in every
// such pose. `slotBoxes[s]` is slot s's picture in its bone's space.
//
// Each bone channel's value stays within the range of its set-up value and its keys (eased
// keys never overshoot, fades mix two poses linearly), so each bone's transform is bounded
// channel by channel; a picture's box is carried up its bone chain through those ranges,
// a rotation range sweeping its corners along their arcs. Bones are taken to move
// independently of one another, so the box may be larger than what is ever drawn, never
// smaller.
Rect reachBounds(const ArmatureData& data, const std::vector<Rect>& slotBoxes);

}  // namespace platform
