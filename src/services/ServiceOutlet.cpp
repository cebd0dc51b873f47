/*
 * Holds the process-wide pointer to the outlet in use, which starts at one that discards calls and
 * is never null.
 */
#include "services/ServiceOutlet.h"

namespace services {

namespace {

class DroppingOutlet : public ServiceOutlet {
 public:
  void deliver(const ServiceCall&) override {}
};

DroppingOutlet droppingOutlet;
ServiceOutlet* currentOutlet = &droppingOutlet;

}  // namespace

ServiceOutlet& ServiceOutlet::current() { return *currentOutlet; }

// The outlet is not owned and must outlive its installation.
void ServiceOutlet::setCurrent(ServiceOutlet* outlet) { currentOutlet = outlet ? outlet : &droppingOutlet; }

}  // namespace services
