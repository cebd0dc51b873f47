#pragma once
// Starting a level or a story scene at once, from the command line, as the game would reach it.
#include "platform/display/DisplayObject.h"

#include <memory>

// Once the root has made its first screen, starts `level` as the level selection would
// (PlayState::startLevel), at the first frame with a state: the same frame of a session each
// time, so a replay starts it exactly where the recording did. Keep it alive while it waits.
class LevelStarter {
 public:
  explicit LevelStarter(int level);

 private:
  std::shared_ptr<platform::DisplayObject> _node;
  bool _done = false;
};

// Once the root has made its first screen, starts story scene `number` (storyScene: 1 to 5
// the intros, each followed by the first level of its chapter, 6 the ending, 7 the credits) as
// the game would reach it. Keep it alive while it waits.
class SceneStarter {
 public:
  explicit SceneStarter(int number);

 private:
  std::shared_ptr<platform::DisplayObject> _node;
  bool _done = false;
};
