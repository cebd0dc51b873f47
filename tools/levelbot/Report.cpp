/*
 * Checks what the player can see along a found route, plays the final session and reports both
 * route and session. The two view checks replay the route's taps and read the scene through
 * `PlayState::current()`, which is global, so each game is dropped and its tweens killed before
 * the work moves on. `playSession` plays a fresh game to collect a row per frame and the closing
 * totals. `routeReport` folds route and session into JSON, and `printRoute` reads that JSON by
 * key, so the two must agree on names.
 */
#include "Report.h"

#include "elements/Bat.h"
#include "elements/BlackWidow.h"
#include "elements/CloudTrigger.h"
#include "elements/Ghost.h"
#include "elements/Rabbit.h"
#include "elements/Spider.h"
#include "elements/Wasp.h"
#include "elements/Wolf.h"
#include "engine/armature/QBArmature.h"
#include "engine/ui/HoverButton.h"
#include "platform/display/Geometry.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace levelbot {

// --- The camera's resting view ---

// What sits under the pause button or the head-up apples once the camera has settled on each
// planet of the route (she stands there without a tap for a second and a bit): every flower,
// apple and rabbit not yet gathered, by its drawn bounds on the stage.
std::vector<std::string> framingFaults(const Player& player, const Route& route) {
  constexpr int SETTLE_FRAMES = 70;  // the camera glides for 1 s
  std::vector<std::string> faults;
  // Entry i is the frame from which she stands on the planet that jump i leaves: the arrival for
  // the first, the landing of the previous jump for the others. The last landing is left out, as
  // no jump follows it.
  std::vector<int> starts;
  {
    auto g = player.arrive();
    starts.push_back(g->frames());
  }
  for (size_t i = 0; i + 1 < route.jumps.size(); ++i)
    starts.push_back(route.jumps[i].tapFrame + route.jumps[i].choice.result.frames);
  const std::vector<int> taps = route.taps();
  // The comparisons are strict, so boxes that merely share an edge do not overlap, and an empty
  // box overlaps nothing.
  auto overlaps = [](const platform::Rect& a, const platform::Rect& b) {
    return !a.isEmpty() && !b.isEmpty() && a.x < b.right() && b.x < a.right() && a.y < b.bottom() &&
           b.y < a.bottom();
  };
  for (size_t i = 0; i < starts.size(); ++i) {
    std::vector<int> before;
    // The tap that leaves this planet is held back, so she stays on it while the camera settles.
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
      // Two points are mapped to the stage and the distance between them taken, so the radius
      // follows both the scale and any rotation. At half scale 16 units become 8 pixels and the
      // box is 16 wide.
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
          // One fault per pickup is enough, even when it lies under several HUD elements.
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

// --- What the player sees of each flight ---

namespace {

// A killer within this many units of any point of her flight could have ended it (a tap a few
// frames off moves the flight by about as much); a spiked planet: its surface within the
// spikes' reach.
constexpr double THREAT_REACH = 100;
constexpr double SPIKE_REACH = 40;

// `body` is borrowed from the scene, so a list of killers must not outlive the game it came from.
// A radius of 0 marks a creature, and `flightViews` picks the reach by it.
struct Killer {
  std::string name;
  const platform::DisplayObject* body = nullptr;
  double radius = 0;  // a spiked planet's: reach from its surface
};

// Every creature that kills, and every spiked planet, by kind and order of appearance.
std::vector<Killer> killers(const PlayState& s) {
  std::vector<Killer> out;
  // Numbers run separately for each kind and start at 0, so two bats and a wasp are "bat 0", "bat
  // 1" and "wasp 0".
  std::map<std::string, int> counts;
  auto add = [&](const std::string& kind, const platform::DisplayObject* d, double r = 0) {
    out.push_back({kind + " " + std::to_string(counts[kind]++), d, r});
  };
  if (s.enemyGroup)
    for (const auto& m : s.enemyGroup->members) {
      const QBBasic* b = m.get();
      // Cloud triggers share the enemy group but are not counted as killers.
      if (!b || dynamic_cast<const CloudTrigger*>(b)) continue;
      const auto* d = dynamic_cast<const platform::DisplayObject*>(b);
      if (!d) continue;
      if (dynamic_cast<const Bat*>(b))
        add("bat", d);
      else if (dynamic_cast<const Wasp*>(b))
        add("wasp", d);
      else if (dynamic_cast<const Spider*>(b))
        add("spider", d);
      else if (dynamic_cast<const Wolf*>(b))
        add("wolf", d);
      else if (dynamic_cast<const BlackWidow*>(b))
        add("black widow", d);
      else if (dynamic_cast<const Ghost*>(b))
        add("ghost", d);
      else
        add("creature", d);
    }
  for (const auto& p : s.planets)
    if (p && p->spiked()) out.push_back({"spiked planet " + std::to_string(p->index), p.get(), p->radius});
  return out;
}

// Only the object's origin is tested, with the edges counted as on stage; a body partly in view
// with its origin outside counts as unseen.
bool onStage(const platform::DisplayObject& d, double w, double h) {
  const platform::Point o = d.localToGlobal({0, 0});
  return o.x >= 0 && o.x <= w && o.y >= 0 && o.y <= h;
}

}  // namespace

// Plays the whole route once and fills one view per jump. Before each tap it notes which killers
// are on stage, then records her positions and theirs until the landing, and finally names those
// that were out of sight yet came near her path. Jumps not reached keep their default view.
std::vector<FlightView> flightViews(const Player& player, const Route& route) {
  std::vector<FlightView> views(route.jumps.size());
  if (route.jumps.empty()) return views;
  const std::vector<int> taps = route.taps();
  const Jump& last = route.jumps.back();
  const int end = last.tapFrame + last.choice.result.frames;
  auto g = player.replay({}, 0);
  size_t next = 0, jump = 0;
  std::vector<bool> seenAtTap;
  std::vector<std::pair<double, double>> path;
  std::vector<std::vector<std::pair<double, double>>> places;  // per killer, over the flight
  for (int f = 0; f <= end && jump < route.jumps.size(); ++f) {
    auto s = PlayState::current();
    const double w = g->backend->stage().stageWidth(), h = g->backend->stage().stageHeight();
    const Jump& j = route.jumps[jump];
    if (f == j.tapFrame && s) {
      // The view before the tap: what the player decides on.
      seenAtTap.clear();
      for (const Killer& k : killers(*s)) seenAtTap.push_back(onStage(*k.body, w, h));
      path.clear();
      // One empty track per killer, in the same order as `seenAtTap`; the later steps match them
      // by index.
      places.assign(seenAtTap.size(), {});
    }
    const bool tap = next < taps.size() && taps[next] == f;
    if (tap) ++next;
    g->frame(tap);
    // The scene is fetched again because playing the frame may have replaced it.
    s = PlayState::current();
    // Running frames before the tap are not part of the flight; the tap's own frame is its first.
    if (f < j.tapFrame || !s || !s->hero) continue;
    FlightView& v = views[jump];
    ++v.flightFrames;
    if (!onStage(*s->hero, w, h)) ++v.outOfView;
    path.emplace_back(s->hero->x(), s->hero->y());
    const std::vector<Killer> ks = killers(*s);
    // Killers are paired with their tracks by position in the list, so those beyond the number
    // present at the tap are ignored.
    for (size_t k = 0; k < ks.size() && k < places.size(); ++k) places[k].emplace_back(ks[k].body->x(), ks[k].body->y());
    // With a tap at frame 100 and a result of 40 frames, the flight covers frames 100 to 139 and
    // is judged on 139.
    if (f + 1 >= j.tapFrame + j.choice.result.frames) {
      for (size_t k = 0; k < ks.size() && k < places.size(); ++k) {
        if (seenAtTap[k]) continue;
        // Every place of the killer is compared with every point of her path, not just those of
        // the same moment, since a slightly different tap would change when they meet. For a
        // spiked planet the radius is taken off: 150 units from the centre of one with radius 120
        // leaves 30, within the spikes' reach of 40.
        double nearest = 1e18;
        for (const auto& [kx, ky] : places[k])
          for (const auto& [px, py] : path) nearest = std::min(nearest, std::hypot(kx - px, ky - py) - ks[k].radius);
        if (nearest <= (ks[k].radius > 0 ? SPIKE_REACH : THREAT_REACH)) {
          std::ostringstream o;
          // The position given is the killer's at the start of the flight. The track cannot be
          // empty here, as this very frame added a point to it.
          o << ks[k].name << " at (" << std::lround(places[k].front().first) << ", "
            << std::lround(places[k].front().second) << ")";
          v.unseen.push_back(o.str());
        }
      }
      ++jump;
    }
  }
  g.reset();
  platform::Tweens::killAll();
  return views;
}

// Plays `frames` frames of a new game from its start, tapping on the listed frames, and keeps the
// view after each one. An empty `out` means no log is written.
Session playSession(const LevelInfo& info, uint64_t seed, const std::string& scratch,
                    const std::vector<int>& taps, int frames, const std::string& out) {
  Session s;
  auto full = std::make_unique<Game>(info.level, seed, scratch);
  size_t next = 0;
  for (int f = 0; f < frames; ++f) {
    // Only the next tap is compared, so the taps must be in ascending order without duplicates;
    // one that is already past would hold up all after it.
    const bool tap = next < taps.size() && taps[next] == f;
    if (tap) ++next;
    full->frame(tap);
    s.rows.push_back({f, full->view()});
    // The last level hands over to the ending scene before the session's last frame, so the
    // end is the last frame that still shows her run.
    if (s.rows.back().v.sameRun || f == 0) {
      // Frame 0 is taken whatever it shows, so `end` is filled for any session of at least one
      // frame.
      s.end = s.rows.back().v;
      s.missing = full->missing();
    }
  }
  s.frames = frames;
  s.flowersTotal = PlayState::LAST_RUN.flowersTotal;
  if (!out.empty()) {
    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    f << full->log.toText();
    // A failed open is caught here as well, since the stream stays in its failed state through the
    // write.
    if (!f) throw std::runtime_error("cannot write " + out);
  }
  full.reset();
  platform::Tweens::killAll();
  return s;
}

// Writes one CSV line per row; the header and the fields below must keep the same order.
void writePath(const std::string& path, const std::vector<PathRow>& rows) {
  std::ofstream out(path);
  out << "frame,x,y,jumping,planet,angle,airjumped\n";
  for (const auto& r : rows)
    out << r.frame << "," << r.v.x << "," << r.v.y << "," << r.v.jumping << "," << r.v.planet << ","
        << r.v.angle << "," << r.v.doubleJumped << "\n";
}

namespace {

// A trailing plus marks a side whose capped flag is set: early 3 and late 5 with the late side
// capped reads "-3/+5+". An absent flag counts as false, matching `windowJson`, which writes the
// flags only when true.
std::string windowText(const nlohmann::json& w) {
  std::ostringstream o;
  o << "-" << w["early"].get<int>() << (w.value("earlyCapped", false) ? "+" : "") << "/+"
    << w["late"].get<int>() << (w.value("lateCapped", false) ? "+" : "");
  return o.str();
}

nlohmann::json windowJson(const Window& w) {
  nlohmann::json j = {{"early", w.early}, {"late", w.late}};
  if (w.earlyCapped) j["earlyCapped"] = true;
  if (w.lateCapped) j["lateCapped"] = true;
  return j;
}

}  // namespace

// Without a session `s` may be null: the totals of the run are then left out and `printRoute`
// falls back to its defaults. A route that was not found ends early with the reason and the
// furthest planet, and has no jumps, taps or log.
nlohmann::json routeReport(const Route& r, const Session* s, Goal goal, const std::string& log) {
  nlohmann::json j;
  j["goal"] = goalName(goal);
  j["found"] = r.found;
  // Rounded to one decimal by scaling: 12.34 becomes 123 and then 12.3.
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
  // The start value of 1048576 only has to exceed the real windows, so that the first jump
  // replaces it.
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
      // A jump with an air tap is as hard as the tighter of its two windows: 6 and 3 count as 3.
      narrow = std::min(narrow, c.air.narrowest());
    }
    x["narrowest"] = narrow;
    narrowest = std::min(narrowest, narrow);
    x["gathered"] = {
        {"apples", c.result.apples}, {"rabbits", c.result.rabbits}, {"flowers", c.result.flowers}};
    jumps.push_back(x);
  }
  j["jumps"] = jumps;
  // Each jump is one tap and air taps come on top, so 8 jumps of which 3 have an air tap make 11.
  j["taps"] = static_cast<int>(r.jumps.size()) + air;
  j["airTaps"] = air;
  j["narrowestWindow"] = narrowest;
  if (s) {
    // A step counts as 0.016 s, so 2500 steps are 40 s.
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

// Prints a summary line and a table with a row per jump, or the reason when there is no session.
// Keys read with brackets must be present, as `routeReport` writes them for the matching case;
// those read through `value` may be absent and then show the default.
void printRoute(const nlohmann::json& j, std::ostream& out) {
  out << j["goal"].get<std::string>() << ": ";
  if (!j["found"].get<bool>()) {
    out << "NO SESSION. Furthest planet reached: " << j["furthestPlanet"] << ". "
        << j["why"].get<std::string>() << "\n";
    // `routeReport` adds this list only when something was left behind.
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
      << " out of view=" << j.value("outOfViewFrames", 0) << "/" << j.value("flightFrames", 0) << " frames"
      << " seeds=" << j.value("seeds", 1)
      << " solver=" << j["solverSeconds"] << " s -> " << j["log"].get<std::string>() << "\n";
  out << "  planet  angle  jump window  air tap  air window  out of view  gathered (apples rabbits flowers)\n";
  for (const auto& x : j["jumps"]) {
    auto w = [](const nlohmann::json& v) { return windowText(v); };
    // Each row is formatted in a stream of its own, so the fixed notation, precision and alignment
    // do not stick to the caller's `out`.
    std::ostringstream line;
    // `setw` holds for one item only and has to be repeated, while `left` stays in force until
    // `right` undoes it after the landing planet.
    line << "  " << std::setw(2) << x["planet"].get<int>() << "->" << std::left << std::setw(3)
         << x["landed"].get<int>() << std::right << std::setw(6) << std::fixed << std::setprecision(1)
         << x["angle"].get<double>() << "  " << std::setw(11) << w(x["window"]) << "  " << std::setw(7)
         << (x.contains("airFrames")
                 ? std::string("+").append(std::to_string(x["airFrames"].get<int>())).append("f")
                 : std::string("-"))
         << "  " << std::setw(10) << (x.contains("airWindow") ? w(x["airWindow"]) : "-") << "  " << std::setw(11)
         << (std::to_string(x.value("outOfView", 0)) + "/" + std::to_string(x.value("flightFrames", 0))) << "  "
         << x["gathered"]["apples"] << " " << x["gathered"]["rabbits"] << " " << x["gathered"]["flowers"];
    out << line.str() << "\n";
  }
}

}  // namespace levelbot
