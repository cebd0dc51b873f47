/*
 * Starts analytics by validating two settings and delivering a single init call to the current
 * outlet; the started flag blocks a repeat until reset().
 */
#include "services/GameAnalytics.h"

#include "services/ServiceFormat.h"
#include "services/ServiceOutlet.h"
#include "services/Settings.h"

namespace services {

GameAnalytics& GameAnalytics::instance() {
  static GameAnalytics a;
  return a;
}

bool GameAnalytics::init(const std::string& gameId, const std::string& gameKey, const std::string& build) {
  if (_started) return false;
  // Neither value set means not configured, which is silent; one alone is reported below as
  // lacking its partner.
  if (gameId.empty() && gameKey.empty()) return false;
  bool ok = checkSetting("analytics", Settings::ANALYTICS_GAME_ID, gameId, isAlphanumeric(gameId, 16),
                         "16 letters and digits");
  // Evaluated before && ok, so two bad settings give two messages.
  ok = checkSetting("analytics", Settings::ANALYTICS_GAME_KEY, gameKey, isAlphanumeric(gameKey, 16),
                    "16 letters and digits") &&
       ok;
  if (!ok) return false;
  _started = true;
  ServiceOutlet::current().deliver(
      {"analytics", "init", {{"game_id", gameId}, {"game_key", gameKey}, {"build", build}}});
  return true;
}

}  // namespace services
