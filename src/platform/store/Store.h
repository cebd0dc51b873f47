#pragma once
// The local persistent store: named slots, each a keyed record of JSON values kept in one
// file <folder>/<slot>.json. Writes are crash-safe (temporary file, fsync, rename over the old
// file, fsync of the folder). A slot that cannot be parsed is moved aside under a new name,
// never overwritten, and reads as empty; stderr says what happened and where the file went.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Store {
 public:
  // The folder for slots: the one given by --save-dir, else the user's data folder.
  static void setFolder(const std::string& folder);
  static const std::string& folder();

  // The record of a slot: a JSON object, empty when the slot does not exist or was unreadable.
  static nlohmann::json read(const std::string& slot);
  // Writes the record; false (the previous file intact, a message on stderr) when it fails.
  static bool write(const std::string& slot, const nlohmann::json& record);
  static std::string pathOf(const std::string& slot);
};

}  // namespace platform
