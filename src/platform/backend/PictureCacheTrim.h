#pragma once
// Keeping the folder of rasterized pictures under a size: the entries used least recently
// (by file modification time, which a read refreshes) are removed first.
//
// Only the cache's own files are ever removed: regular files named <16 hex digits>.px (the
// entries) and, once older than STALE_TEMP_AGE, the temporary files a game writes an entry
// through (<entry>.tmp-XXXXXX, or <entry>.<pid>.tmp from earlier versions), which only a
// game that died while writing leaves behind. A
// younger temporary file may be another running game's entry on its way in and is left be.
// Anything else in the folder, folders, and symbolic links of any name are left alone, and a
// pictures folder that is itself a symbolic link is not trimmed at all.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr std::chrono::minutes STALE_TEMP_AGE{10};

struct PictureTrim {
  int entries = 0;         // entries found
  uint64_t bytes = 0;      // their size
  int removed = 0;         // entries removed (the least recently used)
  uint64_t removedBytes = 0;
  int staleTemps = 0;      // temporary files of dead games removed
  double seconds = 0;      // time the trim took
};

// Whether a file name is that of an entry, or of an entry's temporary file.
bool isPictureEntryName(std::string_view name);
bool isPictureTempName(std::string_view name);

// When the entries of `pictures` total more than `limit` bytes, removes the least recently
// used until they total at most `target` (at most `limit`; a little less leaves room for
// the next screen's pictures before another trim is due). A set `stop` ends the work early.
// Files that vanish meanwhile (another game trimming) are no error.
PictureTrim trimPictureFolder(const std::string& pictures, uint64_t limit, uint64_t target,
                              const std::atomic<bool>* stop = nullptr);

}  // namespace platform
