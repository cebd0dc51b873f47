/*
 * Describes a cutscene as tables of pictures and timed moves, which the constructor hands to
 * CutsceneState. Times are seconds on one clock for the whole sequence, so the scenes cover 0 to
 * 8, 8 to 16 and 16 to 24. Moves find their pictures, holders and layers by name, so a renamed
 * entry must be changed in both tables.
 */
#include "states/Intro1State.h"

#include "engine/QBSpriteBitmap.h"

using platform::Ease;
using platform::Prop;
using platform::rel;
using A = CutsceneState::Anchor;

namespace {

std::vector<CutsceneState::Scene> scenes() {
  CutsceneState::Scene one{.layerScale = 0.92, .layerX = 0, .layerY = -50};
  one.pictures = {
      // name         asset                   in        x    y    alpha scale
      {"background", "FHDIntro1_1bg", "layer1", 0, 0},
      {"character", "FHDIntro1_1character", "layer1", 260, 395, 0},
      {"trees", "FHDIntro1_1trees", "layer1", 0, 0, 1, 1.05},
  };
  // Plain numbers are end values and rel() is a change from the start: the character goes from
  // (260, 395) to (270, 300). Its fade from 3 to 5 s is a separate move that overlaps the drift.
  one.moves = {
      {"layer1", 0, 8, {{Prop::Scale, 0.9}}},
      {"background", 0, 8, {{Prop::X, -40}, {Prop::Y, 0}, {Prop::Scale, 0.97}}},
      {"character", 0, 8, {{Prop::X, rel(10)}, {Prop::Y, rel(-95)}, {Prop::Scale, 1.3}}},
      {"character", 3, 5, {{Prop::Alpha, 1}}, Ease::QuadOut},
      {"trees", 0, 8, {{Prop::X, -60}, {Prop::Y, -20}, {Prop::Scale, 1}}},
  };

  CutsceneState::Scene two{.layerScale = 0.9, .layerX = 0, .layerY = -50};
  two.pictures = {
      {"background2", "FHDIntro1_2bg", "layer2", 0, 0},
      {"world1", "FHDIntro1_2world1", "layer2", -50, 0},
      {"world2", "FHDIntro1_2world2", "layer2", 650, 280},
      {"characterA", "FHDIntro1_2character", "layer2", 170, 380, 0},
      {"characterB", "FHDIntro1_2character", "layer2", 220, 320, 0},
      {"flowers", "FHDIntro1_2flowers", "layer2", 700, 300, 0},
  };
  // Both characters use one asset and cross-fade from 12.8 to 14.8 s while drifting, A towards x
  // 250 and B towards x 380.
  two.moves = {
      {"background2", 8, 16, {{Prop::X, -50}}},
      {"world1", 8, 16, {{Prop::X, rel(50)}}},
      {"world2", 8, 16, {{Prop::X, rel(-150)}}},
      {"characterA", 8, 16, {{Prop::X, rel(80)}}},
      {"characterA", 10.4, 12.4, {{Prop::Alpha, 1}}, Ease::QuadOut},
      {"characterA", 12.8, 14.8, {{Prop::Alpha, 0}}, Ease::QuadOut},
      {"characterB", 8, 16, {{Prop::X, rel(160)}}},
      {"characterB", 12.8, 14.8, {{Prop::Alpha, 1}}, Ease::QuadOut},
      {"flowers", 8, 16, {{Prop::X, rel(-250)}}},
      {"flowers", 9.6, 11.6, {{Prop::Alpha, 1}}, Ease::QuadOut},
  };

  CutsceneState::Scene three{.layerScale = 0.83, .layerX = 0, .layerY = 0};
  three.holders = {{"back", "layer3"}, {"middle", "layer3"}, {"front", "layer3"}};
  three.pictures = {
      {"background3", "FHDIntro1_3bg", "back", 0, 0},
      {"character1", "FHDIntro1_3character1", "middle", -430, 820, 1, 1, 30, A::BottomLeft},
      {"character2", "FHDIntro1_3character2", "middle", 570, -450},
      {"character3", "FHDIntro1_3character3", "middle", 670, 300},
      {"thorn", "FHDIntro1_3thorn", "front", 0, 0},
  };
  // The front holder grows most and the back one least, which gives depth. BackOut carries
  // character1 slightly past its end pose before it settles; the name "shake" on that move is what
  // cue() answers.
  three.moves = {
      {"back", 16, 24, {{Prop::Scale, 1.1}}, Ease::Linear, true},
      {"middle", 16, 24, {{Prop::Scale, 1.3}}, Ease::Linear, true},
      {"front", 16, 24, {{Prop::Scale, 1.5}}, Ease::Linear, true},
      {"character1",
       17.6,
       20.8,
       {{Prop::Rotation, 0}, {Prop::X, -30}, {Prop::Y, 670}},
       Ease::BackOut,
       false,
       "shake"},
      {"character2", 20, 24, {{Prop::Y, -20}}, Ease::QuadOut},
      {"character3", 16, 24, {{Prop::X, rel(-110)}, {Prop::Y, rel(-40)}}},
  };
  return {one, two, three};
}

}  // namespace

Intro1State::Intro1State() : CutsceneState(scenes(), "music-intro", 1.5) {}

// Other names go on to the base class, so its own cues keep working.
void Intro1State::cue(const std::string& name) {
  if (name == "shake") return temblarClip(picture("character3"));
  CutsceneState::cue(name);
}

void Intro1State::endScene() { playChosenLevel(); }
