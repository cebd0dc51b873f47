/*
 * Plays a designer's plan on the running game and measures how far each of its taps may drift. The
 * text becomes one entry per planet, which `playPlan` looks up by the planet she stands on,
 * turning angles into tap frames and a `Step` per jump. `reportTolerance` takes such steps and
 * replays the run with one jump shifted at a time. Frame numbers count from the start of the game,
 * so both work on the same scale.
 */
#include "Plan.h"

#include <iostream>
#include <sstream>

namespace levelbot {

// An item's position is its planet number: "30+12,-45" gives planet 0 angle 30 with an air tap 12
// frames on, and planet 1 angle -45 with none. An item that does not begin with a number makes
// `stod` throw.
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

void reportTolerance(const Player& player, const std::vector<Step>& steps, int reach) {
  std::vector<int> prefix;
  for (const Step& s : steps) {
    auto attempt = [&](int dk, int dm) {
      std::vector<int> taps = prefix;
      const int jump = s.tapFrame + dk;
      taps.push_back(jump);
      // The air tap moves along with its jump: taps at 100 and 112 with dk 2 and dm -1 become 102
      // and 113.
      if (s.airFrame >= 0) taps.push_back(jump + (s.airFrame - s.tapFrame) + dm);
      auto g = player.replay(taps, taps.back() + 1);
      Try t = playOut(*g, s.planet, jump);
      g.reset();
      platform::Tweens::killAll();
      return t;
    };
    const Try ref = attempt(0, 0);
    // Without an air tap the inner loop runs once, at dm 0.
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
    // Later jumps are tried after the planned frames, not the shifted ones, so each grid shows the
    // drift of one jump alone.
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
    // Multiplying by the turning direction makes negative mean "not there yet" either way round.
    const double dir = Hero::RUN_SPEED + info.data.planets[planet].rotateSpeed >= 0 ? 1 : -1;
    double last = v.angle;
    bool found = false;
    for (int n = 0; n < 60 * 12; ++n) {
      const View w = g->view();
      const bool rabbitDone = !wantRabbit || w.rabbits > 0;  // one rabbit a level
      const double before = wrap180(last - p.angle) * dir, now = wrap180(w.angle - p.angle) * dir;
      // The angle counts as reached on the frame that crosses it: for 90, going from 88 to 91
      // gives -2 and then 1. The limit of 20 refuses a leap such as -179 to 179 on the far side.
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
      // The jump's own frame counts as the first, so an air value of 12 plays 11 frames between
      // the taps.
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

}  // namespace levelbot
