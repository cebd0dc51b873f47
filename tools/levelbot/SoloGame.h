#pragma once
// The game as the solver plays it: in this process, exactly as `wickfen --replay` plays a log
// (same data, seed, viewport, frame times and level start), so every frame played is a frame
// of the session log it writes. Taps are a pointer down and up at one stage point, away from
// the pause button.
#include "app/GameLaunch.h"
#include "app/Starters.h"
#include "app/Main.h"
#include "elements/Apple.h"
#include "elements/Coin.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"
#include "platform/Random.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "states/PlayState.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace levelbot {

constexpr double TAP_X = 400;
constexpr double TAP_Y = 300;
// Frames played after the completion (7 s), so the log ends on the level-complete window with
// its count-up done and its buttons shown.
constexpr int FRAMES_AFTER_COMPLETION = 420;
// The first frames before she may jump: her arrival lasts 0.45 s.
constexpr int MAX_ARRIVAL_FRAMES = 120;

inline double wrap180(double a) {
  a = std::fmod(a, 360);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// --- The game, as a replay runs it ---

// What the solver reads of the game after a frame.
struct View {
  bool sameRun = false;  // the play state of the first run is still current
  bool alive = false;
  bool preparing = true;
  bool jumping = false;
  bool doubleJumped = false;
  bool complete = false;
  int planet = -1;  // her planet's index, -1 in the air
  double angle = 0;
  double x = 0, y = 0;
  int apples = 0, rabbits = 0, flowers = 0;
  long steps = 0;  // playing steps so far
  bool inView = true;  // her centre lies on the stage (inside the camera's view)
};

class Game {
 public:
  // `saveDir` is emptied first: every run starts as a first run, as a replay does.
  Game(int level, uint64_t seed, const std::string& saveDir) {
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
    std::filesystem::create_directories(saveDir, ec);
    platform::Store::setFolder(saveDir);
    QBGlobals::DEBUGGER_ENABLED = false;
    PlayState::LAST_RUN = {};
    log.seed = seed;
    log.level = level;
    platform::seedRandom(seed);
    backend = std::make_unique<platform::HeadlessBackend>(1280, 768);
    backend->setDrawEveryFrame(false);
    log.viewportWidth = backend->stage().viewportWidth();
    log.viewportHeight = backend->stage().viewportHeight();
    game = std::make_shared<Main>();
    backend->stage().addChild(game);
    starter = std::make_unique<LevelStarter>(level);
  }

  void frame(bool tap) {
    if (tap) backend->tap(TAP_X, TAP_Y);
    log.frames.push_back(backend->runFrame());
    if (!run) {
      auto s = PlayState::current();
      if (s && s->hero) run = s.get();
    }
  }

  View view() const {
    View v;
    auto s = PlayState::current();
    if (!s || s.get() != run || !s->hero) return v;
    v.sameRun = true;
    const Hero& h = *s->hero;
    v.alive = h.alive;
    v.preparing = h.preparing;
    v.jumping = h.jumping;
    v.doubleJumped = h.doubleJumped;
    v.complete = s->completed();
    v.planet = h.planet ? h.planet->index : -1;
    v.angle = h.rotation();
    v.x = h.x();
    v.y = h.y();
    v.apples = h.applesCollected + 1;
    v.rabbits = h.rabbitsCollected;
    v.flowers = s->flowersAttracted();
    v.steps = s->steps();
    const platform::Point o = h.localToGlobal({0, 0});
    const auto& stage = backend->stage();
    v.inView = o.x >= 0 && o.x <= stage.stageWidth() && o.y >= 0 && o.y <= stage.stageHeight();
    return v;
  }

  // What she has not gathered: flowers (index and place in the level), apples (place).
  std::vector<std::string> missing() const {
    std::vector<std::string> out;
    auto s = PlayState::current();
    if (!s || s.get() != run) return out;
    for (size_t i = 0; i < s->coins.size(); ++i)
      if (!s->coins[i]->attracted) out.push_back("flower " + std::to_string(i));
    if (s->itemGroup)
      for (const auto& m : s->itemGroup->members) {
        auto a = std::dynamic_pointer_cast<Apple>(m);
        if (a && a->alive) {
          std::ostringstream o;
          o << "apple at (" << std::lround(a->x()) << ", " << std::lround(a->y()) << ")";
          out.push_back(o.str());
        }
      }
    if (s->hero && s->hero->rabbitsCollected == 0) out.push_back("the rabbit");
    return out;
  }

  int frames() const { return static_cast<int>(log.frames.size()); }

  // Takes the game down before the backend, as the executable does.
  ~Game() {
    platform::Tweens::killAll();
    if (game) game->removeFromParent();
    game.reset();
    starter.reset();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  SessionLog log;
  std::unique_ptr<platform::HeadlessBackend> backend;
  std::shared_ptr<Main> game;
  std::unique_ptr<LevelStarter> starter;
  const PlayState* run = nullptr;
};

// Plays the game from a fresh start with the taps given (absolute frames), frame for frame.
class Player {
 public:
  Player(int level, uint64_t seed, std::string saveDir)
      : _level(level), _seed(seed), _save(std::move(saveDir)) {}
  std::unique_ptr<Game> replay(const std::vector<int>& taps, int frames) const {
    auto g = std::make_unique<Game>(_level, _seed, _save);
    size_t next = 0;
    for (int f = 0; f < frames; ++f) {
      const bool tap = next < taps.size() && taps[next] == f;
      if (tap) ++next;
      g->frame(tap);
    }
    return g;
  }
  const std::string& saveDir() const { return _save; }
  uint64_t seed() const { return _seed; }
  // A fresh game played to the end of her arrival (she may jump from the next frame).
  std::unique_ptr<Game> arrive() const {
    auto g = replay({}, 0);
    for (int n = 0; n < MAX_ARRIVAL_FRAMES && (g->view().preparing || !g->view().sameRun); ++n)
      g->frame(false);
    return g;
  }

 private:
  int _level;
  uint64_t _seed;
  std::string _save;
};

}  // namespace levelbot
