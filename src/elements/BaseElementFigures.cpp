// BaseElement's use of the skeleton runtime: building its figures from the common factory.
#include "elements/BaseElement.h"

#include "app/ResourceData.h"
#include "platform/skeleton/ArmatureFactory.h"

std::shared_ptr<platform::Armature> BaseElement::buildCommonArmature(const std::string& name) {
  auto factory = ResourceData::commonGameResources();
  return factory ? factory->buildArmature(name) : nullptr;
}
