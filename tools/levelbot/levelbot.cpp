// wickfen-levelbot: finds a tap sequence that completes a level, gathering as much as it can,
// and writes it as a session log that `wickfen --replay` plays back to the same result.
//
// The game runs in this process exactly as `wickfen --replay` runs a log: same data, seed,
// viewport, frame times and level start, so every frame the bot plays is a frame of the log.
// Taps are a pointer down and up at one stage point (400, 300), away from the pause button.
//
// Search (the default): from each planet in turn, every frame of a window 1.1 laps of her run
// long is tried as the jump, each with no air jump and with an air jump at every later frame of
// the flight (up to --max-air frames). A try is played out by a forked copy of the game (the
// parent has already played everything before it, so nothing is simulated twice) until she
// lands, dies or flies too long; its result goes to shared memory. The best try lands on the
// next planet and has gathered the most (apples and rabbits first, then flowers); among equals
// the bot takes one without an air jump when it can, then one within a few degrees of the
// designer's jump-off angle of that planet (the level's jumpingPoints), then the one deepest
// inside a block of equal tries (the tap least sensitive to being a frame early or late, up to
// 3 frames either way), then the earliest. Then the parent plays that try for real, from the
// start, and goes on from the planet she reached.
//
// Plan (--plan): the designer says how to leave each planet, as "ANGLE" or "ANGLE+AIR" per
// planet, comma-separated: jump when her angle on the planet reaches ANGLE (degrees, 0 up,
// clockwise), and tap again AIR frames after the jump. Before a planet's jump she first runs
// over the planet's rabbit. No search: this shapes a level's arcs, and with --path writes her
// flight, frame by frame, for placing flowers along it (tools/levelbot/lay_flowers.py);
// --tolerance R shows how far each of its taps may drift and still gather as much.
//
//   wickfen-levelbot --level 0 --out data/replays/world1level1.log
//   wickfen-levelbot --level 2 --plan "35,40+20,50" --path arcs.csv --out try.log
#include "Defines.h"
#include "GameLaunch.h"
#include "levels/LevelCheck.h"
#include "Main.h"
#include "states/PlayState.h"
#include "levels/WorldData.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "engine/QBGlobals.h"
#include "platform/Random.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Paths.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"

#include <nlohmann/json.hpp>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double TAP_X = 400;
constexpr double TAP_Y = 300;
// A flight longer than this many frames is a fall.
constexpr int MAX_FLIGHT_FRAMES = 420;
// Frames played after the completion (7 s), so the log ends on the level-complete window with
// its count-up done and its buttons shown.
constexpr int FRAMES_AFTER_COMPLETION = 420;
// The first frames before she may jump: her arrival lasts 0.45 s.
constexpr int MAX_ARRIVAL_FRAMES = 120;

double wrap180(double a) {
  a = std::fmod(a, 360);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// --- The game, as a replay runs it ---

// What the bot reads of the game after a frame.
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
    return v;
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

// --- Tries ---

enum Outcome : int { UNTRIED = 0, LANDED, BACK, LOST, NO_JUMP };

struct Try {
  int outcome = UNTRIED;
  int landed = -1;  // planet reached
  int apples = 0, rabbits = 0, flowers = 0;
  int frames = 0;    // frames from the jump's tap to the landing
  double angle = 0;  // her angle when she jumped
  bool complete = false;
};

// Plays on from a tap just given until she lands, dies or falls; `planet` is where she jumped.
Try playOut(Game& g, int planet, int tapFrame) {
  Try t;
  for (int n = 0; n < MAX_FLIGHT_FRAMES; ++n) {
    const View v = g.view();
    if (!v.sameRun || !v.alive) {
      t.outcome = LOST;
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
      return t;
    }
    g.frame(false);
  }
  t.outcome = LOST;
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

 private:
  T* _p = nullptr;
  size_t _n = 0;
};

struct Choice {
  int k = -1;  // frames after the window's start of the jump's tap
  int m = 0;   // frames after the jump of the air tap, 0 for none
  Try result;
  int margin = 0;  // frames either way the taps may move for the same result
  int equals = 0;  // tries with the same result
  int tried = 0;   // tries that made her jump
};

struct LevelInfo {
  int planets = 0;
  std::vector<std::optional<double>> rabbit;      // per planet
  std::map<int, std::vector<double>> jumpAngles;  // designer's jump-off angles per planet
  std::vector<double> rotateSpeed;
};

LevelInfo readLevel(const std::string& path) {
  LevelInfo info;
  auto text = WorldData::readLevelFile(path);
  if (!text) throw std::runtime_error(path + ": cannot read");
  LevelResult r = LevelParser::parse(*text, path);
  if (!r.ok()) throw std::runtime_error(r.describe());
  info.planets = static_cast<int>(r.level->planets.size());
  for (const auto& p : r.level->planets) {
    info.rabbit.push_back(p.rabbit);
    info.rotateSpeed.push_back(p.rotateSpeed);
  }
  nlohmann::json j = nlohmann::json::parse(*text);
  if (j.contains("jumpingPoints"))
    for (const auto& jp : j["jumpingPoints"])
      info.jumpAngles[jp.value("parentPlanetIndex", -1)].push_back(wrap180(jp.value("angle", 0.0)));
  return info;
}

struct SearchOptions {
  int jobs = 8;
  int maxAir = 70;  // air taps tried up to this many frames after the jump
  bool air = true;  // try air jumps at all
  double windowLaps = 1.1;
};

// A rabbit on the planet she lands on counts as gathered: she runs over it within a lap, and
// the next jump's search sees to it. So an air jump is not chosen just to land on it.
int score(const Try& t, const LevelInfo& info) {
  const bool rabbitAhead =
      t.rabbits == 0 && t.landed >= 0 && t.landed < info.planets && info.rabbit[t.landed].has_value();
  return (t.apples + t.rabbits + (rabbitAhead ? 1 : 0)) * 1000 + t.flowers;
}

// Every jump (and air jump) from the planet she stands on, over a window of frames starting
// now; returns the best. The game `g` is left where it was (the tries run in forked copies)
// but has played the window's frames without a tap: the caller replays from a copy of the
// log it kept.
std::optional<Choice> searchJump(Game& g, const LevelInfo& info, int planet, const SearchOptions& o) {
  const double omega = std::fabs(Hero::RUN_SPEED + info.rotateSpeed[planet]);
  const int window = std::max(30, static_cast<int>(o.windowLaps * 360 / std::max(omega, 10.0) * 60));
  const int airSlots = o.air ? o.maxAir + 1 : 1;
  SharedArray<Try> tries(static_cast<size_t>(window) * airSlots);
  std::vector<double> angles(window);

  int live = 0;
  auto reap = [&live] {
    if (wait(nullptr) > 0) --live;
  };
  for (int k = 0; k < window; ++k) {
    angles[k] = g.view().angle;
    while (live >= o.jobs) reap();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      const int tapFrame = g.frames();
      g.frame(true);
      if (!g.view().jumping) {
        tries[static_cast<size_t>(k) * airSlots].outcome = NO_JUMP;
        _exit(0);
      }
      // The flight without an air jump, forking at each frame an air jump from there.
      for (int m = 1; m < airSlots; ++m) {
        const View v = g.view();
        if (!v.sameRun || !v.alive || !v.jumping) break;
        pid_t air = fork();
        if (air < 0) _exit(1);
        if (air == 0) {
          g.frame(true);
          Try t = playOut(g, planet, tapFrame);
          t.angle = angles[k];
          tries[static_cast<size_t>(k) * airSlots + m] = t;
          _exit(0);
        }
        waitpid(air, nullptr, 0);
        g.frame(false);
      }
      Try t = playOut(g, planet, tapFrame);
      t.angle = angles[k];
      tries[static_cast<size_t>(k) * airSlots] = t;
      _exit(0);
    }
    ++live;
    g.frame(false);
  }
  while (live > 0) reap();

  auto target = [&](int p, int landed, bool complete) {
    return landed == p + 1 || (complete && p + 1 == info.planets - 1);
  };
  int best = -1;
  for (int i = 0; i < window * airSlots; ++i) {
    const Try& t = tries[i];
    if (t.outcome == LANDED && target(planet, t.landed, t.complete)) best = std::max(best, score(t, info));
  }
  if (best < 0) return std::nullopt;
  auto good = [&](int k, int m) {
    if (k < 0 || k >= window || m < 0 || m >= airSlots) return false;
    const Try& t = tries[static_cast<size_t>(k) * airSlots + m];
    return t.outcome == LANDED && target(planet, t.landed, t.complete) && score(t, info) == best;
  };
  // Margin: how many frames either way (jump and air tap alike) the tap may move and still
  // give the same result.
  auto margin = [&](int k, int m) {
    int r = 0;
    while (r < 12) {
      const int n = r + 1;
      bool all = good(k - n, m) && good(k + n, m);
      if (m > 0) all = all && (m - n < 1 || good(k, m - n)) && good(k, m + n);
      if (!all) break;
      ++r;
    }
    return r;
  };
  const auto designed = info.jumpAngles.find(planet);
  auto angleMiss = [&](const Try& t) {
    if (designed == info.jumpAngles.end()) return 0.0;
    double miss = 360;
    for (double a : designed->second) miss = std::min(miss, std::fabs(wrap180(t.angle - a)));
    // Within a few degrees the designer's note is met; then the margin decides.
    return std::max(0.0, miss - 6);
  };
  std::optional<Choice> choice;
  double bestKey = 1e18;
  for (int k = 0; k < window; ++k)
    for (int m = 0; m < airSlots; ++m) {
      if (!good(k, m)) continue;
      const Try& t = tries[static_cast<size_t>(k) * airSlots + m];
      // A margin beyond 3 frames buys little; a lap of waiting is not worth one frame more.
      const double key = (m > 0 ? 1e6 : 0) + angleMiss(t) * 1000 - std::min(margin(k, m), 3) * 10 + k * 0.01;
      if (key < bestKey) {
        bestKey = key;
        choice = Choice{k, m, t, margin(k, m)};
      }
    }
  if (choice)
    for (int i = 0; i < window * airSlots; ++i) {
      if (tries[i].outcome != UNTRIED && tries[i].outcome != NO_JUMP) ++choice->tried;
      if (good(i / airSlots, i % airSlots)) ++choice->equals;
    }
  return choice;
}

// --- Driving a whole level ---

struct Step {
  int planet = 0;
  int tapFrame = 0;
  int airFrame = -1;  // absolute frame of the air tap, -1 for none
  double angle = 0;
};

// Plays the game from a fresh start with the taps given, frame for frame.
class Player {
 public:
  Player(int level, uint64_t seed, const std::string& saveDir) : _level(level), _seed(seed), _save(saveDir) {}
  std::unique_ptr<Game> replay(const std::vector<int>& taps, int frames) const {
    auto g = std::make_unique<Game>(_level, _seed, _save);
    size_t next = 0;
    for (int f = 0; f < frames; ++f) {
      bool tap = next < taps.size() && taps[next] == f;
      if (tap) ++next;
      g->frame(tap);
    }
    return g;
  }

 private:
  int _level;
  uint64_t _seed;
  std::string _save;
};

struct PathRow {
  int frame;
  View v;
};

void writePath(const std::string& path, const std::vector<PathRow>& rows) {
  std::ofstream out(path);
  out << "frame,x,y,jumping,planet,angle,airjumped\n";
  for (const auto& r : rows)
    out << r.frame << "," << r.v.x << "," << r.v.y << "," << r.v.jumping << "," << r.v.planet << ","
        << r.v.angle << "," << r.v.doubleJumped << "\n";
}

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

// For each jump of a found run: whether moving its tap by up to `reach` frames either way (and
// its air tap likewise, relative to the jump) still lands on the next planet having gathered as
// much as the run did. One row per jump shift; '#' as much, '+' lands with less, '.' misses.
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

void usage() {
  std::cerr
      << "Usage: wickfen-levelbot --level N [--out LOG] [--plan PLAN] [--path CSV] [--seed S]\n"
         "                        [--data-dir DIR] [--jobs J] [--no-air] [--max-air F] [--tolerance R]\n";
}

}  // namespace

int main(int argc, char** argv) {
  int level = -1;
  std::string out, planText, pathFile, dataDir;
  uint64_t seed = 20240611;
  int tolerance = 0;
  SearchOptions so;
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
    else if (a == "--out")
      out = value();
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
    else if (a == "--max-air")
      so.maxAir = std::max(1, std::stoi(value()));
    else if (a == "--no-air")
      so.air = false;
    else if (a == "--tolerance")
      tolerance = std::max(0, std::stoi(value()));
    else {
      usage();
      return 2;
    }
  }
  if (level < 0 || level >= PlayState::LEVEL_COUNT) {
    usage();
    return 2;
  }
  Defines::DATA_DIR = platform::findDataDir(dataDir);
  if (Defines::DATA_DIR.empty()) {
    std::cerr << "levelbot: no data folder\n";
    return 1;
  }
  WorldData::reload();
  const std::string levelPath =
      WorldData::levelPath(level / Defines::LEVELS_PER_WORLD, level % Defines::LEVELS_PER_WORLD);
  LevelInfo info;
  try {
    info = readLevel(levelPath);
  } catch (const std::exception& e) {
    std::cerr << "levelbot: " << e.what() << "\n";
    return 1;
  }
  const fs::path scratch = fs::temp_directory_path() / ("wickfen-levelbot-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  Player player(level, seed, scratch.string());

  std::vector<int> taps;
  std::vector<Step> steps;
  std::unique_ptr<Game> g = player.replay(taps, 0);
  for (int n = 0; n < MAX_ARRIVAL_FRAMES && (g->view().preparing || !g->view().sameRun); ++n) g->frame(false);

  const std::vector<PlanStep> plan = parsePlan(planText);
  bool ok = true;
  while (true) {
    const View v = g->view();
    if (v.complete) break;
    if (!v.sameRun || !v.alive || v.planet < 0) {
      std::cerr << "levelbot: lost her before planet " << v.planet + 1 << "\n";
      ok = false;
      break;
    }
    const int planet = v.planet;
    if (!planText.empty()) {
      if (planet >= static_cast<int>(plan.size())) {
        std::cerr << "levelbot: the plan says nothing of planet " << planet << "\n";
        ok = false;
        break;
      }
      // Run over the planet's rabbit first, then wait for the angle.
      const PlanStep p = plan[planet];
      const bool wantRabbit = info.rabbit[planet].has_value();
      double last = v.angle;
      bool found = false;
      for (int n = 0; n < 60 * 12; ++n) {
        const View w = g->view();
        const bool rabbitDone = !wantRabbit || w.rabbits > 0;  // one rabbit a level
        const double dir = Hero::RUN_SPEED + info.rotateSpeed[planet] >= 0 ? 1 : -1;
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
        ok = false;
        break;
      }
      Step s{planet, g->frames(), -1, g->view().angle};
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
      std::cerr << "planet " << planet << ": jump at " << s.angle << " (frame " << s.tapFrame << ")"
                << (s.airFrame >= 0 ? ", air jump " + std::to_string(s.airFrame - s.tapFrame) + " frames on"
                                    : "")
                << " -> " << (t.outcome == LANDED ? "planet " + std::to_string(t.landed) : "lost")
                << "  apples " << t.apples << " rabbits " << t.rabbits << " flowers " << t.flowers << "\n";
      if (t.outcome != LANDED || t.landed != planet + 1) {
        ok = false;
        break;
      }
      continue;
    }

    const int start = g->frames();
    std::optional<Choice> c = searchJump(*g, info, planet, so);
    if (!c) {
      std::cerr << "levelbot: no jump from planet " << planet << " reaches planet " << planet + 1 << "\n";
      ok = false;
      break;
    }
    Step s{planet, start + c->k, c->m > 0 ? start + c->k + c->m : -1, c->result.angle};
    steps.push_back(s);
    taps.push_back(s.tapFrame);
    if (s.airFrame >= 0) taps.push_back(s.airFrame);
    std::cerr << "planet " << planet << ": jump at " << s.angle << " (frame " << s.tapFrame << ")"
              << (c->m > 0 ? ", air jump " + std::to_string(c->m) + " frames on" : "") << " -> planet "
              << c->result.landed << "  apples " << c->result.apples << " rabbits " << c->result.rabbits
              << " flowers " << c->result.flowers << "  (margin ±" << c->margin << " frames; " << c->equals
              << " of " << c->tried << " tries as good)\n";
    // Replay from the start to the landing (a fresh game, the same frames as the log).
    g.reset();
    platform::Tweens::killAll();
    g = player.replay(taps, s.tapFrame + c->result.frames);
  }

  // The whole session from the start, with the frames after the completion, and her path.
  const int total = ok ? g->frames() + FRAMES_AFTER_COMPLETION : g->frames();
  g.reset();
  platform::Tweens::killAll();
  if (ok && tolerance > 0) reportTolerance(player, steps, tolerance);
  std::vector<PathRow> rows;
  {
    auto full = std::make_unique<Game>(level, seed, scratch.string());
    size_t next = 0;
    for (int f = 0; f < total; ++f) {
      bool tap = next < taps.size() && taps[next] == f;
      if (tap) ++next;
      full->frame(tap);
      rows.push_back({f, full->view()});
    }
    const View end = full->view();
    std::cout << "levelbot: level=" << level << " complete=" << (end.complete ? "yes" : "no")
              << " apples=" << end.apples << " rabbits=" << end.rabbits << " flowers=" << end.flowers << "/"
              << PlayState::LAST_RUN.flowersTotal << " frames=" << total << "\n";
    if (!out.empty()) {
      std::ofstream f(out, std::ios::binary | std::ios::trunc);
      f << full->log.toText();
      if (!f) {
        std::cerr << "levelbot: cannot write " << out << "\n";
        ok = false;
      }
    }
    full.reset();
    platform::Tweens::killAll();
  }
  if (!pathFile.empty()) writePath(pathFile, rows);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return ok ? 0 : 1;
}
