#pragma once
// The game-wide constants, the layout ratio, and the two variables that say which world and
// level are shown or played (never saved; 0 at every launch).
#include <array>
#include <string>

namespace platform {
struct Event;
}

class Defines {
 public:
  Defines() = delete;

  // World being shown or played, 0 to 4.
  static int CURRENTWORLD;
  // Level being played, counted over all worlds (world × 12 + level within the world, from
  // 0); 60 once the last level is completed.
  static int CURRENTLEVEL;

  // What a change of the two means; setCurrentLevel says what each does.
  enum class LevelMove {
    // `level` (0 to 59) is the one to play next: chosen on the level selection, the world's
    // first on the world selection, a story scene's, a replay's, the command line's.
    // CURRENTLEVEL = level, CURRENTWORLD = its world.
    Play,
    // `level` (0 to 59) was just completed. CURRENTLEVEL = level + 1 (12 after a world's
    // last, 60 after the game's), the next level; CURRENTWORLD stays `level`'s, the world just
    // played, which the level selection shows and the world selection opens on. Until a level
    // is chosen again the two do not name one level (WorldData::currentLevelText throws), and
    // nothing loads a level before that: continuing from a world's last level leads to the
    // world selection, a replay goes back with Play.
    Completed,
    // The world selection shows the world of `level` (a world's first level; out of 0 to 59:
    // the first world). CURRENTWORLD follows; CURRENTLEVEL is left until a world is chosen.
    ShowWorld,
  };
  // The one writer of CURRENTWORLD and CURRENTLEVEL: the world always follows from a level.
  // Throws std::out_of_range for a Play or Completed level outside 0 to 59.
  static void setCurrentLevel(int level, LevelMove move = LevelMove::Play);

  // The logical stage that layouts are written for, in stage units.
  static constexpr double DEFAULT_GAME_RESOLUTION_X = 800;
  static constexpr double DEFAULT_GAME_RESOLUTION_Y = 480;
  // The window's shape over the 5:3 stage's, at most 1 (Main::updateRatio); the two are equal
  // once it has run. Screens move right-anchored elements left by width × (1 − ratio).
  static double GAME_SCALE_RATIO_X;
  static double GAME_SCALE_RATIO_Y;

  static constexpr int WORLD_COUNT = 5;
  static constexpr int LEVELS_PER_WORLD = 12;
  // Title line, line break, subtitle in double quotation marks.
  static const std::array<std::string, WORLD_COUNT> WORLD_NAMES;
  // A world opens when the totals over all levels reach both of its thresholds.
  static constexpr std::array<int, WORLD_COUNT> REQUIRED_APPLES{0, 17, 34, 50, 75};
  static constexpr std::array<int, WORLD_COUNT> REQUIRED_RABBITS{0, 7, 14, 21, 28};

  // A desktop build (a window, keys, a way to quit); phones and tablets have none of these.
#if defined(__ANDROID__) || defined(WICKFEN_TOUCH_BUILD)
  static constexpr bool DESKTOP = false;
#else
  static constexpr bool DESKTOP = true;
#endif

  // Multiplied into the scale of armature bodies by element and button code.
  static constexpr double ATLAS_SCALE = 2;

  // The game's sounds, in the order Main registers them: the name every screen plays it by
  // and the catalogue asset that holds it.
  struct SoundEntry {
    const char* name;
    const char* asset;
  };
  static constexpr int SOUND_COUNT = 19;
  static const std::array<SoundEntry, SOUND_COUNT> SOUNDS;
  // Arrangements (other renderings) of those sounds, which Main registers with them; each is
  // the file audio/<name>.wav. The level music of each chapter, all played as "music-game"
  // (the first is the registered file itself), and the steps of the flower chime, climbing
  // the level music's scale (the first is "flower" itself), and the tick of the
  // level-complete window's flower count.
  static const std::array<std::string, WORLD_COUNT> LEVEL_MUSIC;
  static constexpr int FLOWER_CHIME_STEPS = 8;
  static const std::array<std::string, FLOWER_CHIME_STEPS> FLOWER_CHIMES;
  static constexpr const char* FLOWER_COUNT = "flower-count";
  // The level music for CURRENTLEVEL, or for a level: its chapter's (the first chapter's
  // outside the sixty).
  static std::string levelMusic();
  static std::string levelMusicFor(int level);

  // The game's data folder (levels, art, figures, audio, text). The entry point sets it from
  // --data-dir before Main is built; Main looks it up when it is still empty.
  static std::string DATA_DIR;

  // The publisher's web page address: the setting "sponsor_url" (docs/settings.md), empty
  // when unset.
  static std::string LINK_SPONSOR();
  // Opens LINK_SPONSOR in the browser. The event is ignored, so this can serve as a click
  // handler. Does nothing (false) when the setting is unset or not an http or https address.
  static bool gotoSponsor(const platform::Event* ignored = nullptr);
};
