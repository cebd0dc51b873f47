#pragma once
// The screen on which one level is played. A new PlayState is made for every run of a level
// (entering it, each restart after a death, a replay, the next level); nothing carries over
// between runs but Defines::CURRENTWORLD / CURRENTLEVEL and the progress record.
//
// Elements reach the running play state through the engine's current state at construction
// (PlayState::current()); they keep it as a std::weak_ptr (or a raw pointer used only while
// the element is updated), never as a shared_ptr: the state owns its members.
//
// Coordinates: world units (one stage point at camera scale 1), x right, y down. `content` is
// the camera: its position and scale map `gameLayer` (world) to the stage.
//
// Step (update), while isPlaying: pause-button tap filter, members, collisions (enemies,
// items, planets: the heroine's reaction first), parallax, head-up apples, follow, loss,
// tap cleared. Landing on the last planet completes the level (planetChanged).
#include "engine/QBRect.h"
#include "engine/QBState.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
struct Event;
class Tween;
}  // namespace platform

class QBArmature;
class QBBasic;
class QBGroup;
class QBObject;
class QBSpriteBitmap;
class HoverButton;
class Hero;
class Planet;
class Coin;
class Dust;
class ScreenClouds;
class Glide;
class LevelCompleteWindow;
class PauseMenu;
class KeyFocus;
class DeathCue;
class OverlayPanel;
struct LevelData;

class PlayState : public QBState {
 public:
  // The heroine dies when her y exceeds lowestPlanetY + DEATH_OFFSET_Y.
  static constexpr double DEATH_OFFSET_Y = 350;
  // While she flies the camera keeps her this far (× camera scale) from the left edge.
  static constexpr double FOLLOW_ANCHOR_X = 200;
  // Background x per unit of her x; `bg` is kept within [BG_MIN_X, 0].
  static constexpr double BG_PARALLAX = 0.05;
  static constexpr double BG_TOP_PARALLAX = 0.09;
  static constexpr double BG_MIN_X = -100;
  // Levels of the game (global indices 0 .. LEVEL_COUNT - 1).
  static constexpr int LEVEL_COUNT = 60;
  // Display frames a second while paused: only a few tweens and the figures' idle motion go
  // on, and a window drawing them at this rate costs a small share of a processor.
  static constexpr unsigned PAUSED_FRAMERATE = 10;
  // Engine steps between a death (or fall) and the request for the new run, during which the
  // frozen level shows what happened (DeathCue): 15 steps, 0.24 s. 0 restarts at once, as
  // sessions recorded before the cue existed were played (their logs say nothing of it).
  static constexpr int DEATH_CUE_STEPS_DEFAULT = 15;
  static int DEATH_CUE_STEPS;

  // The play state most recently set up (set in create); null before, and once it is gone.
  static std::weak_ptr<PlayState> REFERENCE;
  // The engine's current state when it is a PlayState, else null. Elements call this in their
  // constructors: the play state is current while it builds them.
  static std::shared_ptr<PlayState> current();
  // Starts global level `level` as the level selection does: the world and level positions,
  // the game music from the start, a new play state at the next step.
  static void startLevel(int level);

  // A level text from outside the catalogue (a designer's file, `wickfen --level-file`). While
  // one is set, every play state plays it in place of the catalogue's text, at the world and
  // level position of Defines::CURRENTWORLD / CURRENTLEVEL (their look; no hint picture).
  struct LevelFile {
    std::string path;  // names the level in messages
    std::string text;
  };
  static void setLevelFile(std::string path, std::string text);
  static void clearLevelFile();
  // The level file in use, or null.
  static const LevelFile* levelFile();

  PlayState();
  ~PlayState() override;
  PlayState(const PlayState&) = delete;
  PlayState& operator=(const PlayState&) = delete;

  // --- Display: back to front bg, bgTop, content (gameLayer), uiLayer ---

  // The camera container; starts at (0, 150), scale 1.
  std::shared_ptr<QBObject> content;
  // Child of content: every element, in world coordinates, in update order.
  std::shared_ptr<QBObject> gameLayer;
  // Head-up display, not moved by the camera: apples, pause menu, pause button, clouds, and
  // on completion the level-complete window.
  std::shared_ptr<QBObject> uiLayer;
  // Parallax backgrounds (far, near).
  std::shared_ptr<QBArmature> bg;
  std::shared_ptr<QBArmature> bgTop;

  // --- Play ---

  std::shared_ptr<Hero> hero;
  // Steps run only while true: false before set-up ends, while paused, after completion and
  // once the heroine is lost.
  bool isPlaying = false;
  // A tap arrived since the last step; the step that reads it clears it at its end.
  bool mouseClicked = false;

  // The world area the camera frames (set by planetChanged), and its margins.
  QBRect cameraRect{100, 100, 100, 100};
  QBRect cameraOffset{-100, -80, 100, 200};

  // Collision sets tested against the heroine each step; not members, update nothing.
  std::shared_ptr<QBGroup> enemyGroup;   // bats, wasps, spiders, wolves, crows, widows, smoke, ghosts
  std::shared_ptr<QBGroup> itemGroup;    // rabbits, apples
  std::shared_ptr<QBGroup> planetGroup;  // every planet

  // The level's planets in level order (the array order of the level text).
  std::vector<std::shared_ptr<Planet>> planets;
  // The planet she last settled on (the heroine writes it on landing), and the one after it.
  std::shared_ptr<Planet> currentPlanet;
  std::shared_ptr<Planet> nextPlanet;
  // The level's flowers.
  std::vector<std::shared_ptr<Coin>> coins;
  // The three head-up apples, alpha 0.25 until lit.
  std::vector<std::shared_ptr<QBArmature>> applesHud;

  // The level text being played, and where it came from (for messages).
  std::string levelString;
  std::string levelName;
  // The largest planet centre y of the level, at least 0.
  double lowestPlanetY = 0;
  double deathOffsetY = DEATH_OFFSET_Y;

  // The full-screen cloud cover.
  std::shared_ptr<ScreenClouds> screenClouds;
  std::shared_ptr<PauseMenu> pauseMenu;
  std::shared_ptr<HoverButton> pauseButton;
  std::shared_ptr<LevelCompleteWindow> levelComplete;
  // Hint picture of levels 0, 2 and 4 (in gameLayer, drawn, not updated); else null.
  std::shared_ptr<QBSpriteBitmap> tutoImage;
  // The black cover after the last level of the game; null before.
  std::shared_ptr<QBSpriteBitmap> blackSquare;
  // After the game's last level: the ending, readied while the result shows.
  std::shared_ptr<QBState> ending;

  // --- Engine hooks ---

  // Builds the factories it needs, becomes REFERENCE, initializeGame().
  void create() override;
  void update() override;
  void destroy() override;
  void onFocus() override;
  // Pauses, as the pause button does.
  void onFocusLost() override;

  // --- Set-up ---

  void initializeGame();
  // Parses the level text and builds its elements; ends with planetChanged() for the first
  // framing. False (and nothing built) when the text fails the level checks: the error is
  // kept in loadError() and the state leaves for the fallback screen.
  bool importLevel(const std::string& text);
  // Every fault of a level that could not be loaded, one a line; empty otherwise.
  const std::string& loadError() const { return _loadError; }

  // --- Calls elements make ---

  // On every landing (the heroine sets currentPlanet first) and once at the end of set-up:
  // frames currentPlanet and the next one, or completes the level on the last planet.
  void planetChanged();
  // A landing: the dust puff at her feet and the sound "dust".
  void addDust();
  // A landing on a shadow planet: a ghost rises where she stands.
  void addGhostAt(const std::shared_ptr<Planet>& planet);
  // A visible smoke trigger was touched: the screen clouds over.
  void cloudScreen();

  // Adds an element to gameLayer and to the members, and to `set` when given.
  void addElement(const std::shared_ptr<QBBasic>& element, const std::shared_ptr<QBGroup>& set = nullptr);

  // --- Handlers ---

  // Pointer-down on the state (and Space / Enter): latches the tap.
  void mouseClick(platform::Event* e = nullptr);
  // Pause button pointer-down and focus loss; nothing while the pause button is hidden.
  void pauseHandler(platform::Event* e = nullptr);
  // Resume button.
  void endPauseHandler(platform::Event* e = nullptr);
  // Level-complete window buttons; the pause menu's exit is menuHandler.
  void continueHandler(platform::Event* e = nullptr);
  void replayHandler(platform::Event* e = nullptr);
  void menuHandler(platform::Event* e = nullptr);
  // The R key and the pause menu's restart: the level from its start (nothing recorded);
  // after completion, a replay.
  void restartHandler();
  // The pause menu's settings and controls pages, over the paused level (`byKey`: the focus
  // ring shows at once). Keys go to them while they are up.
  void openSettings(bool byKey = false);
  void openHelp(bool byKey = false);
  // The page over the paused level, or null.
  const std::shared_ptr<OverlayPanel>& overlay() const { return _overlay; }
  void continueToEnd();
  void finishContinue();
  // isPlaying false, then asks the engine for `next`.
  void changeState(std::shared_ptr<QBState> next);
  // Freezes the level: tap listener off, isPlaying false, every tween and delayed call of the
  // game killed without completing.
  void endLevel();
  // After the last level of the game: the ending.
  void showEnding();

  // Whether the state is paused (pause menu up).
  bool paused() const;
  // The number of engine steps run while playing.
  long steps() const { return _steps; }
  // How many flowers have been attracted so far.
  int flowersAttracted() const;
  // Whether the level was completed in this run.
  bool completed() const { return _completed; }
  // Whether this run's level failed its checks (or its art could not be read).
  bool broken() const { return _broken; }
  // Whether a switch to another state has been asked for.
  bool leaving() const { return _leaving; }
  // Whether she was lost (death or fall) in this run: the cue shows, the restart follows.
  bool lost() const { return _lost; }
  // The cue of her loss, while it shows; null before.
  const DeathCue* deathCue() const { return _deathCue.get(); }
  // The landing puff, made at the first landing; null before.
  std::shared_ptr<Dust> dust() const { return _dust; }

  // What the latest run of a level came to, kept up to date as it plays (the session's result
  // line reads it). `level` is the global index, -1 before any run; apples and rabbits as
  // gathered (not the heroine's apples − 1); `steps` are playing steps.
  struct RunSummary {
    int level = -1;
    bool complete = false;
    int apples = 0;
    int rabbits = 0;
    int flowers = 0;
    int flowersTotal = 0;
    long steps = 0;
  };
  static RunSummary LAST_RUN;

  // --- Where the handlers lead ---

  // Makes the screens this state leads to: the level selection, the world selection, the
  // ending (the main menu until the ending scene exists) and, for a level that cannot be
  // played, the level selection. Tests replace them to see where a handler goes.
  struct Destinations {
    std::function<std::shared_ptr<QBState>()> selectLevel;
    std::function<std::shared_ptr<QBState>()> selectWorld;
    // After the game's last level: the ending scene (Intro6State).
    std::function<std::shared_ptr<QBState>()> ending;
    // A level that fails its checks.
    std::function<std::shared_ptr<QBState>()> brokenLevel;
  };
  static Destinations& destinations();
  static void resetDestinations();

 protected:
  // Builds the elements of a checked level, in the loader's order.
  void buildLevel(const LevelData& level);
  void completeLevel();
  // Death or fall: the same level again at the next step, nothing recorded.
  void lose();
  // Tells the player (on screen and on stderr) that the level cannot be played; the state
  // then goes to destinations().brokenLevel after a few seconds.
  void showBrokenLevel();
  void updateSummary();
  void listenForTaps(bool on);
  // Space and Enter tap; Escape (and a controller's Start) pauses and resumes; R restarts.
  // While the pause menu or the level-complete buttons are up, the arrows move a focus ring
  // over their buttons and Enter or Space chooses.
  void listenForKeys();
  void onKey(int keyCode);
  // The focus of the panel that is up (set up afresh when it changes), or null.
  KeyFocus* panelFocus();
  // Whether the stage's last pointer position lies on the pause button.
  bool pointerOnPauseButton() const;

  std::shared_ptr<Dust> _dust;
  std::unique_ptr<KeyFocus> _focus;
  std::shared_ptr<OverlayPanel> _overlay;
  // Which panel _focus holds: 0 none, 1 the pause menu, 2 the level-complete window.
  int _focusPanel = 0;
  // The parallax glides of bg and bgTop, retargeted every step.
  std::unique_ptr<Glide> _bgGlide;
  // The camera's latest glide after her flight.
  std::weak_ptr<platform::Tween> _follow;
  std::unique_ptr<Glide> _bgTopGlide;
  std::string _loadError;
  bool _completed = false;
  // A switch to another state has been asked for: every leaving handler is done.
  bool _leaving = false;
  bool _broken = false;
  long _brokenSteps = 0;
  bool _lost = false;
  int _lostSteps = 0;
  // A pause asked for (a key, the window's focus lost) while her loss shows: the level that
  // follows starts paused, so the player is never left with a level running unwatched.
  bool _pauseAsked = false;
  bool _startPaused = false;
  std::unique_ptr<DeathCue> _deathCue;
  bool _tapsOn = false;
  // The latched tap came (also) from Space or Enter, which the pause button's filter spares.
  bool _keyTapped = false;
  long _steps = 0;

 private:
  // The camera's frame of a planet and the next one (cx, cy, cd: the first's centre and
  // diameter), before any flower raises its top (`top`: the planets' top), and the content
  // scale that shows a frame.
  QBRect framing(double cx, double cy, double cd, double nx, double ny, double nd, double* top = nullptr) const;
  static double framingScale(const QBRect& r);
  // The largest content scale the camera ever shows the level at.
  double largestViewScale(const LevelData& level) const;
  // The panels' pictures have textures only while they show (ResourceData::getBitmapLater).
  void openPanelTextures(const platform::DisplayObject& panel, const platform::DisplayObject* hidden);
  template <typename Panel>
  static const platform::DisplayObject* hiddenMoreGames(const Panel& panel);
  void showPauseMenu(bool shown);
  void openOverlay(const std::function<std::shared_ptr<OverlayPanel>()>& make, bool byKey);
  bool _pauseTextures = false;
  bool _windowTextures = false;
  // The largest content scale the camera shows the level at (largestViewScale).
  double _viewScale = 1;

  struct Listeners;
  std::unique_ptr<Listeners> _listeners;
};
