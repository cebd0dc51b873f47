/*
 * Holds the process-wide pointer to the reader in use, which falls back to a built-in one and is
 * never null.
 */
#include "services/AdvertisingIdReader.h"

namespace services {

namespace {

AdvertisingIdReader desktopReader;
AdvertisingIdReader* currentReader = &desktopReader;

}  // namespace

AdvertisingIdReader& AdvertisingIdReader::instance() { return *currentReader; }

// The pointer is not owned, so the caller keeps the reader alive while it is installed.
void AdvertisingIdReader::setInstance(AdvertisingIdReader* reader) {
  currentReader = reader ? reader : &desktopReader;
}

}  // namespace services
