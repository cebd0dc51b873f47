#pragma once
// Where the outside services' calls go. This build has no network: the default outlet drops
// every call, so nothing leaves the machine. A networked build (or a test) installs its own.
// A call may carry keys; an outlet must never print or store one in the clear.
#include <string>
#include <utility>
#include <vector>

namespace services {

struct ServiceCall {
  std::string service;                                    // "analytics", "tracker", "debug_console"
  std::string call;                                       // "init", "setAdvertisingIdentifier", "open"
  std::vector<std::pair<std::string, std::string>> args;  // in the call's order

  bool operator==(const ServiceCall&) const = default;
};

class ServiceOutlet {
 public:
  virtual ~ServiceOutlet() = default;
  virtual void deliver(const ServiceCall& call) = 0;

  static ServiceOutlet& current();
  static void setCurrent(ServiceOutlet* outlet);  // null restores the dropping default
};

}  // namespace services
