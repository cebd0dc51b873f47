#pragma once
// The local persistent store: named slots, each a keyed record of JSON values kept in one
// file <folder>/<slot>.json. Writes are crash-safe (temporary file, fsync, rename over the old
// file, fsync of the folder). A slot that cannot be parsed is moved aside under a new name,
// never overwritten, and reads as empty; stderr says what happened and where the file went.
//
// Slot names come from code and must match [A-Za-z0-9_-]{1,64}; any other name throws
// std::invalid_argument, so a name can never change which file is touched.
#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Store {
 public:
  // Records larger than this, or nested deeper (the record itself is depth 1), are not
  // written and, found on disk, are treated as unreadable.
  static constexpr size_t MAX_BYTES = 1 << 20;
  static constexpr int MAX_DEPTH = 32;

  // The folder for slots: the one given by --save-dir, else the user's data folder; until set,
  // "saves" under the working folder. An empty name means the working folder. It is created,
  // with its parents, by the first write.
  static void setFolder(const std::string& folder);
  static const std::string& folder();

  // The record of a slot: a JSON object, empty when the slot does not exist or was unreadable.
  static nlohmann::json read(const std::string& slot);
  // Writes the record (a JSON object; anything else throws std::invalid_argument); false
  // and one line on stderr when it fails. A failure before the rename leaves the previous
  // file intact and no temporary file; when only the final sync of the folder fails, the new
  // file is in place but may not survive a power loss, and that too returns false.
  static bool write(const std::string& slot, const nlohmann::json& record);
  static std::string pathOf(const std::string& slot);

  // Test hook: the next write fails at this stage as if the system call had failed.
  enum class Stage { None, CreateTemp, Write, Sync, Close, Rename, SyncFolder };
  static void failNextWriteAt(Stage stage);
};

}  // namespace platform
