/*
 * Wraps the armature built by the factory for a world and layer, or null without a factory, in an
 * object that always exists.
 */
#include "ui/WorldBackground.h"

#include "ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/armature/QBArmature.h"
#include "platform/skeleton/ArmatureFactory.h"

std::shared_ptr<QBArmature> makeWorldBackground(int world, int layer) {
  auto factory = ResourceData::worldBackground(world, layer);
  return std::make_shared<QBArmature>(factory ? factory->buildArmature(QBGlobals::SINGLE_TEXTURE_ARMATURE_NAME)
                                              : nullptr);
}
