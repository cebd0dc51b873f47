/*
 * Killing or reviving flips only the two life-cycle flags; showing and detaching stay the caller's
 * job.
 */
#include "engine/QBBasic.h"

#include "engine/QBUtils.h"

double QBBasic::SCALE_MULTIPLIER = 1;

QBBasic::QBBasic() { setVisible(true); }

void QBBasic::kill() {
  alive = false;
  exists = false;
}

void QBBasic::revive() {
  alive = true;
  exists = true;
}

std::string QBBasic::toString() const { return QBUtils::getClassName(*this, true); }
