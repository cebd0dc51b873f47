#pragma once
// The device's advertising-identifier reader. On a phone it answers once, through the
// callback, with a JSON object text {"advertisingId": text, "limitAdTracking": boolean}. On
// the desktop it is not supported: isSupported() is false and no callback ever runs.
#include <functional>
#include <string>

namespace services {

class AdvertisingIdReader {
 public:
  using Callback = std::function<void(const std::string& reply)>;

  virtual ~AdvertisingIdReader() = default;
  virtual bool isSupported() const { return false; }
  // Asks for the identifier; the callback may run later, or never.
  virtual void getAdvertisingId(Callback) {}

  // The single instance: the platform's reader, or the desktop's unsupported one.
  static AdvertisingIdReader& instance();
  static void setInstance(AdvertisingIdReader* reader);  // null restores the desktop's
};

}  // namespace services
