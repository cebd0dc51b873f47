#include "plugins/SharedObjectSaver.h"

#include "platform/store/Store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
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

// Progress another copy of the game saved, found by a merge and not yet joined to DATA.
struct DiskProgress {
  std::mutex mutex;
  std::optional<GameStats> stats;
  // Counts the records put in force: a merge made for an earlier one (queued before a reset)
  // keeps what it found to itself.
  unsigned generation = 0;
};

std::shared_ptr<DiskProgress> diskProgress() {
  static const auto progress = std::make_shared<DiskProgress>();
  return progress;
}

// Forgets what the merges found: a record put in force replaces what DATA held.
void forgetDiskProgress() {
  const auto fromDisk = diskProgress();
  std::lock_guard<std::mutex> lock(fromDisk->mutex);
  fromDisk->stats.reset();
  ++fromDisk->generation;
}

// Joins to DATA what the merges found on disk since the last call; on the frame's thread.
void absorbFromDisk() {
  const auto fromDisk = diskProgress();
  std::lock_guard<std::mutex> lock(fromDisk->mutex);
  if (fromDisk->stats) SharedObjectSaver::DATA = SharedObjectSaver::merged(SharedObjectSaver::DATA, *fromDisk->stats);
  fromDisk->stats.reset();
}

}  // namespace

SharedObjectSaver::SharedObjectSaver() {
  REFERENCE = this;
  DATA = GameStats();
  forgetDiskProgress();
}

SharedObjectSaver::~SharedObjectSaver() {
  if (REFERENCE == this) REFERENCE = nullptr;
}

void SharedObjectSaver::initData() {
  DATA = GameStats();
  forgetDiskProgress();
}

namespace {

// The progress a stored record holds, checked entry by entry (see loadData); `report` gets
// each repair. Nullopt when the record holds none of the three arrays.
std::optional<GameStats> progressOf(const nlohmann::json& record,
                                    const std::function<void(const std::string&)>& report) {
  auto holds = [&record](const char* key) {
    auto it = record.find(key);
    return it != record.end() && !it->is_null();
  };
  // The game always writes level_apples; without it a record is a first run, unless another
  // key still holds progress worth keeping.
  if (!record.is_object() ||
      !std::any_of(std::begin(FIELDS), std::end(FIELDS), [&](const Field& f) { return holds(f.key); }))
    return std::nullopt;

  const GameStats fresh;
  GameStats loaded;
  for (const Field& f : FIELDS) {
    auto it = record.find(f.key);
    if (it == record.end() || it->is_null() || !it->is_array()) {
      const bool missing = it == record.end() || it->is_null();
      report(std::string(f.key) + (missing ? " is missing" : " is not an array") +
             "; its entries start afresh");
      continue;
    }
    const nlohmann::json& arr = *it;
    if (arr.size() != static_cast<size_t>(GameStats::LEVEL_COUNT))
      report(std::string(f.key) + " holds " + std::to_string(arr.size()) + " entries instead of " +
             std::to_string(GameStats::LEVEL_COUNT) + "; the first ones are kept, missing ones start afresh");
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
    if (bad > 0)
      report(std::string(f.key) + ": " + std::to_string(bad) + (bad == 1 ? " entry is" : " entries are") +
             " not a value from " + std::to_string(f.lowest) + " to " + std::to_string(f.highest) +
             " and started afresh");
  }
  // A record written by the game never needs this; a damaged one may.
  if (int reopened = repairOpenLevels(loaded); reopened > 0)
    report(std::to_string(reopened) + (reopened == 1 ? " level" : " levels") +
           " before the last level reached reopened");
  return loaded;
}

nlohmann::json recordOf(const GameStats& stats) {
  nlohmann::json record = nlohmann::json::object();
  for (const Field& f : FIELDS) record[f.key] = stats.*f.entries;
  return record;
}

}  // namespace

GameStats SharedObjectSaver::merged(const GameStats& a, const GameStats& b) {
  GameStats out;
  for (int i = 0; i < GameStats::LEVEL_COUNT; ++i) {
    out.level_apples[i] = std::max(a.level_apples[i], b.level_apples[i]);
    out.level_rabbits[i] = std::max(a.level_rabbits[i], b.level_rabbits[i]);
    out.level_flowers[i] = (a.level_flowers[i] | b.level_flowers[i]) != 0 ? 1 : 0;
  }
  return out;
}

bool SharedObjectSaver::loadData() {
  nlohmann::json record;
  platform::Store::load(soname, record);
  const std::string path = platform::Store::pathOf(soname);
  bool damaged = false;
  auto report = [&](const std::string& what) {
    std::cerr << "progress " << path << ": " << what << "\n";
    damaged = true;
  };
  std::optional<GameStats> loaded = progressOf(record, report);
  forgetDiskProgress();
  if (!loaded) {
    initData();
    return false;
  }
  if (damaged)
    std::cerr << "progress " << path << ": the repaired record is written at the next completed level\n";
  DATA = *loaded;
  return true;
}

bool SharedObjectSaver::saveData() {
  // Levels before one reached are open, as a later start would make them, so that a record
  // written after playing a later level directly never reads as damaged.
  repairOpenLevels(DATA);
  // Another copy of the game may have saved meanwhile: keep the better of both, entry by entry.
  // The merge may run later on the store's own thread (when that copy holds the folder's
  // lock), so it works on a copy; what it found on disk joins DATA here, or at the next save.
  absorbFromDisk();
  const auto fromDisk = diskProgress();
  unsigned generation;
  {
    std::lock_guard<std::mutex> lock(fromDisk->mutex);
    generation = fromDisk->generation;
  }
  const bool saved =
      platform::Store::update(soname, [snapshot = DATA, fromDisk, generation](const nlohmann::json& onDisk) {
        GameStats result = snapshot;
        if (auto stored = progressOf(onDisk, [](const std::string&) {})) {
          result = merged(result, *stored);
          std::lock_guard<std::mutex> lock(fromDisk->mutex);
          if (fromDisk->generation == generation)
            fromDisk->stats = fromDisk->stats ? merged(*fromDisk->stats, *stored) : *stored;
        }
        return recordOf(result);
      });
  absorbFromDisk();
  if (saved) return true;
  std::cerr << "progress " << platform::Store::pathOf(soname)
            << ": not saved; the game goes on with the progress in memory and saves it again at "
               "the next completed level\n";
  return false;
}

bool SharedObjectSaver::resetProgress() {
  initData();
  if (platform::Store::write(soname, recordOf(DATA))) return true;
  std::cerr << "progress " << platform::Store::pathOf(soname) << ": the reset progress was not saved\n";
  return false;
}

bool SharedObjectSaver::levelCompleted(int level, int apples, int rabbits, bool allFlowers) {
  DATA.recordCompletion(level, apples, rabbits, allFlowers);
  return saveData();
}
