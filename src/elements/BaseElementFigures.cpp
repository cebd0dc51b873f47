// BaseElement's use of the skeleton runtime, in a file of its own: the skeleton's and the tween
// library's headers both declare a platform::Animation and cannot share a translation unit.
#include "elements/BaseElement.h"

#include "ResourceData.h"
#include "platform/skeleton/ArmatureFactory.h"

std::shared_ptr<platform::Armature> BaseElement::buildCommonArmature(const std::string& name) {
  auto factory = ResourceData::commonGameResources();
  return factory ? factory->buildArmature(name) : nullptr;
}
