#include "app/Starters.h"

#include "app/Defines.h"
#include "engine/QBGlobals.h"
#include "platform/audio/SoundManager.h"
#include "states/PlayState.h"
#include "states/StoryScenes.h"

SceneStarter::SceneStarter(int number) : _node(std::make_shared<platform::DisplayObject>()) {
  _node->addEventListener(platform::EventType::EnterFrame, [this, number](platform::Event&) {
    if (_done || !QBGlobals::state()) return;
    _done = true;
    // As the level selection leaves for an intro: the chapter's first level chosen and the
    // game music started, which the scene stops at once.
    if (number <= Defines::WORLD_COUNT) Defines::setCurrentLevel((number - 1) * Defines::LEVELS_PER_WORLD);
    auto& sounds = platform::SoundManager::instance();
    sounds.stopAll();
    sounds.play("music-game", 1, true);
    QBGlobals::switchState(storyScene(number));
  });
}

LevelStarter::LevelStarter(int level) : _node(std::make_shared<platform::DisplayObject>()) {
  _node->addEventListener(platform::EventType::EnterFrame, [this, level](platform::Event&) {
    if (_done || !QBGlobals::state()) return;
    _done = true;
    PlayState::startLevel(level);
  });
}
