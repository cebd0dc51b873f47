/*
 * Scans the folder once, collecting finished entries with their times and sizes and deleting stale
 * temporaries on the way, then sorts the entries oldest first and deletes from the front until the
 * running total is down to the target. The two name tests decide what the scan may touch. A file
 * whose status, time or size cannot be read is skipped. The stop flag is polled between files, and
 * each return goes through one helper that stamps the elapsed time.
 */
#include "platform/backend/PictureCacheTrim.h"

#include "platform/OutputFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Looks at the first n characters only. Capitals fail because entryPath writes names with %016llx.
bool hexDigits(std::string_view s, size_t n) {
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i])) || std::isupper(static_cast<unsigned char>(s[i])))
      return false;
  return true;
}

struct Entry {
  fs::path path;
  fs::file_time_type used;
  uint64_t bytes;
};

}  // namespace

bool isPictureEntryName(std::string_view name) {
  return name.size() == 19 && hexDigits(name, 16) && name.substr(16) == ".px";
}

bool isPictureTempName(std::string_view name) {
  // The safe writer's temporary: <entry>.tmp-XXXXXX.
  if (name.size() > 19 && isPictureEntryName(name.substr(0, 19)) &&
      isOutputTemporaryOf(std::string(name), std::string(name.substr(0, 19))))
    return true;
  // One that a game of an earlier version left: <entry>.<pid>.tmp.
  constexpr std::string_view tail = ".tmp";
  // The 2 stands for the dot and at least one digit: all_of is true for an empty range, so the
  // length test is what refuses an empty pid.
  if (name.size() < 19 + 2 + tail.size() || !isPictureEntryName(name.substr(0, 19)) || name[19] != '.' ||
      name.substr(name.size() - tail.size()) != tail)
    return false;
  const std::string_view pid = name.substr(20, name.size() - 20 - tail.size());
  return std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PictureTrim trimPictureFolder(const std::string& pictures, uint64_t limit, uint64_t target,
                              const std::atomic<bool>* stop) {
  const auto started = std::chrono::steady_clock::now();
  PictureTrim out;
  // Relaxed order is enough, since the flag publishes no other data.
  auto stopped = [&] { return stop && stop->load(std::memory_order_relaxed); };
  auto finish = [&] {
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
  };
  std::error_code ec;
  // Not through a link: what it points to is not the cache's to trim.
  if (fs::symlink_status(pictures, ec).type() != fs::file_type::directory) return finish();

  const auto now = fs::file_time_type::clock::now();
  std::vector<Entry> entries;
  fs::directory_iterator it(pictures, ec), end;
  for (; !ec && it != end && !stopped(); it.increment(ec)) {
    const fs::directory_entry& e = *it;
    std::error_code fe;
    // The entry itself, never what a link names.
    if (e.symlink_status(fe).type() != fs::file_type::regular || fe) continue;
    const std::string name = e.path().filename().string();
    const bool entry = isPictureEntryName(name);
    if (!entry && !isPictureTempName(name)) continue;
    const auto used = e.last_write_time(fe);
    if (fe) continue;
    if (!entry) {
      // A modification time in the future gives a negative age, so that file stays.
      if (now - used > STALE_TEMP_AGE && fs::remove(e.path(), fe)) ++out.staleTemps;
      continue;
    }
    const uint64_t bytes = e.file_size(fe);
    if (fe) continue;
    entries.push_back({e.path(), used, bytes});
    out.bytes += bytes;
  }
  out.entries = static_cast<int>(entries.size());
  if (out.bytes <= limit || stopped()) return finish();

  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.used != b.used ? a.used < b.used : a.path < b.path;
  });
  // With limit 100, target 150 and 120 found, an unclamped target would end the loop before
  // anything was removed.
  target = std::min(target, limit);
  // A separate countdown, because runTrim needs out.bytes as the total before removal.
  uint64_t left = out.bytes;
  for (const Entry& e : entries) {
    if (left <= target || stopped()) break;
    std::error_code fe;
    fs::remove(e.path, fe);
    // Gone either way (removed here, or by another game trimming too).
    left -= e.bytes;
    if (!fe) {
      ++out.removed;
      out.removedBytes += e.bytes;
    }
  }
  return finish();
}

}  // namespace platform
