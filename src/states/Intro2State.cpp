/*
 * Supplies the tables for a two-scene cutscene, 0 to 8 and 8 to 16 s, and corrects one picture's
 * position that depends on its loaded size. CutsceneState receives the tables in the constructor;
 * buildExtras() needs the pictures to exist already, and endScene() starts the chosen level.
 */
#include "states/Intro2State.h"

#include "engine/QBSpriteBitmap.h"
#include "platform/display/Bitmap.h"

using platform::Ease;
using platform::Prop;
using platform::rel;
using A = CutsceneState::Anchor;

namespace {

std::vector<CutsceneState::Scene> scenes() {
  CutsceneState::Scene one{.layerScale = 0.85};
  one.pictures = {
      // name          asset                   in        x    y    alpha scale rotation anchor
      {"background", "FHDIntro2_1bg", "layer1", 0, 0},
      // y: 300 + the picture's own height, set once it is loaded (buildExtras).
      {"world", "FHDIntro2_1world", "layer1", -30, 300, 1, 1.2, 10, A::BottomLeft},
      {"characterA", "FHDIntro2_1character", "layer1", 50, 270, 0},
      {"characterB", "FHDIntro2_1character", "layer1", 250, 290, 0},
  };
  // The character is one asset placed twice: A shows first, then gives way to B from 4.8 to 6.8 s.
  // Both drift by (100, -30), so A ends at (150, 240) and B at (350, 260).
  one.moves = {
      {"layer1", 0, 8, {{Prop::Scale, 1.1}, {Prop::X, -240}, {Prop::Y, -180}}},
      {"world", 0, 8, {{Prop::Rotation, 0}, {Prop::X, -100}}},
      {"characterA", 0, 8, {{Prop::X, rel(100)}, {Prop::Y, rel(-30)}}},
      {"characterA", 2.4, 4.4, {{Prop::Alpha, 1}}, Ease::QuadOut},
      {"characterA", 4.8, 6.8, {{Prop::Alpha, 0}}, Ease::QuadOut},
      {"characterB", 0, 8, {{Prop::X, rel(100)}, {Prop::Y, rel(-30)}}},
      {"characterB", 4.8, 6.8, {{Prop::Alpha, 1}}, Ease::QuadOut},
  };

  CutsceneState::Scene two{.layerScale = 0.85};
  two.holders = {{"back", "layer2"}, {"front", "layer2"}};
  two.pictures = {
      {"background2", "FHDIntro2_2bg", "back", 0, 0},
      {"character2", "FHDIntro2_2character", "back", 320, 390, 1, 1.1},
      {"stones2", "FHDIntro2_2stones2", "front", 0, 0},
      {"stones1", "FHDIntro2_2stones1", "front", 600, 100},
      {"spider1", "FHDIntro2_2spider1", "front", -300, -300},
      {"spider2", "FHDIntro2_2spider2", "front", 500, -500},
  };
  // character2 shrinks to 0.9 while its holder grows to 1.1. spider2 drops straight down,
  // overshooting before it rests at y -150; spider1 slides in diagonally until the scene ends.
  two.moves = {
      {"back", 8, 16, {{Prop::Scale, 1.1}}, Ease::Linear, true},
      {"front", 8, 16, {{Prop::Scale, 1.3}}, Ease::Linear, true},
      {"character2", 8, 16, {{Prop::X, rel(60)}, {Prop::Y, rel(-15)}, {Prop::Scale, 0.9}}},
      {"stones2", 8, 16, {{Prop::X, rel(-40)}}},
      {"stones1", 8, 16, {{Prop::X, rel(80)}}},
      {"spider2", 9.6, 13.6, {{Prop::Y, -150}}, Ease::BackOut},
      {"spider1", 9.6, 16, {{Prop::X, 0}, {Prop::Y, -30}}, Ease::QuadOut},
  };
  return {one, two};
}

}  // namespace

Intro2State::Intro2State() : CutsceneState(scenes(), "music-intro", 1.5) {}

// The picture is anchored at its bottom left, so its height is added to y: a height of 400 gives
// 700. The moves of "world" leave Y alone and so do not undo this.
void Intro2State::buildExtras() {
  auto world = picture("world");
  world->setY(300 + world->content->height());
}

void Intro2State::endScene() { playChosenLevel(); }
