#pragma once
// The game's figures as the screens use them: for every armature of the four figure sets,
// the animations the game starts by name (and which of them it waits to complete), the scale
// it is drawn at in stage units, whether it stands with its feet on a planet, and the
// collision circles (or click area) that its picture has to match. Shared by the figure tests
// and tools/figureview.
#include <string>
#include <vector>

namespace figures {

// A circle in stage units, relative to the figure's origin at its game scale, facing right.
struct Circle {
  double x, y, r;
};

struct FigureUse {
  std::string folder;    // data/figures/<folder>
  std::string armature;  // the name the game builds
  std::vector<std::string> loops;     // animations that play for ever
  std::vector<std::string> completes;  // animations the game waits to complete
  double scale;          // stage units per skeleton unit on screen
  bool standing;         // origin at its feet, on a planet's surface
  std::vector<Circle> circles;
  double clickWidth = 0, clickHeight = 0;  // a button's click area, stage units, centred
};

// The catalogue's triples and the folders that hold them.
struct FigureSet {
  std::string folder;
  std::string triple;    // the catalogue's entry stem (FHD<stem>Atlas, ...TextureData, ...SkeletonData)
  std::string accessor;  // the catalogue's factory accessor
};

inline const std::vector<FigureSet>& figureSets() {
  static const std::vector<FigureSet> sets = {
      {"red", "FHDRed", "commonGameResources"},
      {"wickfen", "FHDWickfen", "wickFenTest"},
      {"menucommon", "FHDMenuCommon", "menuCommonResources"},
      {"world1", "FHDWorld1", "world1Resources"},
  };
  return sets;
}

inline const std::vector<FigureUse>& figureUses() {
  static const std::vector<FigureUse> uses = {
      // The heroine at 0.4 x ATLAS_SCALE: body circle 8 at (5, -20), foot circle 5 at her feet.
      {"red", "Velisse", {"run-velisse", "down-velisse"}, {"jump-velisse"}, 0.8, true, {{5, -20, 8}, {0, 0, 5}}},
      {"red", "arrow", {}, {}, 0.6, false, {}},
      {"red", "apple", {}, {}, 1.0, false, {{0, 0, 12}}},
      {"red", "flor", {"idle-flor"}, {"crash-flor"}, 1.8, false, {}},
      {"red", "conejo", {"conejo-idle", "conejo-happy"}, {"conejo-explosion"}, 1.2, true, {{0, 0, 13}}},
      {"red", "wolf", {"wolf-idle"}, {}, 0.6, true, {{0, 0, 10}}},
      {"red", "crow", {"crowidle"}, {}, 0.6, false, {{0, 0, 7}}},
      {"red", "widow", {"widowhold", "widowrun", "widowup"}, {}, 0.8, false, {{0, 0, 10}}},
      // Drawn at 0.4 without ATLAS_SCALE: circle 13 standing 10 above its feet.
      {"red", "velisse.sombra", {"run-velisse.sombra"}, {}, 0.4, true, {{0, -10, 13}}},
      {"red", "wasp", {"waspidle"}, {}, 0.8, false, {{0, 0, 10}}},
      {"red", "bat", {"bat-idle"}, {}, 1.0, false, {{0, 0, 15}}},
      {"red", "tarantula", {"tarantulaidle"}, {}, 0.8, false, {{0, 0, 20}}},
      {"red", "nube", {"idle"}, {}, 1.0, false, {{0, 0, 15}}},
      {"red", "polvo", {}, {"polvo"}, 0.8, true, {}},
      // The game starts no animation of the bee; "bee-fly" is there for other screens.
      {"wickfen", "Red_bee", {"bee-fly"}, {}, 1.0, false, {}},
      // Menu buttons: the play button at 0.7 x ATLAS_SCALE with a 207 x 85 click area; the
      // world planets at ATLAS_SCALE inside a button of scale 0.5 (click area 800 x 800); the
      // arrows at 0.5 (click area 110 x 280).
      {"menucommon", "mainplaybutton", {}, {}, 1.4, false, {}, 207 * 1.4, 85 * 1.4},
      {"menucommon", "mainplanet1", {}, {}, 1.0, false, {}, 400, 400},
      {"menucommon", "mainplanet2", {}, {}, 1.0, false, {}, 400, 400},
      {"menucommon", "mainplanet3", {}, {}, 1.0, false, {}, 400, 400},
      {"menucommon", "mainplanet4", {}, {}, 1.0, false, {}, 400, 400},
      {"menucommon", "mainplanet5", {}, {}, 1.0, false, {}, 400, 400},
      {"menucommon", "mainrightarrow", {}, {}, 0.5, false, {}, 55, 140},
      // World 1's own set: no screen builds from it.
      {"world1", "mariposa", {"mariposa-idle"}, {}, 1.0, false, {}},
      {"world1", "rosa", {"rosa-idle"}, {}, 1.0, true, {}},
  };
  return uses;
}

}  // namespace figures
