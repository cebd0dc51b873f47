#include "plugins/SharedObjectSaver.h"

#include "platform/store/Store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>

SharedObjectSaver* SharedObjectSaver::REFERENCE = nullptr;
GameStats SharedObjectSaver::DATA;

namespace {

using Entries = std::array<int, GameStats::LEVEL_COUNT>;

struct Field {
  const char* key;
  Entries GameStats::*entries;
  int lowest, highest;
};

// In the order the slot stores them.
const Field FIELDS[] = {
    {"level_apples", &GameStats::level_apples, GameStats::CLOSED, GameStats::MAX_APPLES},
    {"level_flowers", &GameStats::level_flowers, 0, 1},
    {"level_rabbits", &GameStats::level_rabbits, 0, GameStats::MAX_RABBITS},
};

// An integer in [lowest, highest], written as an integer or an integral real.
std::optional<int> entryValue(const nlohmann::json& v, int lowest, int highest) {
  double d;
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::max(highest, 0))) return std::nullopt;
    d = static_cast<double>(u);
  } else if (v.is_number_integer()) {
    d = static_cast<double>(v.get<int64_t>());
  } else if (v.is_number_float()) {
    d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (d < lowest || d > highest) return std::nullopt;
  return static_cast<int>(d);
}

void report(const std::string& path, const std::string& what) {
  std::cerr << "progress " << path << ": " << what << "\n";
}

// Levels open strictly one after another, so every level before one that was reached was
// reached too: reopen any that a damaged entry closed. A level with a rabbit, a flower mark
// or apples was completed, so the level after it was reached as well.
int repairOpenLevels(GameStats& s) {
  int reached = 0;
  for (int i = 0; i < GameStats::LEVEL_COUNT; ++i) {
    if (s.level_apples[i] != GameStats::CLOSED) reached = std::max(reached, i);
    bool completed = s.level_apples[i] > 0 || s.level_rabbits[i] > 0 || s.level_flowers[i] > 0;
    if (completed) reached = std::max(reached, std::min(i + 1, GameStats::LEVEL_COUNT - 1));
  }
  int reopened = 0;
  for (int i = 0; i <= reached; ++i)
    if (s.level_apples[i] == GameStats::CLOSED) {
      s.level_apples[i] = 0;
      ++reopened;
    }
  return reopened;
}

}  // namespace

SharedObjectSaver::SharedObjectSaver() {
  REFERENCE = this;
  DATA = GameStats();
}

SharedObjectSaver::~SharedObjectSaver() {
  if (REFERENCE == this) REFERENCE = nullptr;
}

void SharedObjectSaver::initData() { DATA = GameStats(); }

bool SharedObjectSaver::loadData() {
  nlohmann::json record = platform::Store::read(soname);
  auto holds = [&record](const char* key) {
    auto it = record.find(key);
    return it != record.end() && !it->is_null();
  };
  // The game always writes level_apples; without it a record is a first run, unless another
  // key still holds progress worth keeping.
  if (!record.is_object() ||
      !std::any_of(std::begin(FIELDS), std::end(FIELDS), [&](const Field& f) { return holds(f.key); })) {
    initData();
    return false;
  }

  const std::string path = platform::Store::pathOf(soname);
  const GameStats fresh;
  GameStats loaded;
  bool damaged = false;
  for (const Field& f : FIELDS) {
    auto it = record.find(f.key);
    if (it == record.end() || it->is_null() || !it->is_array()) {
      const bool missing = it == record.end() || it->is_null();
      report(path, std::string(f.key) + (missing ? " is missing" : " is not an array") +
                       "; its entries start afresh");
      damaged = true;
      continue;
    }
    const nlohmann::json& arr = *it;
    if (arr.size() != static_cast<size_t>(GameStats::LEVEL_COUNT)) {
      report(path, std::string(f.key) + " holds " + std::to_string(arr.size()) + " entries instead of " +
                       std::to_string(GameStats::LEVEL_COUNT) +
                       "; the first ones are kept, missing ones start afresh");
      damaged = true;
    }
    int bad = 0;
    Entries& out = loaded.*f.entries;
    for (int i = 0; i < GameStats::LEVEL_COUNT; ++i) {
      if (static_cast<size_t>(i) >= arr.size()) break;
      if (auto v = entryValue(arr[i], f.lowest, f.highest)) {
        out[i] = *v;
      } else {
        out[i] = (fresh.*f.entries)[i];
        ++bad;
      }
    }
    if (bad > 0) {
      report(path, std::string(f.key) + ": " + std::to_string(bad) +
                       (bad == 1 ? " entry is" : " entries are") + " not a value from " +
                       std::to_string(f.lowest) + " to " + std::to_string(f.highest) + " and started afresh");
      damaged = true;
    }
  }
  // A record written by the game never needs this; a damaged one may.
  if (int reopened = repairOpenLevels(loaded); reopened > 0) {
    report(path, std::to_string(reopened) + (reopened == 1 ? " level" : " levels") +
                     " before the last level reached reopened");
    damaged = true;
  }
  if (damaged) report(path, "the repaired record is written at the next completed level");
  DATA = loaded;
  return true;
}

bool SharedObjectSaver::saveData() {
  nlohmann::json record = nlohmann::json::object();
  for (const Field& f : FIELDS) record[f.key] = DATA.*f.entries;
  if (platform::Store::write(soname, record)) return true;
  std::cerr << "progress " << platform::Store::pathOf(soname)
            << ": not saved; the game goes on with the progress in memory and saves it again at "
               "the next completed level\n";
  return false;
}

bool SharedObjectSaver::levelCompleted(int level, int apples, int rabbits, bool allFlowers) {
  DATA.recordCompletion(level, apples, rabbits, allFlowers);
  return saveData();
}
