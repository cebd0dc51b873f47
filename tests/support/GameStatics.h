#pragma once
// The game-wide statics that the game's test fixtures put back to their start-of-run values
// before and after each test. Header only: only the test folders that link the game include it.
#include "app/Defines.h"
#include "app/Main.h"
#include "app/ResourceData.h"
#include "engine/QBBasic.h"
#include "engine/QBGlobals.h"
#include "platform/audio/SoundManager.h"
#include "platform/skeleton/WorldClock.h"
#include "platform/tween/Tweens.h"
#include "plugins/PlayerSettings.h"
#include "services/AdvertisingIdReader.h"
#include "services/AttributionTracker.h"
#include "services/DebugConsole.h"
#include "services/GameAnalytics.h"
#include "services/ServiceOutlet.h"
#include "services/Settings.h"
#include "ui/ChapterNews.h"

namespace testsupport {

// No settings (nor player settings), every outside service reset and no outlet, no sound registered, world and level
// 0, layout ratio 1, no data folder, the maker splash first and bars outside 5:3 to 16:9.
inline void resetGameStatics() {
  services::Settings::setCurrent(services::Settings());
  services::GameAnalytics::instance().reset();
  services::AttributionTracker::instance().reset();
  services::DebugConsole::instance().reset();
  services::AdvertisingIdReader::setInstance(nullptr);
  services::ServiceOutlet::setCurrent(nullptr);
  platform::SoundManager::instance().reset();
  PlayerSettings::reset();
  Defines::CURRENTWORLD = Defines::CURRENTLEVEL = 0;
  Defines::GAME_SCALE_RATIO_X = Defines::GAME_SCALE_RATIO_Y = 1;
  Defines::DATA_DIR.clear();
  Main::DEV_SCREEN = false;
  Main::STRETCH = false;
  ChapterNews::reset();
}

// No figure or picture loaded, nothing animating: the factory and picture caches and the
// animation clock emptied, every tween killed.
inline void clearFigureCaches() {
  QBGlobals::resetFactoryCache();
  ResourceData::clearPictureCache();
  platform::WorldClock::shared().clear();
  platform::Tweens::killAll();
}

// clearFigureCaches, then the animation clock at time scale 1, engine steps of 16 ms, the
// debugger off and the catalogue's scale multiplier 1.
inline void resetFigureStatics() {
  clearFigureCaches();
  platform::WorldClock::shared().setTimeScale(1);
  QBGlobals::DEBUGGER_ENABLED = false;
  QBGlobals::elapsed = 0.016;
  QBBasic::SCALE_MULTIPLIER = 1;
}

}  // namespace testsupport
