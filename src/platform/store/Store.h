#pragma once
// The local persistent store: named slots, each a keyed record of JSON values kept in one
// file <folder>/<slot>.json. Writes are crash-safe (writeOutputFile: temporary file, fsync,
// rename over the old file, fsync of the folder) and hold an advisory lock of the folder, so
// that two copies of the game never interleave; a write first reads the file on disk and lets
// the caller merge it in, so no copy erases what another one saved meanwhile. A write never
// waits for that lock on the caller's thread: when another copy holds it, the write is queued
// and done on a thread of the store's own as soon as the lock frees, and while any write is
// queued later ones queue behind it, so saves land in the order they were made.
//
// Faults are told apart. A slot file that could not be opened or read (permissions, too many
// open files, an I/O error, not a regular file) is left where it is, untouched; the caller goes
// on with what it holds in memory, writes are refused while it stays so, and the next write
// tries again. Only bytes read in full that do not parse as a JSON object (or a file larger
// than a record can be) are moved aside under a new name, never overwritten, and read as
// empty. stderr says what happened; a fault that stops progress from being saved also leaves
// one notice for the screen (takeNotice).
//
// Slot names come from code and must match [A-Za-z0-9_-]{1,64}; any other name throws
// std::invalid_argument, so a name can never change which file is touched.
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Store {
 public:
  // Records larger than this, or nested deeper (the record itself is depth 1), are not
  // written and, found on disk, are treated as corrupt.
  static constexpr size_t MAX_BYTES = 1 << 20;
  static constexpr int MAX_DEPTH = 32;

  // The folder for slots: the one given by --save-dir, else the user's data folder; until set,
  // "saves" under the working folder. An empty name means the working folder. It is created,
  // with its parents, by the first write.
  static void setFolder(const std::string& folder);
  static std::string folder();
  // No folder for slots can be had (`why`: "HOME is not set and the user has no home folder"):
  // loads find nothing, every write fails and the notice tells the player that progress cannot
  // be kept. setFolder() ends it.
  static void setNoFolder(const std::string& why);
  // Why there is no folder, or empty when there is one.
  static std::string noFolder();

  enum class Outcome {
    Read,         // the file's record
    Missing,      // no file: a first run
    Unavailable,  // the file could not be opened or read; it is left as it is
    MovedAside,   // the file was corrupt and has been moved aside
  };
  // Reads a slot into `record` (always a JSON object, empty unless Read); `problem` gets the
  // reason for Unavailable and MovedAside. Stale temporary files of the slot, left by a write
  // that was cut off, are removed first.
  static Outcome load(const std::string& slot, nlohmann::json& record, std::string* problem = nullptr);
  // The record of a slot: load() without the outcome.
  static nlohmann::json read(const std::string& slot);

  // Under the folder's lock: reads the slot file on disk, asks `merge` for the record to write
  // given that one (an empty object when there is none or it was corrupt) and writes what it
  // returns (a JSON object; anything else throws std::invalid_argument). When the file on disk
  // cannot be read, nothing is written and it returns false. False and one line on stderr on
  // any failure; a failure before the rename leaves the previous file intact and no temporary
  // file; when only the final sync of the folder fails, the new file is in place but may not
  // survive a power loss, and that too returns false.
  // When another process holds the lock the write is queued (see above) and it returns true at
  // once; `merge` then runs later on the store's thread, so it must use only what it captured
  // by value (never state the frame changes), and its failures are told on stderr and in the
  // notice.
  using Merge = std::function<nlohmann::json(const nlohmann::json& onDisk)>;
  static bool update(const std::string& slot, const Merge& merge);
  // update() that writes `record` whatever is on disk.
  static bool write(const std::string& slot, const nlohmann::json& record);
  static std::string pathOf(const std::string& slot);

  // What the player should be told, once, about a fault that keeps progress from being saved
  // ("Progress cannot be saved: <file> cannot be opened (Permission denied)"); empty when
  // there is nothing new to say. Taking it clears it; the same fault again says nothing more
  // until a write has succeeded.
  static std::string takeNotice();

  // Writes queued behind another copy's lock and not yet done.
  static size_t pendingWrites();
  // Waits up to `waitMs` for the queued writes; whether none is left. For the end of a run.
  static bool waitForPendingWrites(int waitMs);
  // How long the end of a run waits for queued writes before giving them up.
  static constexpr int LOCK_WAIT_MS = 2000;

  // Test hook: the next read (Open: too many open files, Read: an I/O error) or write fails at
  // this stage as if the system call had failed.
  enum class Stage { None, Open, Read, CreateTemp, Write, Sync, Close, Rename, SyncFolder };
  static void failNextWriteAt(Stage stage);
};

}  // namespace platform
