#pragma once
// The search for a level's sessions: per planet, every jump (and air jump) over a window of
// frames, each played out by a forked copy of the game; over the planets, depth first with going
// back. See levelbot.cpp for the whole story.
#include "SoloGame.h"
#include "levels/LevelData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace levelbot {

// Tap windows are measured up to this many frames either way; wider counts as this wide.
constexpr int WINDOW_REACH = 8;
// A flight longer than this many frames is a fall.
constexpr int MAX_FLIGHT_FRAMES = 420;
// A landing is safe when she still stands on that planet this many frames later.
constexpr int SAFE_FRAMES = 10;

// --- Tries ---

enum Outcome : int { UNTRIED = 0, LANDED, BACK, KILLED, FELL, UNSAFE, NO_JUMP };

inline const char* outcomeName(int o) {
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
  int outOfView = 0;  // frames of the flight in which she is out of the camera's view
  long steps = 0;  // playing steps at the landing
  bool complete = false;
};

// Plays on from a tap just given until she lands (and stands SAFE_FRAMES more), dies or falls;
// `planet` is where she jumped. The game is left SAFE_FRAMES past the landing.

// Plays on from a tap just given until she lands (and stands SAFE_FRAMES more), dies or falls;
// `planet` is where she jumped. The game is left SAFE_FRAMES past the landing.
Try playOut(Game& g, int planet, int tapFrame);

struct LevelInfo {
  std::string file;
  std::string name;  // worldWlevelL
  int level = -1;    // global slot
  LevelData data;
  nlohmann::json json;
};

enum class Goal { WIN, FULL };
inline const char* goalName(Goal g) { return g == Goal::WIN ? "win" : "full"; }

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
  // The seed the sessions are recorded with; every jump chosen must land alike under this
  // many seeds (this one and the ones after it), or the candidate is dropped.
  uint64_t seed = 20240611;
  int seeds = 10;
};

// The seeds a session must hold under: its own and the `count - 1` after it.
std::vector<uint64_t> seedsFrom(uint64_t seed, int count);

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
  // She stays in view for at least this share of the flight (percent).
  static constexpr int IN_VIEW_PERCENT = 97;
  bool inView() const { return result.outOfView * 100 <= result.frames * (100 - IN_VIEW_PERCENT); }
  int robustness() const { return m > 0 ? std::min(jump.narrowest(), air.narrowest()) : jump.narrowest(); }
};

// The tries of one planet: window × (maxAir + 1) cells, cell (k, m).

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
  int seedRejects = 0;  // candidates dropped as some seed plays them otherwise
  std::vector<uint64_t> seedFailures;  // seeds under which the whole session ends otherwise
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

// Depth first over the planets: the best candidate of each planet, and on a dead end the next
// candidate of the planet before.
Route solve(const Player& player, const LevelInfo& info, Goal goal, const SearchOptions& o);

}  // namespace levelbot
