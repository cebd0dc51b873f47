#pragma once
// The story before chapter 1: the girl sets out, crosses the little worlds and meets the thorny
// garden. Three scenes, then the play state at the chosen level.
#include "states/CutsceneState.h"

class Intro1State : public CutsceneState {
 public:
  Intro1State();
  void endScene() override;

 protected:
  // "shake": the third character of the last scene starts to shake.
  void cue(const std::string& name) override;
};
