#pragma once
// One level as the play state builds it: plain values read from a level text
// (data/levels/*.json) and checked by LevelParser (LevelCheck.h), so the loader can trust every
// field. Units throughout: positions in world units (x to the right, y downwards), angles in
// degrees (0 up from a planet's centre, positive clockwise), angular speeds in degrees per
// second, times in seconds. Arrays keep the text's order; a planet's index is its position.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The bounds a level text must keep. They are far beyond every designed level and exist so that
// no text can crash the game, divide by zero or make it allocate without bound.
class LevelLimits {
 public:
  LevelLimits() = delete;

  // The whole text, checked before it is parsed.
  static constexpr std::size_t MAX_BYTES = std::size_t{1} << 20;  // 1 MiB
  // Objects and arrays nested in one another, the top-level object counting 1; checked before
  // any JSON tree is built. A level needs 3 (level, array, element).
  static constexpr int MAX_DEPTH = 16;
  // Elements of any one array (`planets`, `coins`, …); designed levels hold at most 28.
  static constexpr std::size_t MAX_ELEMENTS = 1000;
  // A level needs a planet to start on and a different one to finish on.
  static constexpr std::size_t MIN_PLANETS = 2;

  // |x|, |y| and every other length except the diameter (spider drop, crow height, wasp range).
  static constexpr double MAX_COORDINATE = 1e6;
  // Planet diameter: more than 0, at most this.
  static constexpr double MAX_DIAMETER = 2000;
  // |angle| of rabbits, wolves and crows: ten turns either way.
  static constexpr double MAX_ANGLE = 3600;
  // |angular speed| of planets and crows: ten turns a second.
  static constexpr double MAX_ANGULAR_SPEED = 3600;
  // Delays and durations, seconds. A spider's duration must also be more than 0 (its drop
  // speed is distance / duration).
  static constexpr double MAX_SECONDS = 3600;
  // Spikes on one planet: at least 1 (the spike cycle rides on the last spike's animation).
  static constexpr int MIN_SPIKES = 1;
  static constexpr int MAX_SPIKES = 100;
  // A black widow's crawl factor, 0 (stays inside) to this.
  static constexpr double MAX_CRAWL_SPEED = 100;
  // `quantity` of one `bees` entry, and all bees of a level together.
  static constexpr int MAX_BEES_PER_ENTRY = 100;
  static constexpr int MAX_BEES = 1000;
};

// Element of `planets`. `index` in the text is ignored: the array position is the index.
struct PlanetData {
  static constexpr int DEFAULT_SPIKES_AMOUNT = 10;
  static constexpr double DEFAULT_SPIKES_DELAY = 3;

  double x = 0, y = 0;  // centre
  double diameter = 0;
  double rotateSpeed = 0;
  std::optional<double> rabbit;  // a rabbit sits on this planet at this angle
  bool isSpiked = false;
  // Read from the text only when `isSpiked` is there.
  int spikesAmount = DEFAULT_SPIKES_AMOUNT;
  // Seconds before the spikes first come out. Read only when `isSpiked` and `spikesAmount` are
  // both there; otherwise the default, whatever `spikesDelay` says.
  double spikesDelay = DEFAULT_SPIKES_DELAY;
  bool isShadow = false;  // a ghost rises wherever the heroine lands

  bool operator==(const PlanetData&) const = default;
};

// Elements of `coins` (flowers), `apples`, `bats` and `smokeBombs`.
struct PointData {
  double x = 0, y = 0;
  bool operator==(const PointData&) const = default;
};

struct WolfData {
  int planet = 0;       // index into planets
  double rotation = 0;  // angle on the planet
  bool operator==(const WolfData&) const = default;
};

struct SpiderData {
  double x = 0, y = 0;  // top of its path
  double distance = 0;  // length of the drop
  double delay = 0;     // seconds before the first drop
  double duration = 0;  // seconds for one way, more than 0
  bool operator==(const SpiderData&) const = default;
};

struct WaspData {
  static constexpr double DEFAULT_ACTIVATION_RANGE = 75;

  double x = 0, y = 0;
  double activationRange = DEFAULT_ACTIVATION_RANGE;
  bool operator==(const WaspData&) const = default;
};

struct BlackWidowData {
  int planet = 0;
  double speed = 0;  // crawl factor
  double delay = 0;  // seconds it waits once the heroine stands on its planet
  bool operator==(const BlackWidowData&) const = default;
};

struct CrowData {
  int planet = 0;
  double rotation = 0;  // start angle
  double velocity = 0;  // angular speed around the planet
  double distance = 0;  // height above the planet's surface
  bool operator==(const CrowData&) const = default;
};

struct BeesData {
  int planet = 0;
  int quantity = 0;  // bees swinging about the planet
  bool operator==(const BeesData&) const = default;
};

// A level that passed every check. Arrays other than `planets` are empty when the text lacks
// them; `planets` holds at least LevelLimits::MIN_PLANETS.
struct LevelData {
  std::vector<PlanetData> planets;
  std::vector<PointData> coins;
  std::vector<PointData> apples;
  std::vector<WolfData> wolfs;
  std::vector<SpiderData> spiders;
  std::vector<WaspData> wasps;
  std::vector<PointData> bats;
  std::vector<BlackWidowData> blackWidows;
  std::vector<PointData> smokeBombs;
  std::vector<CrowData> crows;
  std::vector<BeesData> bees;

  bool operator==(const LevelData&) const = default;
};

// One fault of a level text. `line` and `column` (from 1; column in characters) are set for
// faults of the text itself (syntax, nesting, number overflow) and 0 otherwise; `path` names
// the field, as `planets[3].diameter`, and is empty for the text as a whole.
struct LevelError {
  std::string file;
  int line = 0;
  int column = 0;
  std::string path;
  std::string message;

  // "file:line:column: message", "file: path: message" or "file: message".
  std::string toString() const;
  bool operator==(const LevelError&) const = default;
};

// What parsing a level text gives: the level, or the reasons there is none. Exactly one of the
// two is filled.
struct LevelResult {
  std::optional<LevelData> level;
  std::vector<LevelError> errors;

  bool ok() const { return level.has_value(); }
  // Every error's toString, one a line.
  std::string describe() const;
};
