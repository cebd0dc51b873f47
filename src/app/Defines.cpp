/*
 * Holds the storage behind the game-wide values and the lookups built on them. A level number
 * counted over all worlds is the common key: dividing it by LEVELS_PER_WORLD gives its world, and
 * the same quotient picks the chapter's music. setCurrentLevel writes the pair of current values,
 * and levelMusic later reads CURRENTLEVEL from it. The sponsor functions keep no state here and
 * ask the settings again at each call.
 */
#include "app/Defines.h"

#include "platform/Host.h"
#include "services/Settings.h"

#include <iostream>
#include <stdexcept>

int Defines::CURRENTWORLD = 0;
int Defines::CURRENTLEVEL = 0;

void Defines::setCurrentLevel(int level, LevelMove move) {
  constexpr int kLevels = WORLD_COUNT * LEVELS_PER_WORLD;
  const bool inRange = level >= 0 && level < kLevels;
  switch (move) {
    case LevelMove::Play:
    case LevelMove::Completed:
      // Checked before either variable is written, so a throw leaves both as they were.
      if (!inRange)
        throw std::out_of_range("Defines::setCurrentLevel: no level " + std::to_string(level) + " (0 to " +
                                std::to_string(kLevels - 1) + ")");
      CURRENTWORLD = level / LEVELS_PER_WORLD;
      // Completing level 11 keeps world 0 but stores 12, so levelMusic() already answers with the
      // second chapter's music.
      CURRENTLEVEL = move == LevelMove::Play ? level : level + 1;
      return;
    case LevelMove::ShowWorld:
      CURRENTWORLD = inRange ? level / LEVELS_PER_WORLD : 0;
      return;
  }
}

double Defines::GAME_SCALE_RATIO_X = 1;
double Defines::GAME_SCALE_RATIO_Y = 1;
std::string Defines::DATA_DIR;

const std::array<std::string, Defines::WORLD_COUNT> Defines::WORLD_NAMES{
    "Chapter I\n\"The garden of thorns\"", "Chapter II\n\"The dangerous hills\"",
    "Chapter III\n\"The phantom woods\"",  "Chapter IV\n\"The mighty vulcano\"",
    "Chapter V\n\"The Wolf's cave\"",
};

// SOUND_COUNT must grow with this list: an extra entry does not compile, but a missing one leaves
// null pointers at the end.
const std::array<Defines::SoundEntry, Defines::SOUND_COUNT> Defines::SOUNDS{{
    {"music-main", "MusicMain"},
    {"music-game", "MusicGame"},
    {"music-game-end", "MusicGameEnd"},
    {"music-intro", "MusicIntro"},
    {"music-dog", "MusicDog"},
    {"music-end", "MusicEnd"},
    {"music-love", "MusicLove"},
    {"music-credits", "MusicCredits"},
    {"flower", "SoundFlower"},
    {"flowers", "SoundFlowers"},
    {"jump", "SoundJump"},
    {"rabbit", "SoundRabbit"},
    {"apple", "SoundApple"},
    {"fall", "SoundFall"},
    {"lobo", "SoundLobo"},
    {"wolf", "SoundWolf"},
    {"dust", "SoundDust"},
    {"laugh", "SoundLaugh"},
    // Desktop feedback beside the touch game's sounds: a tap on a closed chapter or level.
    {"locked", "SoundLocked"},
}};

const std::array<std::string, Defines::WORLD_COUNT> Defines::LEVEL_MUSIC{
    "music-game", "music-game-autumn", "music-game-night", "music-game-volcano", "music-game-caves"};

const std::array<std::string, Defines::FLOWER_CHIME_STEPS> Defines::FLOWER_CHIMES{
    "flower", "flower-2", "flower-3", "flower-4", "flower-5", "flower-6", "flower-7", "flower-8"};

std::string Defines::levelMusic() { return levelMusicFor(CURRENTLEVEL); }

std::string Defines::levelMusicFor(int level) {
  // CURRENTLEVEL is 60 after the last level, and 60 / 12 = 5 would index past the five entries.
  const bool inGame = level >= 0 && level < WORLD_COUNT * LEVELS_PER_WORLD;
  return LEVEL_MUSIC[static_cast<size_t>(inGame ? level / LEVELS_PER_WORLD : 0)];
}

std::string Defines::LINK_SPONSOR() {
  return services::Settings::current().get(services::Settings::SPONSOR_URL);
}

bool Defines::gotoSponsor(const platform::Event*) {
  const std::string url = LINK_SPONSOR();
  // An unset address is a normal case and stays silent; only a malformed one is reported.
  if (url.empty()) return false;
  if (!platform::isWebAddress(url)) {
    std::cerr << "settings: sponsor_url is not an http or https address; the publisher's page "
                 "is not opened\n";
    return false;
  }
  return platform::Host::current().openURL(url);
}
