#pragma once
// The ending, after the last level: the wolf falls with the stones and the girl goes home. Two
// scenes to "music-end", then the credits.
#include "states/CutsceneState.h"

class Intro6State : public CutsceneState {
 public:
  Intro6State();
  void endScene() override;
  void prepareNextMusic() override;
};
