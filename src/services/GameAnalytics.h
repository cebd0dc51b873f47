#pragma once
// The hosted game-analytics service: started once with the application id, the application
// key and the build's version text. Without both settings (or with malformed ones) it stays
// off and sends nothing.
#include <string>

namespace services {

class GameAnalytics {
 public:
  static GameAnalytics& instance();

  // Starts the service: both ids must be 16 letters and digits. False (and off) otherwise;
  // a malformed setting is named on stderr, its value never shown. A second start is ignored.
  bool init(const std::string& gameId, const std::string& gameKey, const std::string& build);
  bool started() const { return _started; }

  // Back to off (for a fresh run in tests).
  void reset() { _started = false; }

 private:
  GameAnalytics() = default;
  bool _started = false;
};

}  // namespace services
