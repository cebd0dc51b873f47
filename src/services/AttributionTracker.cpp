/*
 * Turns tracker events into ServiceCall records for the current outlet, gated by one started flag.
 * init() must succeed first: an identifier or an open that comes earlier is dropped, not queued.
 */
#include "services/AttributionTracker.h"

#include "services/ServiceFormat.h"
#include "services/ServiceOutlet.h"
#include "services/Settings.h"

namespace services {

AttributionTracker& AttributionTracker::instance() {
  static AttributionTracker t;
  return t;
}

bool AttributionTracker::init(const std::string& advertiserId, const std::string& conversionKey) {
  if (_started) return false;
  // With both settings empty the tracker is simply not configured and stays off without a message;
  // with only one given, the checks below report the other as missing.
  if (advertiserId.empty() && conversionKey.empty()) return false;
  bool ok = checkSetting("tracker", Settings::TRACKER_ADVERTISER_ID, advertiserId, isDecimal(advertiserId, 5),
                         "5 decimal digits");
  // The check stands left of && so that it runs, and reports its own fault, even when the first
  // has failed.
  ok = checkSetting("tracker", Settings::TRACKER_CONVERSION_KEY, conversionKey, isLowerHex(conversionKey, 32),
                    "32 lower-case hexadecimal digits") &&
       ok;
  if (!ok) return false;
  _started = true;
  ServiceOutlet::current().deliver(
      {"tracker", "init", {{"advertiser_id", advertiserId}, {"conversion_key", conversionKey}}});
  return true;
}

void AttributionTracker::setAdvertisingIdentifier(const std::string& id, bool limitAdTracking) {
  if (!_started || id.empty() || id.size() > 64) return;
  ServiceCall call{"tracker", "setAdvertisingIdentifier", {{"id", id}}};
  // Arguments are pairs of strings, so the flag travels as text.
  call.args.emplace_back("limit_ad_tracking", limitAdTracking ? "true" : "false");
  ServiceOutlet::current().deliver(call);
}

void AttributionTracker::measureSession() {
  if (!_started) return;
  ServiceOutlet::current().deliver({"tracker", "open", {}});
}

}  // namespace services
