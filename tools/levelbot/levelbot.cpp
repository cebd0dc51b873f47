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
//
// The parts: SoloGame.h (the game as a replay plays it), Search.h (a planet's tries and the
// route over the planets), Report.h (sessions, paths, reports, the resting views), Plan.h (a
// designer's plan); this file: the level file, its data folder and the command line.
#include "app/Defines.h"
#include "Plan.h"
#include "Report.h"
#include "Search.h"
#include "SoloGame.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"
#include "platform/backend/Paths.h"

#include <nlohmann/json.hpp>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

using namespace levelbot;

namespace {

namespace fs = std::filesystem;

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
         "                        [--max-air F] [--air-step F] [--seed S] [--seeds N]\n"
         "                        [--data-dir DIR]\n"
         "       wickfen-levelbot [LEVEL.json] --session LOG [--seeds N]\n"
         "       wickfen-levelbot [LEVEL.json] [--level N] --plan PLAN [--path CSV] [--tolerance R] [--out "
         "LOG]\n"
         "LEVEL.json is any level file (a draft too); it plays in the slot its name says (worldWlevelL)\n"
         "or in --level N (global index 0..59). Without a file, --level N plays the shipped level.\n";
}

// A session log's flights, played again with the solver's frame times: where each jump left
// and landed, the frames she spent out of view, the killers out of view before each tap; then
// the whole session under `seeds` seeds (the log's and the ones after it). Exit code 1 when
// the session does not complete, or ends otherwise under some seed.
int reportSession(const Player& player, const LevelInfo& info, const SessionLog& log, int seeds,
                  const std::string& saves) {
  std::vector<int> taps;
  for (size_t f = 0; f < log.frames.size(); ++f)
    for (const auto& e : log.frames[f].events)
      if (e.kind == platform::InputEvent::Kind::PointerDown) {
        taps.push_back(static_cast<int>(f));
        break;
      }
  Route route;
  {
    auto g = player.replay({}, 0);
    size_t next = 0;
    bool open = false;
    for (int f = 0; f < static_cast<int>(log.frames.size()); ++f) {
      const View before = g->view();
      const bool tap = next < taps.size() && taps[next] == f;
      if (tap) ++next;
      g->frame(tap);
      const View v = g->view();
      if (!v.sameRun) {
        if (before.sameRun) break;  // the run is over
        continue;                   // not begun
      }
      if (tap && !before.jumping && before.planet >= 0 && v.jumping) {
        Jump j;
        j.planet = before.planet;
        j.tapFrame = f;
        j.choice.angle = before.angle;
        route.jumps.push_back(j);
        open = true;
      } else if (tap && open && before.jumping && route.jumps.back().airFrame < 0) {
        route.jumps.back().airFrame = f;
      }
      if (open && !v.jumping && v.planet >= 0) {
        Try& t = route.jumps.back().choice.result;
        t.outcome = LANDED;
        t.landed = v.planet;
        t.frames = f + 1 - route.jumps.back().tapFrame;
        t.complete = v.complete;
        t.apples = v.apples;
        t.rabbits = v.rabbits;
        t.flowers = v.flowers;
        open = false;
      }
      if (v.complete || !v.alive) break;
    }
    if (open) route.jumps.pop_back();  // a flight that never landed: she died or fell
  }
  const int frames = static_cast<int>(log.frames.size());
  const Session s = playSession(info, player.seed(), saves, taps, frames, "");
  std::cout << "session: level=" << info.level << " complete=" << (s.end.complete ? "yes" : "no")
            << " apples=" << s.end.apples << " rabbits=" << s.end.rabbits << " flowers=" << s.end.flowers << "/"
            << s.flowersTotal << " taps=" << taps.size() << " time=" << std::round(s.end.steps * 0.16) / 10
            << " s\n";
  const std::vector<FlightView> views = flightViews(player, route);
  std::cout << "  planet  angle  tap frame  air tap  out of view  gathered (apples rabbits flowers)\n";
  int flight = 0, out = 0;
  std::vector<std::string> warnings;
  for (size_t i = 0; i < route.jumps.size(); ++i) {
    const Jump& j = route.jumps[i];
    const Try& t = j.choice.result;
    std::printf("  %2d->%-3d %6.1f  %9d  %7s  %11s  %d %d %d\n", j.planet, t.landed, j.choice.angle, j.tapFrame,
                j.airFrame >= 0 ? ("+" + std::to_string(j.airFrame - j.tapFrame) + "f").c_str() : "-",
                (std::to_string(views[i].outOfView) + "/" + std::to_string(views[i].flightFrames)).c_str(), t.apples,
                t.rabbits, t.flowers);
    flight += views[i].flightFrames;
    out += views[i].outOfView;
    for (const auto& k : views[i].unseen)
      warnings.push_back("jump " + std::to_string(j.planet) + "->" + std::to_string(t.landed) + ": " + k +
                         " could kill on this flight and is out of view before the tap");
  }
  std::cout << "  out of view: " << out << " of " << flight << " flight frames\n";
  for (const auto& w : warnings) std::cout << "  WARNING " << w << "\n";
  bool held = s.end.complete;
  for (uint64_t other : seedsFrom(player.seed(), seeds)) {
    if (other == player.seed()) continue;
    const Session o = playSession(info, other, saves, taps, frames, "");
    if (!o.end.complete || o.end.apples != s.end.apples || o.end.flowers != s.end.flowers ||
        o.end.rabbits != s.end.rabbits) {
      std::cout << "  under seed " << other << ": complete=" << (o.end.complete ? "yes" : "no")
                << " apples=" << o.end.apples << " flowers=" << o.end.flowers << "\n";
      held = false;
    }
  }
  std::cout << "  seeds: " << (held ? "the same end under all " : "NOT the same end under all ") << seeds << "\n";
  return held ? 0 : 1;
}

}  // namespace

int run(int argc, char** argv);

constexpr int IN_VIEW_PERCENT = Choice::IN_VIEW_PERCENT;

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
  std::string file, winOut, fullOut, reportOut, planText, pathFile, dataDir, planOut, sessionFile;
  SessionLog sessionLog;
  std::string goals = "both";
  SearchOptions so;
  uint64_t& seed = so.seed;
  int tolerance = 0;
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
      else if (a == "--session")
        sessionFile = value();
      else if (a == "--path")
        pathFile = value();
      else if (a == "--seed")
        seed = std::stoull(value());
      else if (a == "--seeds")
        so.seeds = std::max(1, std::stoi(value()));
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
  if (!sessionFile.empty()) {
    std::string error;
    auto log = readSessionLog(sessionFile, error);
    if (!log) {
      std::cerr << "levelbot: " << error << "\n";
      return 1;
    }
    sessionLog = *log;
    if (level < 0 && sessionLog.level) level = *sessionLog.level;
    seed = sessionLog.seed;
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

  // A session log played again: its flights as the player saw them, and its seeds.
  if (!sessionFile.empty()) return reportSession(player, info, sessionLog, so.seeds, saves);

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
      // The session's log with its seed line changed: every other seed plays it to the same end.
      for (uint64_t other : seedsFrom(seed, so.seeds)) {
        if (other == seed) continue;
        const Session s = playSession(info, other, saves, taps, frames, "");
        const bool held = s.end.complete && (goal == Goal::WIN || (s.end.apples == session->end.apples &&
                                                                   s.end.rabbits == session->end.rabbits &&
                                                                   s.end.flowers == session->end.flowers));
        if (!held) {
          std::cerr << "levelbot: under seed " << other << " the " << goalName(goal)
                    << " session ends otherwise (complete=" << (s.end.complete ? "yes" : "no")
                    << " apples=" << s.end.apples << " flowers=" << s.end.flowers << ")\n";
          allFound = false;
          route.seedFailures.push_back(other);
        }
      }
    }
    allFound = allFound && route.found;
    nlohmann::json j =
        routeReport(route, session ? &*session : nullptr, goal, out.empty() ? "(not written)" : out);
    j["seeds"] = so.seeds;
    j["seedRejects"] = route.seedRejects;
    if (!route.seedFailures.empty()) j["seedFailures"] = route.seedFailures;
    std::vector<std::string> warnings;
    if (route.found) {
      const std::vector<FlightView> views = flightViews(player, route);
      int flight = 0, out = 0;
      for (size_t i = 0; i < views.size() && i < j["jumps"].size(); ++i) {
        auto& x = j["jumps"][i];
        x["flightFrames"] = views[i].flightFrames;
        x["outOfView"] = views[i].outOfView;
        x["unseen"] = views[i].unseen;
        flight += views[i].flightFrames;
        out += views[i].outOfView;
        const std::string jump = "jump " + std::to_string(x["planet"].get<int>()) + "->" +
                                 std::to_string(x["landed"].get<int>());
        if (views[i].outOfView * 100 > views[i].flightFrames * (100 - IN_VIEW_PERCENT))
          warnings.push_back(jump + ": she is out of view " + std::to_string(views[i].outOfView) + " of " +
                             std::to_string(views[i].flightFrames) + " flight frames");
        for (const auto& k : views[i].unseen)
          warnings.push_back(jump + ": " + k + " could kill on this flight and is out of view before the tap");
      }
      j["flightFrames"] = flight;
      j["outOfViewFrames"] = out;
      j["framing"] = framingFaults(player, route);
      for (const auto& f : j["framing"]) warnings.push_back(f.get<std::string>());
    }
    printRoute(j, std::cout);
    for (const auto& w : warnings) std::cout << "  WARNING " << w << "\n";
    j["warnings"] = warnings;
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
