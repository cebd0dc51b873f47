// BaseElement's use of the skeleton runtime: building its figures from the common factory.
#include "elements/BaseElement.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "platform/display/DisplayObject.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureFactory.h"

#include <array>
#include <string_view>

std::shared_ptr<platform::Armature> BaseElement::buildCommonArmature(const std::string& name) {
  auto factory = ResourceData::commonGameResources();
  auto armature = factory ? factory->buildArmature(name) : nullptr;
  if (armature) lightRims(*armature);
  return armature;
}

uint32_t BaseElement::rimLight(int world) {
  // Warm light of each chapter's sky: rose dusk, sunset gold, moonlight, ember, torchlight in
  // the cave (warm against its cold teal).
  static constexpr std::array<uint32_t, 5> kRims = {0xFFE4D6, 0xFFE9B8, 0xFFEFD8, 0xFFB47A, 0xFFDDA8};
  return world >= 0 && world < static_cast<int>(kRims.size()) ? kRims[world] : kRims[0];
}

void BaseElement::lightRims(platform::Armature& armature) {
  constexpr std::string_view kRim = "Rim";
  const auto& slots = armature.data().slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string& n = slots[i].name;
    if (n.size() <= kRim.size() || n.compare(n.size() - kRim.size(), kRim.size(), kRim) != 0) continue;
    if (platform::DisplayObject* node = armature.slotNode(static_cast<int>(i)))
      node->setTint(rimLight(Defines::CURRENTWORLD), 1);
  }
}
