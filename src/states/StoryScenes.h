#pragma once
// Which story scene goes where: the intro before the first level of each chapter (the level
// selection asks introForLevel when a level is chosen) and the scenes by number for review.
#include <memory>

class QBState;

// The intro to play before global level `level`: Intro1State for 0, Intro2State for 12, ...
// Intro5State for 48; null for every other level (the play state follows directly).
std::shared_ptr<QBState> introForLevel(int level);

// Story scenes by number: 1 to 5 the intros, 6 the ending, 7 the credits; null otherwise.
std::shared_ptr<QBState> storyScene(int number);
// The highest number storyScene knows.
inline constexpr int STORY_SCENE_COUNT = 7;
