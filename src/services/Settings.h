#pragma once
// The settings of this installation: the publisher's page address and the outside services'
// ids and keys. They come from a settings file (a JSON object of text values) and from the
// environment (WICKFEN_<NAME in upper case>, which wins over the file), never from the code.
// Values are never printed: messages name the setting only. The names are listed in
// docs/settings.md.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class Settings {
 public:
  static constexpr const char* SPONSOR_URL = "sponsor_url";
  static constexpr const char* ANALYTICS_GAME_ID = "analytics_game_id";
  static constexpr const char* ANALYTICS_GAME_KEY = "analytics_game_key";
  static constexpr const char* TRACKER_ADVERTISER_ID = "tracker_advertiser_id";
  static constexpr const char* TRACKER_CONVERSION_KEY = "tracker_conversion_key";
  // Switches ("on"/"off", true/false, 1/0): reading the advertising identifier for the
  // tracker, and the remote debug console.
  static constexpr const char* ADVERTISING_ID = "advertising_id";
  static constexpr const char* DEBUG_CONSOLE = "debug_console";

  // Every known setting, in the order above.
  static const std::vector<std::string>& names();
  // The environment variable of a setting: "sponsor_url" → "WICKFEN_SPONSOR_URL".
  static std::string environmentName(std::string_view name);

  // Looks up an environment variable; null when unset.
  using Environment = std::function<const char*(const char*)>;

  // Reads `file` (a missing file is no error) and then the environment. A file that is not a
  // JSON object, is larger than 64 KiB or nested deeper than a flat object, is ignored as a
  // whole; values that are not text (or a switch's boolean) and unknown names are ignored
  // one by one. Each of these says so on stderr, naming the file and the setting.
  static Settings load(const std::string& file, const Environment& env);
  // The file named by WICKFEN_SETTINGS_FILE, else settings.json in the store's folder.
  static std::string defaultFile(const Environment& env);

  // The settings in force: loaded from the default file and the process environment on first
  // use, unless set before.
  static Settings& current();
  static void setCurrent(Settings s);

  // The value, or empty when unset.
  std::string get(std::string_view name) const;
  bool has(std::string_view name) const { return !get(name).empty(); }
  // A switch: true for "on", "true", "yes" and "1" (any case).
  bool isOn(std::string_view name) const;
  void set(std::string_view name, std::string value);

 private:
  std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace services
