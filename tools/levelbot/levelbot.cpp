// wickfen-levelbot: the level solver. Plays a level file in the real game and finds tap
// timings, jump by jump, for a session that completes the level (the "win" session) and for
// one that completes it with every flower, the three apples and the rabbit (the "full"
// session); writes each as a session log that `wickfen --replay` plays back to the same
// result, and reports for each jump of the route its tap window: how many steps early or late
// the tap may come and the jump still lands safely (and, for the full route, still gathers as
// much).
//
// The game runs in this process exactly as `wickfen --replay` runs a log: same data, seed,
// viewport, frame times and level start, so every frame the solver plays is a frame of the
// log. Taps are a pointer down and up at one stage point (400, 300), away from the pause
// button. A draft level file is played in the slot it names (worldWlevelL.json, or --level):
// the solver stages a data folder in which that slot holds the draft and every other file is
// the real one.
//
// Search. From the planet she stands on, every frame of a window about 1.1 laps of her run
// long is tried as the jump without an air tap, and (when the goal needs it) every second frame
// with an air tap every second frame of the flight; the most promising tries then get their
// neighbours, frame by frame, to measure their tap windows exactly. A try is played out by a
// forked copy of the game (the parent has already played everything before it) until she
// lands and stands for a moment, dies, or falls; results go to shared memory, so the game is
// never copied or rewound and the jobs run side by side. A try is good when it lands safely on
// the next planet (win) or does so having gathered the most that any try gathers there (full).
// Among good tries the solver prefers the widest tap window centred on the tap, a plain jump
// over an air jump, then the earliest. When no try from a planet is good, it goes back a planet
// and takes that planet's next candidate (a different landing); a wall-clock budget bounds it
// all, and a run that finds nothing names the furthest planet reached and why it stopped.
//
// Plan (--plan): the designer says how to leave each planet, as "ANGLE" or "ANGLE+AIR" per
// planet, comma-separated: jump when her angle on the planet reaches ANGLE (degrees, 0 up,
// clockwise), and tap again AIR frames after the jump. Before a planet's jump she first runs
// over the planet's rabbit. No search: this shapes a level's arcs, and with --path writes her
// flight, frame by frame, for placing flowers along it (tools/levelbot/lay_flowers.py);
// --tolerance R shows how far each of its taps may drift and still gather as much.
//
//   wickfen-levelbot drafts/world2level3.json --win w.log --full f.log --report r.json
//   wickfen-levelbot --level 2 --plan "35,40+20,50" --path arcs.csv
#include "Defines.h"
#include "GameLaunch.h"
#include "Main.h"
#include "elements/Apple.h"
#include "elements/Coin.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "elements/Rabbit.h"
#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"
#include "engine/armature/QBArmature.h"
#include "engine/ui/HoverButton.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Paths.h"
#include "platform/display/Geometry.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "states/PlayState.h"

#include <nlohmann/json.hpp>

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double TAP_X = 400;
constexpr double TAP_Y = 300;
// A flight longer than this many frames is a fall.
constexpr int MAX_FLIGHT_FRAMES = 420;
// A landing is safe when she still stands on that planet this many frames later.
constexpr int SAFE_FRAMES = 10;
// Frames played after the completion (7 s), so the log ends on the level-complete window with
// its count-up done and its buttons shown.
constexpr int FRAMES_AFTER_COMPLETION = 420;
// The first frames before she may jump: her arrival lasts 0.45 s.
constexpr int MAX_ARRIVAL_FRAMES = 120;
// The jump window is about 1.1 laps, within these bounds (frames).
constexpr int MIN_WINDOW = 30;
constexpr int MAX_WINDOW = 400;
// Tap windows are measured up to this many frames either way; wider counts as this wide.
constexpr int WINDOW_REACH = 8;
// Candidates whose neighbours are measured frame by frame, per planet.
constexpr int REFINED = 6;
// Candidates kept per planet for going back, and how often one planet is searched at most
// (from different landings) before the solver gives up on it.
constexpr int KEPT = 3;
constexpr int MAX_VISITS = 4;

double wrap180(double a) {
  a = std::fmod(a, 360);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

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
};

class Game {
 public:
  // `saveDir` is emptied first: every run starts as a first run, as a replay does.
  Game(int level, uint64_t seed, const std::string& saveDir) {
    std::error_code ec;
    fs::remove_all(saveDir, ec);
    fs::create_directories(saveDir, ec);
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

// --- Tries ---

enum Outcome : int { UNTRIED = 0, LANDED, BACK, KILLED, FELL, UNSAFE, NO_JUMP };

const char* outcomeName(int o) {
  switch (o) {
    case LANDED:
      return "land";
    case BACK:
      return "fall back on the planet";
    case KILLED:
      return "are killed";
    case FELL:
      return "fall";
    case UNSAFE:
      return "land and die at once";
    case NO_JUMP:
      return "give no jump";
    default:
      return "untried";
  }
}

struct Try {
  int outcome = UNTRIED;
  int landed = -1;  // planet reached
  int apples = 0, rabbits = 0, flowers = 0;
  int frames = 0;  // frames from the jump's tap to the landing
  long steps = 0;  // playing steps at the landing
  bool complete = false;
};

// Plays on from a tap just given until she lands (and stands SAFE_FRAMES more), dies or falls;
// `planet` is where she jumped. The game is left SAFE_FRAMES past the landing.
Try playOut(Game& g, int planet, int tapFrame) {
  Try t;
  View last = g.view();
  for (int n = 0; n < MAX_FLIGHT_FRAMES; ++n) {
    const View v = g.view();
    if (!v.sameRun || !v.alive) {
      t.outcome = !v.sameRun && last.alive ? FELL : KILLED;
      return t;
    }
    if (!v.jumping && v.planet >= 0) {
      t.outcome = v.planet == planet ? BACK : LANDED;
      t.landed = v.planet;
      t.apples = v.apples;
      t.rabbits = v.rabbits;
      t.flowers = v.flowers;
      t.complete = v.complete;
      t.frames = g.frames() - tapFrame;
      t.steps = v.steps;
      if (t.complete) return t;
      for (int s = 0; s < SAFE_FRAMES; ++s) {
        g.frame(false);
        const View w = g.view();
        if (!w.sameRun || !w.alive || w.planet != v.planet) {
          t.outcome = UNSAFE;
          return t;
        }
      }
      return t;
    }
    last = v;
    g.frame(false);
  }
  t.outcome = FELL;
  return t;
}

// Shared memory for the results of forked tries.
template <class T>
class SharedArray {
 public:
  explicit SharedArray(size_t n) : _n(n) {
    void* p = mmap(nullptr, sizeof(T) * n, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
    _p = static_cast<T*>(p);
    for (size_t i = 0; i < n; ++i) new (_p + i) T();
  }
  ~SharedArray() { munmap(_p, sizeof(T) * _n); }
  SharedArray(const SharedArray&) = delete;
  SharedArray& operator=(const SharedArray&) = delete;
  T& operator[](size_t i) { return _p[i]; }
  const T& operator[](size_t i) const { return _p[i]; }

 private:
  T* _p = nullptr;
  size_t _n = 0;
};

struct LevelInfo {
  std::string file;
  std::string name;  // worldWlevelL
  int level = -1;    // global slot
  LevelData data;
  nlohmann::json json;
};

enum class Goal { WIN, FULL };
const char* goalName(Goal g) { return g == Goal::WIN ? "win" : "full"; }

struct SearchOptions {
  int jobs = 2;
  int maxAir = 70;  // air taps tried up to this many frames after the jump
  int airStep = 3;  // the first pass tries every airStep-th jump frame and air frame
  // Full goal: each flight gathers what lies left of the next planet (the designed arcs), and
  // no air jumps are tried from a planet where a plain jump already does. Without it, each
  // flight gathers the most any try gathers, and air jumps are tried everywhere: the solver
  // looks again so when the designed arcs leave something behind.
  bool designedArcs = true;
  bool air = true;  // try air jumps at all
  double windowLaps = 1.1;
  double budget = 240;  // seconds of wall clock for one goal
};

// A tap window: frames (and steps) early and late the tap may move, up to WINDOW_REACH.
struct Window {
  int early = 0, late = 0;
  bool earlyCapped = false, lateCapped = false;  // as wide as the reach: maybe wider
  int narrowest() const { return std::min(early, late); }
};

struct Choice {
  int k = -1;  // frames after the window's start of the jump's tap
  int m = 0;   // frames after the jump of the air tap, 0 for none
  Try result;
  double angle = 0;
  Window jump, air;  // frames; air only with an air tap
  bool measured = false;
  int score = 0;
  double key = 0;  // smaller is better
  int robustness() const { return m > 0 ? std::min(jump.narrowest(), air.narrowest()) : jump.narrowest(); }
};

// The tries of one planet: window × (maxAir + 1) cells, cell (k, m).
class Grid {
 public:
  Grid(int window, int airSlots)
      : _window(window), _air(airSlots), _tries(static_cast<size_t>(window) * airSlots) {}
  bool inside(int k, int m) const { return k >= 0 && k < _window && m >= 0 && m < _air; }
  Try& at(int k, int m) { return _tries[static_cast<size_t>(k) * _air + m]; }
  const Try& at(int k, int m) const { return _tries[static_cast<size_t>(k) * _air + m]; }
  int window() const { return _window; }
  int airSlots() const { return _air; }

 private:
  int _window, _air;
  SharedArray<Try> _tries;
};

// Plays the requested cells of `grid` from game `g` (at the window's start), one forked child
// per jump frame and one grandchild per air tap; `g` is left at the window's end (or at the
// last jump frame asked for). `angles` and `steps` get her angle and the step count at each
// frame walked.
void evaluate(Game& g, Grid& grid, const std::vector<std::vector<int>>& wanted, int planet, int jobs,
              std::vector<double>& angles, std::vector<long>& steps) {
  int lastK = -1;
  for (int k = 0; k < grid.window(); ++k)
    if (!wanted[k].empty()) lastK = k;
  int live = 0;
  auto reap = [&live] {
    if (wait(nullptr) > 0) --live;
  };
  for (int k = 0; k <= lastK; ++k) {
    if (static_cast<int>(angles.size()) <= k) {
      angles.push_back(g.view().angle);
      steps.push_back(g.view().steps);
    }
    std::vector<int> airs;
    for (int m : wanted[k])
      if (m > 0) airs.push_back(m);
    const bool plain = std::find(wanted[k].begin(), wanted[k].end(), 0) != wanted[k].end();
    // The plain jump and the air jumps from frame k run in separate children, side by side.
    if (plain) {
      while (live >= jobs) reap();
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid < 0) throw std::runtime_error("fork failed");
      if (pid == 0) {
        const int tapFrame = g.frames();
        g.frame(true);
        Try t;
        t.outcome = NO_JUMP;
        grid.at(k, 0) = g.view().jumping ? playOut(g, planet, tapFrame) : t;
        _exit(0);
      }
      ++live;
    }
    if (!airs.empty()) {
      while (live >= jobs) reap();
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid < 0) throw std::runtime_error("fork failed");
      if (pid == 0) {
        const int tapFrame = g.frames();
        g.frame(true);
        if (!g.view().jumping) {
          for (int m : airs) grid.at(k, m).outcome = NO_JUMP;
          _exit(0);
        }
        // Air taps asked for after she has landed stay untried: they are no air taps.
        for (int m = 1; m <= airs.back(); ++m) {
          const View v = g.view();
          if (!v.sameRun || !v.alive || !v.jumping) break;
          if (std::binary_search(airs.begin(), airs.end(), m)) {
            const pid_t air = fork();
            if (air < 0) _exit(1);
            if (air == 0) {
              g.frame(true);
              grid.at(k, m) = playOut(g, planet, tapFrame);
              _exit(0);
            }
            waitpid(air, nullptr, 0);
          }
          g.frame(false);
        }
        _exit(0);
      }
      ++live;
    }
    g.frame(false);
  }
  while (live > 0) reap();
}

// A rabbit on the planet she lands on counts as gathered: she runs over it within a lap, and
// the next jump's search sees to it. So an air jump is not chosen just to land on it.
int score(const Try& t, const LevelInfo& info) {
  const auto& planets = info.data.planets;
  const bool rabbitAhead = t.rabbits == 0 && t.landed >= 0 && t.landed < static_cast<int>(planets.size()) &&
                           planets[t.landed].rabbit.has_value();
  return (t.apples + t.rabbits + (rabbitAhead ? 1 : 0)) * 1000 + t.flowers;
}

// How the tries of one planet went, for a planet from which nothing works.
std::string describeTries(const Grid& grid, int planet) {
  std::map<std::string, int> counts;
  for (int k = 0; k < grid.window(); ++k)
    for (int m = 0; m < grid.airSlots(); ++m) {
      const Try& t = grid.at(k, m);
      if (t.outcome == UNTRIED) continue;
      std::string what = outcomeName(t.outcome);
      if (t.outcome == LANDED) what += " on planet " + std::to_string(t.landed);
      ++counts[what];
    }
  std::ostringstream o;
  o << "from planet " << planet << ":";
  bool first = true;
  for (const auto& [what, n] : counts) {
    o << (first ? " " : ", ") << n << " " << what;
    first = false;
  }
  return o.str();
}

struct PlanetSearch {
  std::vector<Choice> candidates;  // best first
  std::string failure;             // when there is none
  int tried = 0;
};

// Every jump (and air jump) from the planet she stands on, over a window of frames starting at
// `start` (the game `player` replays to with `taps`).
PlanetSearch searchPlanet(const Player& player, const std::vector<int>& taps, int start,
                          const LevelInfo& info, int planet, Goal goal, const SearchOptions& o) {
  const double omega = std::fabs(Hero::RUN_SPEED + info.data.planets[planet].rotateSpeed);
  const int window =
      std::clamp(static_cast<int>(o.windowLaps * 360 / std::max(omega, 1.0) * 60), MIN_WINDOW, MAX_WINDOW);
  const int airSlots = o.air ? o.maxAir + 1 : 1;
  Grid grid(window, airSlots);
  std::vector<double> angles;
  std::vector<long> steps;

  auto pass = [&](const std::vector<std::vector<int>>& wanted) {
    auto g = player.replay(taps, start);
    evaluate(*g, grid, wanted, planet, o.jobs, angles, steps);
    g.reset();
    platform::Tweens::killAll();
  };
  auto lands = [&](const Try& t) { return t.outcome == LANDED && t.landed == planet + 1; };
  // Full goal: what lies left of the next planet, which the designed route has gathered by
  // the landing. A try that gathers more (a flower of the next flight, by a fluke) is no better.
  int expected = 0;
  {
    const double edge = info.data.planets[planet + 1].x;
    for (const auto& a : info.data.apples) expected += (a.x < edge) * 1000;
    for (const auto& c : info.data.coins) expected += c.x < edge;
    for (int i = 0; i <= planet + 1; ++i) expected += info.data.planets[i].rabbit ? 1000 : 0;
  }
  int best = -1, target = -1;
  auto rescore = [&] {
    best = -1;
    for (int k = 0; k < window; ++k)
      for (int m = 0; m < airSlots; ++m)
        if (lands(grid.at(k, m))) best = std::max(best, score(grid.at(k, m), info));
    target = o.designedArcs ? std::min(best, expected) : best;
  };
  auto good = [&](int k, int m) {
    if (!grid.inside(k, m)) return false;
    const Try& t = grid.at(k, m);
    return lands(t) && (goal == Goal::WIN || score(t, info) >= target);
  };
  // Tap windows counted over the cells known; `step` is the spacing of the cells tried.
  auto measure = [&](Choice& c, int kStep, int mStep) {
    auto run = [&](int dk, int dm, int stepSize) {
      int n = 0;
      while (n + stepSize <= WINDOW_REACH) {
        const int k = c.k + dk * (n + stepSize), m = c.m + dm * (n + stepSize);
        if (dm != 0 && m < 1) break;
        if (!good(k, m)) break;
        n += stepSize;
      }
      return n;
    };
    auto window = [&](int a, int b, int stepSize) {
      Window w{a, b};
      w.earlyCapped = a + stepSize > WINDOW_REACH;
      w.lateCapped = b + stepSize > WINDOW_REACH;
      return w;
    };
    c.jump = window(run(-1, 0, kStep), run(1, 0, kStep), kStep);
    if (c.m > 0) c.air = window(run(0, -1, mStep), run(0, 1, mStep), mStep);
    // A plain jump, or an air tap, beyond the reach counts as the reach.
    c.key = -std::min(c.robustness(), 5) * 10.0 + (c.m > 0 ? 15 : 0) + c.k * 0.01;
  };
  auto collect = [&](int kStep, int mStep) {
    std::vector<Choice> all;
    for (int k = 0; k < window; ++k)
      for (int m = 0; m < airSlots; ++m) {
        if (!good(k, m)) continue;
        Choice c;
        c.k = k;
        c.m = m;
        c.result = grid.at(k, m);
        c.angle = k < static_cast<int>(angles.size()) ? angles[k] : 0;
        c.score = score(c.result, info);
        measure(c, m > 0 ? kStep : 1, mStep);
        all.push_back(c);
      }
    std::sort(all.begin(), all.end(), [](const Choice& a, const Choice& b) { return a.key < b.key; });
    return all;
  };

  // Pass 1: every plain jump.
  std::vector<std::vector<int>> wanted(window);
  for (auto& w : wanted) w = {0};
  pass(wanted);
  rescore();
  std::vector<Choice> plain = collect(1, 1);
  bool plainEnough = !plain.empty() && plain.front().robustness() >= 2;
  if (goal == Goal::FULL) {
    plainEnough =
        o.designedArcs && !plain.empty() && best >= expected &&
        std::any_of(plain.begin(), plain.end(), [](const Choice& c) { return c.robustness() >= 1; });
  }
  // Pass 2: air jumps on a coarse grid, unless a plain jump already does.
  if (o.air && !plainEnough) {
    for (int k = 0; k < window; ++k) {
      wanted[k].clear();
      if (k % o.airStep == 0)
        for (int m = 1; m <= o.maxAir; m += o.airStep) wanted[k].push_back(m);
    }
    pass(wanted);
    rescore();
  }
  std::vector<Choice> all = collect(o.airStep, o.airStep);
  // Pass 3: the neighbours of the most promising air tries, frame by frame, on the cross of
  // their jump and air tap. Promising: most good cells among the eight around it on the
  // coarse grid (a block wider than the grid's spacing), then the key.
  auto promise = [&](const Choice& c) {
    int n = 0;
    for (int dk = -1; dk <= 1; ++dk)
      for (int dm = -1; dm <= 1; ++dm)
        if ((dk || dm) && c.m + dm * o.airStep >= 1) n += good(c.k + dk * o.airStep, c.m + dm * o.airStep);
    return n;
  };
  std::stable_sort(all.begin(), all.end(), [&](const Choice& a, const Choice& b) {
    if (a.m == 0 || b.m == 0) return a.m < b.m;
    return promise(a) > promise(b);
  });
  std::vector<Choice> refined;
  for (auto& w : wanted) w.clear();
  bool any = false;
  for (const Choice& c : all) {
    if (static_cast<int>(refined.size()) >= REFINED) break;
    if (c.m == 0) continue;
    refined.push_back(c);
    for (int d = -WINDOW_REACH; d <= WINDOW_REACH; ++d) {
      if (grid.inside(c.k + d, c.m) && grid.at(c.k + d, c.m).outcome == UNTRIED) {
        wanted[c.k + d].push_back(c.m);
        any = true;
      }
      if (c.m + d >= 1 && grid.inside(c.k, c.m + d) && grid.at(c.k, c.m + d).outcome == UNTRIED) {
        wanted[c.k].push_back(c.m + d);
        any = true;
      }
    }
  }
  if (any) {
    for (auto& w : wanted) {
      std::sort(w.begin(), w.end());
      w.erase(std::unique(w.begin(), w.end()), w.end());
    }
    pass(wanted);
    rescore();
  }
  // Everything measured again over the cells now known; a refined cross counts frame by frame.
  all = collect(o.airStep, o.airStep);
  for (Choice& c : all) {
    const bool wasRefined = std::any_of(refined.begin(), refined.end(),
                                        [&](const Choice& r) { return r.k == c.k && r.m == c.m; });
    if (c.m == 0 || wasRefined) {
      measure(c, 1, 1);
      c.measured = true;
    }
  }
  std::sort(all.begin(), all.end(), [](const Choice& a, const Choice& b) {
    if (a.measured != b.measured) return a.measured;
    return a.key < b.key;
  });

  PlanetSearch out;
  for (int k = 0; k < window; ++k)
    for (int m = 0; m < airSlots; ++m)
      if (grid.at(k, m).outcome != UNTRIED && grid.at(k, m).outcome != NO_JUMP) ++out.tried;
  // Kept for going back: distinct landings (frames apart), best first.
  for (const Choice& c : all) {
    if (static_cast<int>(out.candidates.size()) >= KEPT) break;
    const int landing = c.k + c.result.frames;
    const bool distinct = std::none_of(out.candidates.begin(), out.candidates.end(), [&](const Choice& d) {
      return std::abs(d.k + d.result.frames - landing) < 4;
    });
    if (distinct) out.candidates.push_back(c);
  }
  // Steps rather than frames in the windows (a frame holds one 16 ms step, now and then two).
  auto toSteps = [&](int k, int dk) {
    const int a = std::clamp(k, 0, static_cast<int>(steps.size()) - 1);
    const int b = std::clamp(k + dk, 0, static_cast<int>(steps.size()) - 1);
    return static_cast<int>(std::labs(steps[a] - steps[b]));
  };
  for (Choice& c : out.candidates) {
    if (steps.empty()) break;
    c.jump.early = toSteps(c.k, -c.jump.early);
    c.jump.late = toSteps(c.k, c.jump.late);
  }
  if (goal == Goal::FULL && o.designedArcs && best >= 0 && best < expected) {
    // The flight gathers less than lies left of the next planet: a dead end for the designed
    // arcs (another landing here may do better), not a route that leaves something behind.
    out.candidates.clear();
    out.failure = "from planet " + std::to_string(planet) +
                  ": no flight gathers all that lies left of planet " + std::to_string(planet + 1) + " (" +
                  std::to_string(expected / 1000) + " apples and rabbits, " +
                  std::to_string(expected % 1000) + " flowers by then; at best " +
                  std::to_string(best / 1000) + " and " + std::to_string(best % 1000) + ")";
    return out;
  }
  if (out.candidates.empty()) out.failure = describeTries(grid, planet);
  return out;
}

// --- A whole route ---

struct Jump {
  int planet = 0;
  int tapFrame = 0;
  int airFrame = -1;  // absolute frame of the air tap, -1 for none
  Choice choice;
};

struct Route {
  bool found = false;
  std::vector<Jump> jumps;
  int furthest = 0;  // furthest planet reached
  std::string why;   // when not found
  int planetsSearched = 0;
  int tries = 0;
  double seconds = 0;
  std::vector<std::string> missing;  // full goal: what the best route left behind

  std::vector<int> taps() const {
    std::vector<int> t;
    for (const Jump& j : jumps) {
      t.push_back(j.tapFrame);
      if (j.airFrame >= 0) t.push_back(j.airFrame);
    }
    return t;
  }
};

int totalScore(const LevelInfo& info) {
  return (static_cast<int>(info.data.apples.size()) + 1) * 1000 + static_cast<int>(info.data.coins.size());
}

// Depth first over the planets: the best candidate of each planet, and on a dead end the next
// candidate of the planet before.
Route solve(const Player& player, const LevelInfo& info, Goal goal, const SearchOptions& o) {
  const auto t0 = Clock::now();
  Route route;
  struct Node {
    std::vector<int> taps;
    int start = 0;
    int planet = 0;
    PlanetSearch search;
    bool searched = false;
    size_t next = 0;
  };
  std::vector<Node> stack;
  {
    auto g = player.arrive();
    const View v = g->view();
    if (!v.sameRun || v.planet < 0) {
      route.why = "the level does not start (see the level checker)";
      return route;
    }
    Node first;
    first.start = g->frames();
    first.planet = v.planet;
    stack.push_back(std::move(first));
  }
  std::vector<Jump> path;
  std::map<int, int> visits;
  std::string deadEnd;  // why the furthest planet that failed failed
  int deadEndPlanet = -1;
  while (!stack.empty()) {
    if (secondsSince(t0) > o.budget) {
      route.why = "budget of " + std::to_string(static_cast<int>(o.budget)) + " s spent";
      break;
    }
    Node& n = stack.back();
    route.furthest = std::max(route.furthest, n.planet);
    if (!n.searched) {
      if (++visits[n.planet] > MAX_VISITS) {
        route.why = "planet " + std::to_string(n.planet) + " was reached " + std::to_string(MAX_VISITS) +
                    " ways and none goes on";
        break;
      }
      n.search = searchPlanet(player, n.taps, n.start, info, n.planet, goal, o);
      n.searched = true;
      ++route.planetsSearched;
      route.tries += n.search.tried;
      std::cerr << "  " << goalName(goal) << ": planet " << n.planet << ", " << n.search.tried << " tries, "
                << n.search.candidates.size() << " candidates (" << std::fixed << std::setprecision(1)
                << secondsSince(t0) << " s)\n";
      if (n.search.candidates.empty() && n.planet >= deadEndPlanet) {
        deadEndPlanet = n.planet;
        deadEnd = "no jump lands safely on planet " + std::to_string(n.planet + 1) + " " + n.search.failure;
      }
    }
    if (n.next >= n.search.candidates.size()) {
      stack.pop_back();
      if (!path.empty()) path.pop_back();
      if (!stack.empty()) ++stack.back().next;
      continue;
    }
    const Choice& c = n.search.candidates[n.next];
    Jump j{n.planet, n.start + c.k, c.m > 0 ? n.start + c.k + c.m : -1, c};
    path.resize(stack.size() - 1);
    path.push_back(j);
    if (c.result.complete) {
      route.found = true;
      route.jumps = path;
      route.furthest = static_cast<int>(info.data.planets.size()) - 1;
      if (goal == Goal::FULL && c.score < totalScore(info)) {
        // Everything a jump could gather was gathered, and still not all: say what is left.
        route.found = false;
        auto g = player.replay(route.taps(), j.tapFrame + c.result.frames + 1);
        route.missing = g->missing();
        g.reset();
        platform::Tweens::killAll();
        route.why = "the best route leaves behind what no jump reaches";
      }
      break;
    }
    Node child;
    child.taps = n.taps;
    child.taps.push_back(j.tapFrame);
    if (j.airFrame >= 0) child.taps.push_back(j.airFrame);
    child.start = j.tapFrame + c.result.frames;
    child.planet = c.result.landed;
    stack.push_back(std::move(child));
  }
  if (!route.found && route.missing.empty()) {
    if (route.why.empty()) route.why = "every candidate led to a dead end";
    if (!deadEnd.empty()) route.why += "; " + deadEnd;
  }
  route.seconds = secondsSince(t0);
  return route;
}

// --- The camera's resting view ---

// What sits under the pause button or the head-up apples once the camera has settled on each
// planet of the route (she stands there without a tap for a second and a bit): every flower,
// apple and rabbit not yet gathered, by its drawn bounds on the stage.
std::vector<std::string> framingFaults(const Player& player, const Route& route) {
  constexpr int SETTLE_FRAMES = 70;  // the camera glides for 1 s
  std::vector<std::string> faults;
  std::vector<int> starts;
  {
    auto g = player.arrive();
    starts.push_back(g->frames());
  }
  for (size_t i = 0; i + 1 < route.jumps.size(); ++i)
    starts.push_back(route.jumps[i].tapFrame + route.jumps[i].choice.result.frames);
  const std::vector<int> taps = route.taps();
  auto overlaps = [](const platform::Rect& a, const platform::Rect& b) {
    return !a.isEmpty() && !b.isEmpty() && a.x < b.right() && b.x < a.right() && a.y < b.bottom() &&
           b.y < a.bottom();
  };
  for (size_t i = 0; i < starts.size(); ++i) {
    std::vector<int> before;
    for (int t : taps)
      if (t < starts[i]) before.push_back(t);
    auto g = player.replay(before, starts[i] + SETTLE_FRAMES);
    auto s = PlayState::current();
    if (!s || !s->pauseButton) continue;
    const int planet = route.jumps[i].planet;
    std::vector<std::pair<std::string, platform::Rect>> hud{
        {"the pause button", s->pauseButton->getBounds(nullptr)}};
    for (const auto& a : s->applesHud) hud.emplace_back("the head-up apples", a->getBounds(nullptr));
    // A pickup's box on the stage: its origin and a radius of 16 world units, scaled as drawn;
    // a HUD element's box widened by a margin, so nothing touches it either.
    constexpr double PICKUP_RADIUS = 16, HUD_MARGIN = 6;
    auto test = [&](const std::string& what, const platform::DisplayObject& d) {
      const platform::Point o = d.localToGlobal({0, 0});
      const platform::Point e = d.localToGlobal({PICKUP_RADIUS, 0});
      const double r = std::hypot(e.x - o.x, e.y - o.y);
      const platform::Rect box{o.x - r, o.y - r, 2 * r, 2 * r};
      for (const auto& [name, h] : hud) {
        const platform::Rect wide{h.x - HUD_MARGIN, h.y - HUD_MARGIN, h.width + 2 * HUD_MARGIN,
                                  h.height + 2 * HUD_MARGIN};
        if (overlaps(box, wide)) {
          faults.push_back("resting view on planet " + std::to_string(planet) + ": " + what + " lies under " +
                           name);
          return;
        }
      }
    };
    for (size_t c = 0; c < s->coins.size(); ++c)
      if (!s->coins[c]->attracted) test("flower " + std::to_string(c), *s->coins[c]);
    if (s->itemGroup)
      for (const auto& m : s->itemGroup->members) {
        if (auto a = std::dynamic_pointer_cast<Apple>(m); a && a->alive) test("an apple", *a);
        if (auto r = std::dynamic_pointer_cast<Rabbit>(m); r && !r->reached() && r->body)
          test("the rabbit", *r->body);
      }
    g.reset();
    platform::Tweens::killAll();
  }
  return faults;
}

// --- Sessions, paths, reports ---

struct PathRow {
  int frame;
  View v;
};

struct Session {
  View end;
  int frames = 0;
  std::vector<PathRow> rows;
  std::vector<std::string> missing;
  int flowersTotal = 0;
};

// Plays the whole session from the start (with the frames after the completion), writes its
// log when `out` is given.
Session playSession(const LevelInfo& info, uint64_t seed, const std::string& scratch,
                    const std::vector<int>& taps, int frames, const std::string& out) {
  Session s;
  auto full = std::make_unique<Game>(info.level, seed, scratch);
  size_t next = 0;
  for (int f = 0; f < frames; ++f) {
    const bool tap = next < taps.size() && taps[next] == f;
    if (tap) ++next;
    full->frame(tap);
    s.rows.push_back({f, full->view()});
  }
  s.end = full->view();
  s.frames = frames;
  s.missing = full->missing();
  s.flowersTotal = PlayState::LAST_RUN.flowersTotal;
  if (!out.empty()) {
    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    f << full->log.toText();
    if (!f) throw std::runtime_error("cannot write " + out);
  }
  full.reset();
  platform::Tweens::killAll();
  return s;
}

void writePath(const std::string& path, const std::vector<PathRow>& rows) {
  std::ofstream out(path);
  out << "frame,x,y,jumping,planet,angle,airjumped\n";
  for (const auto& r : rows)
    out << r.frame << "," << r.v.x << "," << r.v.y << "," << r.v.jumping << "," << r.v.planet << ","
        << r.v.angle << "," << r.v.doubleJumped << "\n";
}

std::string windowText(const nlohmann::json& w) {
  auto side = [&](const char* n, const char* capped) {
    return std::to_string(w[n].get<int>()) + (w.value(capped, false) ? "+" : "");
  };
  return "-" + side("early", "earlyCapped") + "/+" + side("late", "lateCapped");
}

nlohmann::json windowJson(const Window& w) {
  nlohmann::json j = {{"early", w.early}, {"late", w.late}};
  if (w.earlyCapped) j["earlyCapped"] = true;
  if (w.lateCapped) j["lateCapped"] = true;
  return j;
}

nlohmann::json routeReport(const Route& r, const Session* s, Goal goal, const std::string& log) {
  nlohmann::json j;
  j["goal"] = goalName(goal);
  j["found"] = r.found;
  j["solverSeconds"] = std::round(r.seconds * 10) / 10;
  j["planetsSearched"] = r.planetsSearched;
  j["tries"] = r.tries;
  if (!r.found) {
    j["furthestPlanet"] = r.furthest;
    j["why"] = r.why;
    if (!r.missing.empty()) j["missing"] = r.missing;
    return j;
  }
  j["log"] = log;
  int air = 0, narrowest = 1 << 20;
  nlohmann::json jumps = nlohmann::json::array();
  for (const Jump& jp : r.jumps) {
    const Choice& c = jp.choice;
    nlohmann::json x;
    x["planet"] = jp.planet;
    x["landed"] = c.result.landed;
    x["angle"] = std::round(c.angle * 10) / 10;
    x["tapFrame"] = jp.tapFrame;
    x["window"] = windowJson(c.jump);
    int narrow = c.jump.narrowest();
    if (jp.airFrame >= 0) {
      ++air;
      x["airFrames"] = jp.airFrame - jp.tapFrame;
      x["airWindow"] = windowJson(c.air);
      narrow = std::min(narrow, c.air.narrowest());
    }
    x["narrowest"] = narrow;
    narrowest = std::min(narrowest, narrow);
    x["gathered"] = {
        {"apples", c.result.apples}, {"rabbits", c.result.rabbits}, {"flowers", c.result.flowers}};
    jumps.push_back(x);
  }
  j["jumps"] = jumps;
  j["taps"] = static_cast<int>(r.jumps.size()) + air;
  j["airTaps"] = air;
  j["narrowestWindow"] = narrowest;
  if (s) {
    j["seconds"] = std::round(s->end.steps * 0.016 * 10) / 10;
    j["steps"] = s->end.steps;
    j["frames"] = s->frames;
    j["apples"] = s->end.apples;
    j["rabbits"] = s->end.rabbits;
    j["flowers"] = s->end.flowers;
    j["flowersTotal"] = s->flowersTotal;
    j["complete"] = s->end.complete;
  }
  return j;
}

void printRoute(const nlohmann::json& j, std::ostream& out) {
  out << j["goal"].get<std::string>() << ": ";
  if (!j["found"].get<bool>()) {
    out << "NO SESSION. Furthest planet reached: " << j["furthestPlanet"] << ". "
        << j["why"].get<std::string>() << "\n";
    if (j.contains("missing")) {
      out << "  left behind:";
      for (const auto& m : j["missing"]) out << " " << m.get<std::string>() << ";";
      out << "\n";
    }
    out << "  (" << j["tries"] << " tries over " << j["planetsSearched"] << " planet searches, "
        << j["solverSeconds"] << " s)\n";
    return;
  }
  out << "complete=" << (j.value("complete", false) ? "yes" : "no") << " apples=" << j.value("apples", 0)
      << " rabbits=" << j.value("rabbits", 0) << " flowers=" << j.value("flowers", 0) << "/"
      << j.value("flowersTotal", 0) << " taps=" << j["taps"] << " (air " << j["airTaps"] << ")"
      << " time=" << j.value("seconds", 0.0) << " s narrowest window=" << j["narrowestWindow"] << " steps"
      << " solver=" << j["solverSeconds"] << " s -> " << j["log"].get<std::string>() << "\n";
  out << "  planet  angle  jump window  air tap  air window  gathered (apples rabbits flowers)\n";
  for (const auto& x : j["jumps"]) {
    auto w = [](const nlohmann::json& v) { return windowText(v); };
    std::ostringstream line;
    line << "  " << std::setw(2) << x["planet"].get<int>() << "->" << std::left << std::setw(3)
         << x["landed"].get<int>() << std::right << std::setw(6) << std::fixed << std::setprecision(1)
         << x["angle"].get<double>() << "  " << std::setw(11) << w(x["window"]) << "  " << std::setw(7)
         << (x.contains("airFrames") ? "+" + std::to_string(x["airFrames"].get<int>()) + "f" : "-") << "  "
         << std::setw(10) << (x.contains("airWindow") ? w(x["airWindow"]) : "-") << "  "
         << x["gathered"]["apples"] << " " << x["gathered"]["rabbits"] << " " << x["gathered"]["flowers"];
    out << line.str() << "\n";
  }
}

// --- Plans (designer-driven runs) ---

struct PlanStep {
  double angle = 0;
  int air = 0;
};

std::vector<PlanStep> parsePlan(const std::string& text) {
  std::vector<PlanStep> plan;
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, ',')) {
    PlanStep p;
    const size_t plus = item.find('+');
    p.angle = std::stod(item.substr(0, plus));
    if (plus != std::string::npos) p.air = std::stoi(item.substr(plus + 1));
    plan.push_back(p);
  }
  return plan;
}

struct Step {
  int planet = 0;
  int tapFrame = 0;
  int airFrame = -1;
};

// For each jump of a planned run: whether moving its tap by up to `reach` frames either way
// (and its air tap likewise, relative to the jump) still lands on the next planet having
// gathered as much. One row per jump shift; '#' as much, '+' lands with less, '.' misses.
void reportTolerance(const Player& player, const std::vector<Step>& steps, int reach) {
  std::vector<int> prefix;
  for (const Step& s : steps) {
    auto attempt = [&](int dk, int dm) {
      std::vector<int> taps = prefix;
      const int jump = s.tapFrame + dk;
      taps.push_back(jump);
      if (s.airFrame >= 0) taps.push_back(jump + (s.airFrame - s.tapFrame) + dm);
      auto g = player.replay(taps, taps.back() + 1);
      Try t = playOut(*g, s.planet, jump);
      g.reset();
      platform::Tweens::killAll();
      return t;
    };
    const Try ref = attempt(0, 0);
    const int airReach = s.airFrame >= 0 ? reach : 0;
    std::cerr << "planet " << s.planet << ": jump shifted -" << reach << ".." << reach << " (rows)"
              << (airReach ? ", air tap shifted -" + std::to_string(reach) + ".." + std::to_string(reach) +
                                 " (columns)"
                           : "")
              << "\n";
    for (int dk = -reach; dk <= reach; ++dk) {
      std::string row;
      for (int dm = -airReach; dm <= airReach; ++dm) {
        const Try t = attempt(dk, dm);
        const bool lands = t.outcome == LANDED && t.landed == ref.landed;
        const bool same =
            lands && t.apples == ref.apples && t.rabbits == ref.rabbits && t.flowers == ref.flowers;
        row += same ? '#' : lands ? '+' : '.';
        if (lands && !same && airReach == 0)
          row += "  apples " + std::to_string(t.apples - ref.apples) + " rabbits " +
                 std::to_string(t.rabbits - ref.rabbits) + " flowers " +
                 std::to_string(t.flowers - ref.flowers);
      }
      std::cerr << (dk >= 0 ? " " : "") << dk << " " << row << "\n";
    }
    prefix.push_back(s.tapFrame);
    if (s.airFrame >= 0) prefix.push_back(s.airFrame);
  }
}

// Plays the plan; the taps it gave in `taps`, false when it fails.
bool playPlan(const Player& player, const LevelInfo& info, const std::vector<PlanStep>& plan,
              std::vector<int>& taps, std::vector<Step>& steps, int& frames) {
  auto g = player.arrive();
  while (true) {
    const View v = g->view();
    if (v.complete) break;
    if (!v.sameRun || !v.alive || v.planet < 0) {
      std::cerr << "levelbot: lost her on the way from planet " << (steps.empty() ? 0 : steps.back().planet)
                << "\n";
      frames = g->frames();
      return false;
    }
    const int planet = v.planet;
    if (planet >= static_cast<int>(plan.size())) {
      std::cerr << "levelbot: the plan says nothing of planet " << planet << "\n";
      frames = g->frames();
      return false;
    }
    // Run over the planet's rabbit first, then wait for the angle.
    const PlanStep p = plan[planet];
    const bool wantRabbit = info.data.planets[planet].rabbit.has_value();
    const double dir = Hero::RUN_SPEED + info.data.planets[planet].rotateSpeed >= 0 ? 1 : -1;
    double last = v.angle;
    bool found = false;
    for (int n = 0; n < 60 * 12; ++n) {
      const View w = g->view();
      const bool rabbitDone = !wantRabbit || w.rabbits > 0;  // one rabbit a level
      const double before = wrap180(last - p.angle) * dir, now = wrap180(w.angle - p.angle) * dir;
      if (n > 0 && rabbitDone && before < 0 && now >= 0 && now < 20) {
        found = true;
        break;
      }
      last = w.angle;
      g->frame(false);
    }
    if (!found) {
      std::cerr << "levelbot: never reached angle " << p.angle << " on planet " << planet << "\n";
      frames = g->frames();
      return false;
    }
    Step s{planet, g->frames(), -1};
    const double angle = g->view().angle;
    g->frame(true);
    taps.push_back(s.tapFrame);
    if (p.air > 0) {
      for (int n = 1; n < p.air; ++n) g->frame(false);
      s.airFrame = g->frames();
      taps.push_back(s.airFrame);
      g->frame(true);
    }
    Try t = playOut(*g, planet, s.tapFrame);
    steps.push_back(s);
    std::cerr << "planet " << planet << ": jump at " << angle << " (frame " << s.tapFrame << ")"
              << (s.airFrame >= 0 ? ", air jump " + std::to_string(s.airFrame - s.tapFrame) + " frames on"
                                  : "")
              << " -> "
              << (t.outcome == LANDED ? "planet " + std::to_string(t.landed) : outcomeName(t.outcome))
              << "  apples " << t.apples << " rabbits " << t.rabbits << " flowers " << t.flowers << "\n";
    if (t.outcome != LANDED || t.landed != planet + 1) {
      frames = g->frames();
      return false;
    }
    if (t.complete) break;
  }
  frames = g->frames();
  return true;
}

// --- The level file and its data folder ---

// A data folder in which slot `name` holds `file` and everything else is the real data's.
std::string stageData(const std::string& realData, const std::string& file, const std::string& name,
                      const fs::path& scratch) {
  const fs::path data = scratch / "data";
  fs::create_directories(data / "levels");
  for (const auto& e : fs::directory_iterator(realData))
    if (e.path().filename() != "levels")
      fs::create_directory_symlink(fs::absolute(e.path()), data / e.path().filename());
  const fs::path levels = fs::path(realData) / "levels";
  if (fs::is_directory(levels))
    for (const auto& e : fs::directory_iterator(levels))
      fs::create_symlink(fs::absolute(e.path()), data / "levels" / e.path().filename());
  const fs::path slot = data / "levels" / (name + ".json");
  fs::remove(slot);
  fs::copy_file(file, slot);
  return data.string();
}

std::optional<int> slotOfName(const std::string& file) {
  static const std::regex re(R"(world([1-5])level(1[0-2]|[1-9]))");
  std::smatch m;
  const std::string stem = fs::path(file).stem().string();
  if (!std::regex_search(stem, m, re)) return std::nullopt;
  return (std::stoi(m[1]) - 1) * Defines::LEVELS_PER_WORLD + std::stoi(m[2]) - 1;
}

void usage() {
  std::cerr
      << "Usage: wickfen-levelbot [LEVEL.json] [--level N] [--goal win|full|both] [--win LOG] [--full LOG]\n"
         "                        [--report JSON] [--path CSV] [--jobs J] [--budget S] [--no-air]\n"
         "                        [--max-air F] [--air-step F] [--seed S] [--data-dir DIR]\n"
         "       wickfen-levelbot [LEVEL.json] [--level N] --plan PLAN [--path CSV] [--tolerance R] [--out "
         "LOG]\n"
         "LEVEL.json is any level file (a draft too); it plays in the slot its name says (worldWlevelL)\n"
         "or in --level N (global index 0..59). Without a file, --level N plays the shipped level.\n";
}

}  // namespace

int run(int argc, char** argv);

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "levelbot: " << e.what() << "\n";
    return 1;
  }
}

int run(int argc, char** argv) {
  int level = -1;
  std::string file, winOut, fullOut, reportOut, planText, pathFile, dataDir, planOut;
  std::string goals = "both";
  uint64_t seed = 20240611;
  int tolerance = 0;
  SearchOptions so;
  {
    // The cores this process may run on (taskset counts), at most 6: the machine is shared.
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 2;
    so.jobs = std::clamp(cores, 1, 6);
  }
  try {
    for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) {
          usage();
          std::exit(2);
        }
        return argv[++i];
      };
      if (a == "--level")
        level = std::stoi(value());
      else if (a == "--goal")
        goals = value();
      else if (a == "--win")
        winOut = value();
      else if (a == "--full")
        fullOut = value();
      else if (a == "--out")
        planOut = value();
      else if (a == "--report")
        reportOut = value();
      else if (a == "--plan")
        planText = value();
      else if (a == "--path")
        pathFile = value();
      else if (a == "--seed")
        seed = std::stoull(value());
      else if (a == "--data-dir")
        dataDir = value();
      else if (a == "--jobs")
        so.jobs = std::max(1, std::stoi(value()));
      else if (a == "--budget")
        so.budget = std::max(1.0, std::stod(value()));
      else if (a == "--max-air")
        so.maxAir = std::max(1, std::stoi(value()));
      else if (a == "--air-step")
        so.airStep = std::max(1, std::stoi(value()));
      else if (a == "--no-air")
        so.air = false;
      else if (a == "--tolerance")
        tolerance = std::max(0, std::stoi(value()));
      else if (a == "-h" || a == "--help") {
        usage();
        return 0;
      } else if (!a.empty() && a[0] != '-' && file.empty())
        file = a;
      else {
        usage();
        return 2;
      }
    }
  } catch (const std::exception&) {
    usage();
    return 2;
  }
  if (goals != "win" && goals != "full" && goals != "both") {
    usage();
    return 2;
  }
  if (level < 0 && !file.empty()) level = slotOfName(file).value_or(-1);
  if (level < 0 || level >= PlayState::LEVEL_COUNT) {
    std::cerr << "levelbot: say which level slot to play it in (--level 0..59, or name the file "
                 "worldWlevelL.json)\n";
    return 2;
  }
  const std::string realData = platform::findDataDir(dataDir);
  if (realData.empty()) {
    std::cerr << "levelbot: no data folder\n";
    return 1;
  }
  const std::string name =
      WorldData::levelName(level / Defines::LEVELS_PER_WORLD, level % Defines::LEVELS_PER_WORLD);
  const fs::path scratch = fs::temp_directory_path() / ("wickfen-levelbot-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  struct Cleanup {
    fs::path p;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } cleanup{scratch};

  LevelInfo info;
  info.level = level;
  info.name = name;
  info.file = file.empty() ? (fs::path(realData) / "levels" / (name + ".json")).string() : file;
  {
    auto text = WorldData::readLevelFile(info.file);
    if (!text) {
      std::cerr << "levelbot: " << info.file << ": cannot read\n";
      return 1;
    }
    LevelResult r = LevelParser::parse(*text, info.file);
    if (!r.ok()) {
      std::cerr << r.describe() << "\n";
      return 1;
    }
    info.data = *r.level;
    info.json = nlohmann::json::parse(*text);
  }
  try {
    Defines::DATA_DIR = file.empty() ? realData : stageData(realData, info.file, name, scratch);
  } catch (const std::exception& e) {
    std::cerr << "levelbot: cannot stage the data folder: " << e.what() << "\n";
    return 1;
  }
  WorldData::reload();
  const std::string saves = (scratch / "saves").string();
  Player player(level, seed, saves);

  // A designer's plan.
  if (!planText.empty()) {
    std::vector<int> taps;
    std::vector<Step> steps;
    int frames = 0;
    const bool ok = playPlan(player, info, parsePlan(planText), taps, steps, frames);
    if (ok && tolerance > 0) reportTolerance(player, steps, tolerance);
    const Session s =
        playSession(info, seed, saves, taps, ok ? frames + FRAMES_AFTER_COMPLETION : frames, planOut);
    std::cout << "levelbot: level=" << level << " complete=" << (s.end.complete ? "yes" : "no")
              << " apples=" << s.end.apples << " rabbits=" << s.end.rabbits << " flowers=" << s.end.flowers
              << "/" << s.flowersTotal << " frames=" << s.frames << "\n";
    if (!pathFile.empty()) writePath(pathFile, s.rows);
    return ok ? 0 : 1;
  }

  // The search.
  std::cerr << "levelbot: " << info.file << " as " << name << " (level " << level << "), " << so.jobs
            << " jobs, budget " << so.budget << " s per goal\n";
  nlohmann::json report;
  report["level"] = level;
  report["name"] = name;
  report["file"] = info.file;
  report["planets"] = info.data.planets.size();
  report["flowers"] = info.data.coins.size();
  report["creatures"] = {{"bats", info.data.bats.size()},       {"wolves", info.data.wolfs.size()},
                         {"spiders", info.data.spiders.size()}, {"widows", info.data.blackWidows.size()},
                         {"wasps", info.data.wasps.size()},     {"smoke", info.data.smokeBombs.size()},
                         {"crows", info.data.crows.size()},     {"bees", info.data.bees.size()}};
  int spiked = 0, shadow = 0;
  for (const auto& p : info.data.planets) {
    spiked += p.isSpiked;
    shadow += p.isShadow;
  }
  report["spiked"] = spiked;
  report["shadow"] = shadow;
  bool allFound = true;
  std::vector<PathRow> lastRows;
  for (Goal goal : {Goal::WIN, Goal::FULL}) {
    if (goals != "both" && goals != goalName(goal)) continue;
    Route route = solve(player, info, goal, so);
    if (goal == Goal::FULL && !route.found && so.designedArcs && route.seconds < so.budget) {
      std::cerr << "  full: the designed arcs leave something behind (" << route.why
                << "); searching again, each flight gathering the most it can\n";
      SearchOptions every = so;
      every.designedArcs = false;
      const double spent = route.seconds;
      every.budget = std::max(1.0, so.budget - spent);
      route = solve(player, info, goal, every);
      route.seconds += spent;
    }
    std::optional<Session> session;
    const std::string& out = goal == Goal::WIN ? winOut : fullOut;
    if (route.found) {
      const std::vector<int> taps = route.taps();
      const Jump& last = route.jumps.back();
      const int frames = last.tapFrame + last.choice.result.frames + FRAMES_AFTER_COMPLETION;
      session = playSession(info, seed, saves, taps, frames, out);
      lastRows = session->rows;
      if (!session->end.complete) {
        std::cerr << "levelbot: the session found does not complete the level when played again\n";
        allFound = false;
      }
    }
    allFound = allFound && route.found;
    nlohmann::json j =
        routeReport(route, session ? &*session : nullptr, goal, out.empty() ? "(not written)" : out);
    printRoute(j, std::cout);
    if (route.found) {
      j["framing"] = framingFaults(player, route);
      for (const auto& f : j["framing"]) std::cout << "  WARNING " << f.get<std::string>() << "\n";
    }
    report[goalName(goal)] = j;
  }
  if (!pathFile.empty()) writePath(pathFile, lastRows);
  if (!reportOut.empty()) {
    std::ofstream f(reportOut);
    f << report.dump(2) << "\n";
    if (!f) {
      std::cerr << "levelbot: cannot write " << reportOut << "\n";
      return 1;
    }
  }
  return allFound ? 0 : 1;
}
