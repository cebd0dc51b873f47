#pragma once
// A small figure for the skeleton tests: an armature "stick" (a root bone, an arm scaled 2×
// along x and a hand on the arm, listed child first) with slots drawn hand first, three
// animations, and a second armature "dot"; plus an atlas with two regions on a sheet whose
// texture has two pixels per sheet unit.
#include "platform/display/Texture.h"
#include "platform/skeleton/ArmatureFactory.h"

#include <memory>
#include <string>

namespace skeletontest {

inline const char* const SKELETON = R"({
  "format": "wickfen-skeleton", "version": 1, "name": "test",
  "armatures": [
    {"name": "stick",
     "bones": [
       {"name": "root", "x": 100, "y": 50},
       {"name": "hand", "parent": "arm", "x": 20},
       {"name": "arm", "parent": "root", "x": 10, "scaleX": 2}
     ],
     "slots": [
       {"name": "handPic", "bone": "hand", "region": "hand", "pivotX": 2, "pivotY": 3},
       {"name": "bodyPic", "bone": "root", "region": "body", "pivotX": 5, "pivotY": 10, "alpha": 0.8}
     ],
     "animations": [
       {"name": "swing", "duration": 1, "playTimes": 0,
        "bones": [{"bone": "arm", "keys": [
          {"time": 0, "rotation": 0},
          {"time": 0.5, "rotation": 90, "ease": "quadOut"},
          {"time": 1, "rotation": 0}]}]},
       {"name": "slide", "duration": 0.5, "playTimes": 1, "fadeIn": 0.2,
        "bones": [{"bone": "root", "keys": [
          {"time": 0, "x": 0, "scaleY": 1},
          {"time": 0.5, "x": 40, "scaleY": 3}]}]},
       {"name": "blink", "duration": 1, "playTimes": 0,
        "slots": [{"slot": "bodyPic", "keys": [
          {"time": 0, "alpha": 1, "visible": true},
          {"time": 0.5, "alpha": 0, "ease": "step"},
          {"time": 0.6, "visible": false},
          {"time": 1, "alpha": 1}]}]}
     ]},
    {"name": "dot",
     "bones": [{"name": "b"}],
     "slots": [{"name": "s", "bone": "b", "region": "body"}]},
    {"name": "weave",
     "bones": [{"name": "root"}, {"name": "left", "parent": "root", "x": -10}, {"name": "right", "parent": "root", "x": 10}],
     "slots": [
       {"name": "a", "bone": "left", "region": "hand"},
       {"name": "b", "bone": "right", "region": "body"},
       {"name": "c", "bone": "left", "region": "body", "pivotX": 1, "pivotY": 1}
     ],
     "animations": [
       {"name": "wave", "duration": 1, "playTimes": 0,
        "bones": [{"bone": "left", "keys": [{"time": 0, "x": 0}, {"time": 1, "x": 10}]}]}
     ]}
  ]
})";

inline const char* const ATLAS = R"({
  "format": "wickfen-atlas", "version": 1, "name": "test",
  "width": 64, "height": 32, "scale": 2,
  "regions": [
    {"name": "body", "x": 0, "y": 0, "width": 20, "height": 30},
    {"name": "hand", "x": 32, "y": 8, "width": 8, "height": 6}
  ]
})";

// The sheet's picture: a 128 × 64 pixel texture (no renderer needed).
inline std::shared_ptr<platform::BitmapData> sheetImage() {
  return platform::BitmapData::whole(std::make_shared<platform::Texture>(128, 64), 2);
}

inline std::shared_ptr<platform::ArmatureFactory> makeFactory(const std::string& skeleton = SKELETON,
                                                              const std::string& atlas = ATLAS) {
  return platform::ArmatureFactory::fromText(sheetImage(), atlas, "test-atlas.json", skeleton,
                                             "test-skeleton.json");
}

}  // namespace skeletontest
