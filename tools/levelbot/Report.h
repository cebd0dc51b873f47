#pragma once
// What the solver says of a route: the session played whole (and written), her path, the
// report (printed and as JSON), and what lies under the head-up display in the resting views.
#include "Search.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>
#include <vector>

namespace levelbot {

// What sits under the pause button or the head-up apples once the camera has settled on each
// planet of the route: every flower, apple and rabbit not yet gathered.
std::vector<std::string> framingFaults(const Player& player, const Route& route);

// What she and the player see of each flight of the route: the frames of the flight (tap to
// landing) in which her centre is outside the stage, and every killer (creature or spiked
// planet) that comes within reach of the flight but lay outside the stage in the frame before
// the tap, which the player cannot have seen coming. One entry per jump, in route order, with
// a warning line for each fault.
struct FlightView {
  int flightFrames = 0;
  int outOfView = 0;
  std::vector<std::string> unseen;
};
std::vector<FlightView> flightViews(const Player& player, const Route& route);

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

// Plays the whole session from the start (with the frames after the completion), writes its
// log when `out` is given.
Session playSession(const LevelInfo& info, uint64_t seed, const std::string& scratch,
                    const std::vector<int>& taps, int frames, const std::string& out);
void writePath(const std::string& path, const std::vector<PathRow>& rows);
nlohmann::json routeReport(const Route& r, const Session* s, Goal goal, const std::string& log);
void printRoute(const nlohmann::json& j, std::ostream& out);

}  // namespace levelbot
