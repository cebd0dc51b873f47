/*
 * Parses a skeleton document into plain structs, checking names, ranges and references on the way.
 * Each armature is read bones first, then slots, then animations, because slots look up bones by
 * name, and timelines look up bones and slots, and all of them store indices. Bones are put into
 * their final order before any such index is handed out. A fault throws FigureError, so no
 * half-read skeleton is returned. Loading by path goes through one cache shared by the whole
 * process.
 */
#include "platform/skeleton/SkeletonData.h"

#include "platform/skeleton/FigureError.h"
#include "platform/skeleton/FigureFile.h"
#include "platform/skeleton/FigureJson.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace platform {

using figure::Field;

namespace {

constexpr int MAX_BONES = 256;
constexpr int MAX_SLOTS = 256;
constexpr int MAX_BONE_DEPTH = 32;
constexpr double BIG = 1e7;  // bound for lengths and angles: far beyond any figure

struct EaseName {
  std::string_view name;
  KeyEase ease;
};
constexpr EaseName EASES[] = {
    {"linear", KeyEase::Linear},       {"step", KeyEase::Step},
    {"quadIn", KeyEase::QuadIn},       {"quadOut", KeyEase::QuadOut},
    {"quadInOut", KeyEase::QuadInOut}, {"cubicIn", KeyEase::CubicIn},
    {"cubicOut", KeyEase::CubicOut},   {"cubicInOut", KeyEase::CubicInOut},
    {"sineIn", KeyEase::SineIn},       {"sineOut", KeyEase::SineOut},
    {"sineInOut", KeyEase::SineInOut},
};

KeyEase readEase(const Field& key) {
  auto f = key.optional("ease");
  if (!f) return KeyEase::Linear;
  std::string s = f->string();
  for (const auto& e : EASES)
    if (e.name == s) return e.ease;
  // fail() does not return, so no ease has to be made up for an unknown name.
  f->fail("unknown ease \"" + s + "\"");
}

// Adds a name to a set of the names of one list, failing on a repeat.
void claimName(std::unordered_set<std::string>& names, const Field& f, const std::string& name,
               const char* what) {
  if (!names.insert(name).second) f.fail(std::string("repeats the ") + what + " name \"" + name + "\"");
}

// A bone as read, while its parent is still known by name. The field is kept so that the later
// checks of the whole tree can report this bone's path.
struct ParsedBone {
  BoneData data;
  std::string parentName;
  Field field;
};

// A bone may name a parent listed after it, so this works in passes: read the bones and note their
// file indices, resolve the parents, refuse loops, refuse too great a depth, then sort parents
// first and renumber.
std::vector<BoneData> readBones(const Field& armature) {
  Field list = armature.member("bones");
  std::vector<Field> items = list.elements();
  if (items.empty()) list.fail("must hold at least one bone");
  if (items.size() > MAX_BONES) list.fail("holds more than " + std::to_string(MAX_BONES) + " bones");

  std::vector<ParsedBone> parsed;
  std::unordered_map<std::string, int> byName;
  std::unordered_set<std::string> names;
  for (const Field& raw : items) {
    std::string name = raw.string("name");
    // From here on, errors carry the bone's name in their path as well as its position in the
    // list.
    Field f = raw.named(name);
    f.allowOnly({"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
    claimName(names, f, name, "bone");
    ParsedBone b{{}, {}, f};
    b.data.name = name;
    if (auto p = f.optional("parent")) b.parentName = p->string();
    b.data.setup.x = f.number("x", 0, -BIG, BIG);
    b.data.setup.y = f.number("y", 0, -BIG, BIG);
    b.data.setup.rotation = f.number("rotation", 0, -BIG, BIG);
    b.data.setup.scaleX = f.number("scaleX", 1, -BIG, BIG);
    b.data.setup.scaleY = f.number("scaleY", 1, -BIG, BIG);
    byName.emplace(name, static_cast<int>(parsed.size()));
    parsed.push_back(std::move(b));
  }

  // Parents by file index, then each bone's depth, walking up with a step limit so that a
  // loop in the parent chain is found rather than followed for ever.
  const int n = static_cast<int>(parsed.size());
  std::vector<int> parent(n, -1);
  for (int i = 0; i < n; ++i) {
    // Empty means that the member was absent, a root bone, since string() refuses an empty name.
    if (parsed[i].parentName.empty()) continue;
    auto it = byName.find(parsed[i].parentName);
    if (it == byName.end())
      parsed[i].field.member("parent").fail("\"" + parsed[i].parentName +
                                            "\" is not a bone of this armature");
    parent[i] = it->second;
  }
  for (int i = 0; i < n; ++i) {
    int at = parent[i];
    // A bone on a loop comes back to itself within n steps. One that only leads into a loop runs
    // out of steps and passes here, but the bones on the loop fail on their own turn.
    for (int steps = 0; at >= 0 && at != i && steps < n; ++steps) at = parent[at];
    if (at == i) parsed[i].field.fail("is its own ancestor (the parent chain loops)");
  }
  std::vector<int> depth(n, 0);
  for (int i = 0; i < n; ++i) {
    int d = 0;
    // This walk has no step limit: it ends only because the pass above has refused loops.
    for (int at = parent[i]; at >= 0; at = parent[at]) ++d;
    // A root has depth 0, so a chain of 32 bones passes and a 33rd bone fails.
    if (d >= MAX_BONE_DEPTH)
      parsed[i].field.fail("lies deeper than " + std::to_string(MAX_BONE_DEPTH) + " bones in the tree");
    depth[i] = d;
  }

  // Parents before children: a stable sort by depth keeps the file's order otherwise.
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] < depth[b]; });
  // `order` maps new index to file index, and `newIndex` is its inverse, needed because `parent`
  // still holds file indices. Take hand (child of arm), body (root), arm (child of body): parent
  // is {2, -1, 1}, depth {2, 0, 1}, order {1, 2, 0} and newIndex {2, 0, 1}. The result is body,
  // arm, hand, with parents -1, 0, 1.
  std::vector<int> newIndex(n);
  for (int i = 0; i < n; ++i) newIndex[order[i]] = i;
  std::vector<BoneData> bones;
  bones.reserve(n);
  for (int i : order) {
    BoneData b = std::move(parsed[i].data);
    b.parent = parent[i] < 0 ? -1 : newIndex[parent[i]];
    bones.push_back(std::move(b));
  }
  return bones;
}

// `a` must already hold its bones in their final order, since the index found here is stored.
// Slots keep the file's order, which is the draw order; unlike the bones, their list may be empty.
std::vector<SlotData> readSlots(const Field& armature, const ArmatureData& a) {
  std::vector<SlotData> slots;
  std::vector<Field> items = armature.member("slots").elements();
  if (items.size() > MAX_SLOTS)
    armature.member("slots").fail("holds more than " + std::to_string(MAX_SLOTS) + " slots");
  std::unordered_set<std::string> names;
  for (const Field& raw : items) {
    SlotData s;
    s.name = raw.string("name");
    Field f = raw.named(s.name);
    f.allowOnly({"name", "bone", "region", "pivotX", "pivotY", "alpha", "visible"});
    claimName(names, f, s.name, "slot");
    Field bone = f.member("bone");
    s.bone = a.boneIndex(bone.string());
    if (s.bone < 0) bone.fail("\"" + bone.string() + "\" is not a bone of this armature");
    // Just the name is kept; nothing here checks that an atlas has such a region.
    s.region = f.string("region");
    s.pivotX = f.number("pivotX", 0, -BIG, BIG);
    s.pivotY = f.number("pivotY", 0, -BIG, BIG);
    s.alpha = f.number("alpha", 1, 0, 1);
    if (auto v = f.optional("visible")) s.visible = v->boolean();
    slots.push_back(std::move(s));
  }
  return slots;
}

// Reads the keys of one timeline: each key's time lies in 0..duration and is later than the
// key before it; `read` takes the key's values.
template <typename ReadKey>
void readKeys(const Field& timeline, double duration, ReadKey read) {
  Field list = timeline.member("keys");
  std::vector<Field> keys = list.elements();
  if (keys.empty()) list.fail("must hold at least one key");
  // Below the lowest time allowed, so a first key at 0 passes. With a duration of 0, a single key
  // at time 0 is all that fits.
  double previous = -1;
  for (const Field& k : keys) {
    Field t = k.member("time");
    double time = t.number(0, duration);
    if (time <= previous) t.fail("must be later than the key before it");
    previous = time;
    // Refuses a key that holds a time, and perhaps an ease, but nothing to animate.
    if (!read(k, time)) k.fail("sets no value");
  }
}

// `a` must have its bones and slots filled in, because timelines name them and are stored by
// index.
AnimationData readAnimation(const Field& raw, const ArmatureData& a) {
  AnimationData anim;
  anim.name = raw.string("name");
  Field f = raw.named(anim.name);
  f.allowOnly({"name", "duration", "playTimes", "fadeIn", "bones", "slots"});
  anim.duration = f.number("duration", 0, BIG);
  anim.playTimes = f.member("playTimes").integer(0, 1 << 30);
  anim.fadeIn = f.number("fadeIn", 0, 0, BIG);

  // The order must match the BoneChannel enum: the key loop uses one index both to look up the
  // name and to pick the channel written.
  static const char* const CHANNEL_NAMES[BONE_CHANNELS] = {"x", "y", "rotation", "scaleX", "scaleY"};
  std::unordered_set<std::string> seen;
  if (auto list = f.optional("bones")) {
    for (const Field& rawTl : list->elements()) {
      std::string boneName = rawTl.string("bone");
      Field tl = rawTl.named(boneName);
      tl.allowOnly({"bone", "keys"});
      claimName(seen, tl, boneName, "bone timeline");
      BoneTimeline out;
      out.bone = a.boneIndex(boneName);
      if (out.bone < 0) tl.member("bone").fail("\"" + boneName + "\" is not a bone of this armature");
      readKeys(tl, anim.duration, [&](const Field& k, double time) {
        k.allowOnly({"time", "x", "y", "rotation", "scaleX", "scaleY", "ease"});
        KeyEase ease = readEase(k);
        bool any = false;
        for (int c = 0; c < BONE_CHANNELS; ++c) {
          if (auto v = k.optional(CHANNEL_NAMES[c])) {
            // A key adds to just the channels it names: one with x and rotation extends channels 0
            // and 2, both with the same time and ease. Channels can thus differ in length, but
            // times still rise strictly within each, as they do across the timeline.
            out.channels[c].push_back({time, v->number(-BIG, BIG), ease});
            any = true;
          }
        }
        return any;
      });
      anim.bones.push_back(std::move(out));
    }
  }
  // Bones and slots are named separately, so a slot timeline may repeat a name used by a bone
  // timeline.
  seen.clear();
  if (auto list = f.optional("slots")) {
    for (const Field& rawTl : list->elements()) {
      std::string slotName = rawTl.string("slot");
      Field tl = rawTl.named(slotName);
      tl.allowOnly({"slot", "keys"});
      claimName(seen, tl, slotName, "slot timeline");
      SlotTimeline out;
      out.slot = -1;
      for (size_t i = 0; i < a.slots.size(); ++i)
        if (a.slots[i].name == slotName) out.slot = static_cast<int>(i);
      if (out.slot < 0) tl.member("slot").fail("\"" + slotName + "\" is not a slot of this armature");
      readKeys(tl, anim.duration, [&](const Field& k, double time) {
        k.allowOnly({"time", "alpha", "visible", "ease"});
        // The ease is stored with alpha alone, since visibility is held from key to key.
        KeyEase ease = readEase(k);
        bool any = false;
        if (auto v = k.optional("alpha")) {
          out.alpha.push_back({time, v->number(0, 1), ease});
          any = true;
        }
        if (auto v = k.optional("visible")) {
          out.visible.push_back({time, v->boolean()});
          any = true;
        }
        return any;
      });
      anim.slots.push_back(std::move(out));
    }
  }
  return anim;
}

}  // namespace

// For p in 0..1 each curve runs from 0 to 1 without leaving that range, rounding aside.
// reachBounds() depends on this, as it takes a channel's range from the set-up value and the keys
// alone; an ease that overshoots would carry parts out of their bounds. p is not clamped here.
double applyKeyEase(KeyEase ease, double p) {
  constexpr double PI = std::numbers::pi;
  switch (ease) {
    case KeyEase::Linear:
      return p;
    case KeyEase::Step:
      // Stays at 0 until p reaches 1, so the value jumps exactly at the next key.
      return p >= 1 ? 1 : 0;
    case KeyEase::QuadIn:
      return p * p;
    case KeyEase::QuadOut:
      return p * (2 - p);
    case KeyEase::QuadInOut:
      // Two mirrored halves that meet at 0.5: p = 0.25 gives 0.125 and p = 0.75 gives 0.875.
      return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
    case KeyEase::CubicIn:
      return p * p * p;
    case KeyEase::CubicOut: {
      double q = 1 - p;
      return 1 - q * q * q;
    }
    case KeyEase::CubicInOut: {
      double q = 1 - p;
      return p < 0.5 ? 4 * p * p * p : 1 - 4 * q * q * q;
    }
    case KeyEase::SineIn:
      return 1 - std::cos(p * PI / 2);
    case KeyEase::SineOut:
      return std::sin(p * PI / 2);
    case KeyEase::SineInOut:
      return 0.5 * (1 - std::cos(p * PI));
  }
  // Reached just for a value outside the enum, which is treated as linear.
  return p;
}

// The pointer leads into `animations`, so it lasts only while that vector is alive and unchanged.
const AnimationData* ArmatureData::animation(std::string_view n) const {
  for (const auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

int ArmatureData::boneIndex(std::string_view n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

// Points into this object's own list, so the caller must keep the SkeletonData alive while using
// the result.
const ArmatureData* SkeletonData::armature(std::string_view n) const {
  for (const auto& a : _armatures)
    if (a.name == n) return &a;
  return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view text, const std::string& source) {
  figure::Json doc = figure::parseDocument(text, source);
  Field root(doc, source, "");
  // Checked before the allowed keys, so that a document of another format is reported by its
  // format and not by its first unfamiliar field.
  figure::checkHeader(root, "wickfen-skeleton", 1);
  root.allowOnly({"format", "version", "name", "armatures"});

  auto out = std::make_shared<SkeletonData>();
  out->_source = source;
  out->_name = root.string("name");
  std::unordered_set<std::string> armatureNames;
  for (const Field& raw : root.member("armatures").elements()) {
    ArmatureData a;
    a.name = raw.string("name");
    Field f = raw.named(a.name);
    f.allowOnly({"name", "bones", "slots", "animations"});
    claimName(armatureNames, f, a.name, "armature");
    a.bones = readBones(f);
    a.slots = readSlots(f, a);
    // Made anew for each armature: two armatures may both have a "walk", but one armature may not
    // have it twice.
    std::unordered_set<std::string> animationNames;
    if (auto list = f.optional("animations")) {
      for (const Field& rawAnim : list->elements()) {
        AnimationData anim = readAnimation(rawAnim, a);
        claimName(animationNames, rawAnim.named(anim.name), anim.name, "animation");
        a.animations.push_back(std::move(anim));
      }
    }
    out->_armatures.push_back(std::move(a));
  }
  return out;
}

namespace {
// A function-local static is built on the first call, so the cache is ready even when another
// static object loads a figure during start-up, and C++ makes that first call thread-safe.
ParsedFigureFiles<std::shared_ptr<const SkeletonData>>& parsedSkeletons() {
  static ParsedFigureFiles<std::shared_ptr<const SkeletonData>> files;
  return files;
}
}  // namespace

// The file is read on each call, so changed bytes lead to a new parse, while data handed out
// earlier stays with its holders. Two threads that miss at the same time both parse, and the later
// result stays in the cache.
std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& path) {
  return parsedSkeletons().read(path, [](std::string_view text, const std::string& source) {
    return parse(text, source);
  });
}

int SkeletonData::parsedFiles() { return parsedSkeletons().parses(); }

}  // namespace platform
