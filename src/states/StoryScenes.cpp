/*
 * Turns a level or a scene number into a newly made story state; introForLevel() works out the
 * chapter and leaves the making to storyScene().
 */
#include "states/StoryScenes.h"

#include "app/Defines.h"
#include "states/CreditsState.h"
#include "states/Intro1State.h"
#include "states/Intro2State.h"
#include "states/Intro3State.h"
#include "states/Intro4State.h"
#include "states/Intro5State.h"
#include "states/Intro6State.h"

std::shared_ptr<QBState> introForLevel(int level) {
  // The sign is tested apart because -12 % 12 is 0 and would pass for a chapter's start.
  if (level < 0 || level % Defines::LEVELS_PER_WORLD != 0) return nullptr;
  const int chapter = level / Defines::LEVELS_PER_WORLD;
  // Chapters count from 0 and scenes from 1: level 24, at 12 levels a chapter, gives chapter 2 and
  // scene 3.
  return chapter < Defines::WORLD_COUNT ? storyScene(chapter + 1) : nullptr;
}

std::shared_ptr<QBState> storyScene(int number) {
  switch (number) {
    case 1:
      return std::make_shared<Intro1State>();
    case 2:
      return std::make_shared<Intro2State>();
    case 3:
      return std::make_shared<Intro3State>();
    case 4:
      return std::make_shared<Intro4State>();
    case 5:
      return std::make_shared<Intro5State>();
    case 6:
      return std::make_shared<Intro6State>();
    case 7:
      return std::make_shared<CreditsState>();
    default:
      return nullptr;
  }
}
