#pragma once
// Skeleton data: the armatures of one figure document ("wickfen-skeleton", version 1, see
// docs/figure-format.md), checked when parsed. Lengths are skeleton units (stage units at
// scale 1), angles degrees clockwise, times seconds.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How a key moves on to the next key of its channel; p and the result run 0..1.
enum class KeyEase : uint8_t {
  Linear,
  Step,  // holds the key's value until the next key
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  SineIn,
  SineOut,
  SineInOut,
};
double applyKeyEase(KeyEase ease, double p);

struct BoneTransform {
  double x = 0;
  double y = 0;
  double rotation = 0;  // degrees, clockwise
  double scaleX = 1;
  double scaleY = 1;

  bool operator==(const BoneTransform&) const = default;
};

struct BoneData {
  std::string name;
  int parent = -1;      // index into ArmatureData::bones, always lower than the bone's own; -1: root
  BoneTransform setup;  // relative to the parent bone
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string region;  // texture-atlas region shown
  double pivotX = 0;   // point of the picture, from its top-left corner, placed at the
  double pivotY = 0;   // bone's origin
  double alpha = 1;
  bool visible = true;
};

struct FloatKey {
  double time = 0;
  double value = 0;
  KeyEase ease = KeyEase::Linear;  // towards the next key
};

struct BoolKey {
  double time = 0;
  bool value = false;
};

enum BoneChannel { CHANNEL_X, CHANNEL_Y, CHANNEL_ROTATION, CHANNEL_SCALE_X, CHANNEL_SCALE_Y, BONE_CHANNELS };

// Keys of one bone. Values are offsets from the bone's setup transform: x, y and rotation are
// added, the scales multiply. A channel without keys leaves the setup value.
struct BoneTimeline {
  int bone = 0;
  std::array<std::vector<FloatKey>, BONE_CHANNELS> channels;
};

// Keys of one slot: absolute alpha (eased) and visibility (held from key to key).
struct SlotTimeline {
  int slot = 0;
  std::vector<FloatKey> alpha;
  std::vector<BoolKey> visible;
};

struct AnimationData {
  std::string name;
  double duration = 0;  // seconds; 0 is a single pose
  int playTimes = 0;    // 0: for ever; n: n times, then it completes on its last pose
  double fadeIn = 0;    // seconds
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

struct ArmatureData {
  std::string name;
  std::vector<BoneData> bones;  // parents before their children
  std::vector<SlotData> slots;  // draw order, back to front
  std::vector<AnimationData> animations;

  const AnimationData* animation(std::string_view name) const;  // null when unknown
  int boneIndex(std::string_view name) const;                   // -1 when unknown
};

class SkeletonData {
 public:
  // `source` names the text in errors (a file path, or a label for text made in code).
  // Throws FigureError naming the source and the element at fault.
  static std::shared_ptr<const SkeletonData> parse(std::string_view text, const std::string& source);
  // The file parsed. A file whose bytes are those of an earlier load in this process is not
  // parsed again: the same data is handed out, shared read-only (every game of a process that
  // replays many sessions builds its figures from one parse).
  static std::shared_ptr<const SkeletonData> load(const std::string& path);
  // How many loads parsed their file (a load served from an earlier parse does not count).
  static int parsedFiles();

  const std::string& name() const { return _name; }
  const std::string& source() const { return _source; }
  const std::vector<ArmatureData>& armatures() const { return _armatures; }
  const ArmatureData* armature(std::string_view name) const;  // null when unknown

 private:
  std::string _name;
  std::string _source;
  std::vector<ArmatureData> _armatures;
};

}  // namespace platform
