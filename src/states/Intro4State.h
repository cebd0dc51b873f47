#pragma once
// The story before chapter 4, the most dramatic: the mighty volcano. Its first cut is a white
// flash, its second scene shakes to "music-end", and its last scene closes with a slow fade
// straight into the play state of chapter 4.
#include "states/CutsceneState.h"

class Intro4State : public CutsceneState {
 public:
  // The slow closing fade after the last scene, seconds.
  static constexpr double END_FADE = 2;

  // The flash, above the black cover.
  std::shared_ptr<QBSpriteBitmap> whiteSquare;

  Intro4State();
  // The scenes' pictures and the flash's.
  void prepare() override;
  void endScene() override;

  // The music of the quake: "music-intro" ends, "music-end" plays once.
  void endLoop();
  // At 24 s: taps off, the cover darkens over END_FADE, then endScene.
  void showEnd();
  using CutsceneState::temblarClip;
  // The quake: `clip` itself goes 5 units up over 0.2 s and back, 41 swings (with flashes and
  // shaking reduced, 1.5 units in 14 slow swings over the same time).
  void temblarClip(const std::shared_ptr<platform::DisplayObject>& clip);

 protected:
  void cue(const std::string& name) override;
  void addCoverFades(int scene) override;
  void buildExtras() override;
};
