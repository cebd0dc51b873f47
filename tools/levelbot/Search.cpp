#include "Search.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace levelbot {

Try playOut(Game& g, int planet, int tapFrame) {
  Try t;
  View last = g.view();
  for (int n = 0; n < MAX_FLIGHT_FRAMES; ++n) {
    const View v = g.view();
    if (!v.sameRun || !v.alive) {
      t.outcome = !v.sameRun && last.alive ? FELL : KILLED;
      return t;
    }
    if (v.jumping && !v.inView) ++t.outOfView;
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

namespace {

using Clock = std::chrono::steady_clock;

// The jump window is about 1.1 laps, within these bounds (frames).
constexpr int MIN_WINDOW = 30;
constexpr int MAX_WINDOW = 400;
// Candidates whose neighbours are measured frame by frame, per planet.
constexpr int REFINED = 6;
// Candidates kept per planet for going back, and how often one planet is searched at most
// (from different landings) before the solver gives up on it.
constexpr int KEPT = 3;
constexpr int MAX_VISITS = 4;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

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
  // Runs `child` in a forked copy of the game once a job is free; the copy ends with it.
  auto spawn = [&](auto&& child) {
    while (live >= jobs) reap();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      child();
      _exit(0);
    }
    ++live;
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
      spawn([&] {
        const int tapFrame = g.frames();
        g.frame(true);
        Try t;
        t.outcome = NO_JUMP;
        grid.at(k, 0) = g.view().jumping ? playOut(g, planet, tapFrame) : t;
      });
    }
    if (!airs.empty()) {
      spawn([&] {
        const int tapFrame = g.frames();
        g.frame(true);
        if (!g.view().jumping) {
          for (int m : airs) grid.at(k, m).outcome = NO_JUMP;
          return;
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
      });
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
    // A flight that carries her out of the camera's view comes after every one that does not.
    c.key = -std::min(c.robustness(), WINDOW_REACH) * 10.0 + (c.m > 0 ? 15 : 0) + c.k * 0.01 + (c.inView() ? 0 : 100);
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

// Whether the route so far, `taps`, ends with her standing safely on `landed` under every seed
// but the first (which the search played), having gathered as much (`counts`): the wasps' flight, the
// bats' flapping and other draws of the game's random source must not decide a jump. The
// seeds are played side by side, each in a forked child. Names the first seed that fails.
std::string seedFault(const LevelInfo& info, const std::vector<uint64_t>& seeds, const std::string& save,
                      const std::vector<int>& taps, int until, const Try& want, bool counts, int jobs) {
  SharedArray<int> ok(seeds.size());
  int live = 0;
  for (size_t i = 1; i < seeds.size(); ++i) {
    while (live >= jobs)
      if (wait(nullptr) > 0) --live;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      const Player p(info.level, seeds[i], save + "-seed" + std::to_string(i));
      auto g = p.replay(taps, until);
      const View v = g->view();
      bool good = v.sameRun && v.alive && (v.complete || (v.planet == want.landed && !v.jumping));
      if (want.complete) good = good && v.complete;
      if (counts) good = good && v.apples >= want.apples && v.rabbits >= want.rabbits && v.flowers >= want.flowers;
      ok[i] = good ? 1 : 2;
      std::fflush(nullptr);
      _exit(0);
    }
    ++live;
  }
  while (live > 0)
    if (wait(nullptr) > 0) --live;
  for (size_t i = 1; i < seeds.size(); ++i)
    if (ok[i] != 1) return "seed " + std::to_string(seeds[i]);
  return "";
}

int totalScore(const LevelInfo& info) {
  return (static_cast<int>(info.data.apples.size()) + 1) * 1000 + static_cast<int>(info.data.coins.size());
}

// Depth first over the planets: the best candidate of each planet, and on a dead end the next
// candidate of the planet before.
}  // namespace

std::vector<uint64_t> seedsFrom(uint64_t seed, int count) {
  std::vector<uint64_t> out;
  for (int i = 0; i < std::max(count, 1); ++i) out.push_back(seed + static_cast<uint64_t>(i));
  return out;
}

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
  const std::vector<uint64_t> seeds = seedsFrom(o.seed, o.seeds);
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
    if (seeds.size() > 1) {
      std::vector<int> taps = n.taps;
      taps.push_back(j.tapFrame);
      if (j.airFrame >= 0) taps.push_back(j.airFrame);
      const int until = j.tapFrame + c.result.frames + (c.result.complete ? 1 : SAFE_FRAMES);
      const std::string fault = seedFault(info, seeds, player.saveDir(), taps, until, c.result, goal == Goal::FULL, o.jobs);
      if (!fault.empty()) {
        ++route.seedRejects;
        std::cerr << "  " << goalName(goal) << ": planet " << n.planet << ", candidate " << n.next + 1
                  << " plays otherwise under " << fault << "; dropped\n";
        if (n.planet >= deadEndPlanet) {
          deadEndPlanet = n.planet;
          deadEnd = "from planet " + std::to_string(n.planet) + " every jump that lands plays otherwise under " +
                    fault + " (the wasps' flight or another random draw decides it)";
        }
        ++n.next;
        continue;
      }
    }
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

}  // namespace levelbot
