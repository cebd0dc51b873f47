#pragma once
// The install-attribution tracker: started with the advertiser id and the conversion key,
// then told the advertising identifier (when one is read) and each application open. Without
// both settings (or with malformed ones) it stays off and every call is ignored.
#include <string>

namespace services {

class AttributionTracker {
 public:
  // The single instance.
  static AttributionTracker& instance();

  // The advertiser id is 5 decimal digits, the conversion key 32 lower-case hexadecimal
  // digits. False (and off) otherwise; a malformed setting is named on stderr, its value never
  // shown. A second start is ignored.
  bool init(const std::string& advertiserId, const std::string& conversionKey);
  bool started() const { return _started; }

  // The device's advertising identifier and its limit-ad-tracking flag. Ignored when off or
  // when the identifier is empty or longer than 64 characters.
  void setAdvertisingIdentifier(const std::string& id, bool limitAdTracking);
  // Records an application open. Ignored when off.
  void measureSession();

  void reset() { _started = false; }

 private:
  AttributionTracker() = default;
  bool _started = false;
};

}  // namespace services
