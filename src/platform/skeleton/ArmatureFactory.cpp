/*
 * Matches skeleton data to a texture atlas once, at construction, so a slot without a region is
 * reported before any armature is built. load and fromText differ only in where their input comes
 * from; both end in that constructor. Each armature built shares the skeleton data, while the
 * atlas is needed only during its construction.
 */
#include "platform/skeleton/ArmatureFactory.h"

#include "platform/skeleton/FigureError.h"

#include <stdexcept>

namespace platform {

ArmatureFactory::ArmatureFactory(std::shared_ptr<const SkeletonData> skeleton,
                                 std::shared_ptr<const TextureAtlas> atlas)
    : _skeleton(std::move(skeleton)), _atlas(std::move(atlas)) {
  // Tests the members, as the parameters have been moved from, and comes before the loop that
  // dereferences both.
  if (!_skeleton || !_atlas)
    throw std::invalid_argument("ArmatureFactory needs skeleton data and a texture atlas");
  const auto& armatures = _skeleton->armatures();
  for (size_t a = 0; a < armatures.size(); ++a) {
    const auto& slots = armatures[a].slots;
    for (size_t s = 0; s < slots.size(); ++s) {
      if (_atlas->hasRegion(slots[s].region)) continue;
      // Indices accompany the names so that the slot can be found even when names repeat, as in:
      // armatures[0] "hero" / slots[2] "arm" / region.
      throw FigureError(
          _skeleton->source(),
          "armatures[" + std::to_string(a) + "] \"" + armatures[a].name + "\" / slots[" + std::to_string(s) +
              "] \"" + slots[s].name + "\" / region",
          "\"" + slots[s].region + "\" is not a region of the texture atlas " + _atlas->source());
    }
  }
}

std::shared_ptr<ArmatureFactory> ArmatureFactory::load(const std::string& imagePath,
                                                       const std::string& atlasPath,
                                                       const std::string& skeletonPath, double scale) {
  // The skeleton comes first, so if reading it throws, no atlas image is loaded.
  auto skeleton = SkeletonData::load(skeletonPath);
  auto atlas = TextureAtlas::load(imagePath, atlasPath, scale);
  return std::make_shared<ArmatureFactory>(std::move(skeleton), std::move(atlas));
}

std::shared_ptr<ArmatureFactory> ArmatureFactory::fromText(std::shared_ptr<BitmapData> image,
                                                           std::string_view atlasText,
                                                           const std::string& atlasSource,
                                                           std::string_view skeletonText,
                                                           const std::string& skeletonSource, double scale) {
  auto skeleton = SkeletonData::parse(skeletonText, skeletonSource);
  auto atlas = std::make_shared<TextureAtlas>(std::move(image),
                                              AtlasDescription::parse(atlasText, atlasSource), scale);
  return std::make_shared<ArmatureFactory>(std::move(skeleton), std::move(atlas));
}

std::shared_ptr<Armature> ArmatureFactory::buildArmature(std::string_view name) const {
  if (!_skeleton) return nullptr;
  const ArmatureData* data = _skeleton->armature(name);
  if (!data) return nullptr;
  // The armature gets its own share of the skeleton because it keeps a pointer to data, which lies
  // inside it.
  return std::make_shared<Armature>(_skeleton, *data, *_atlas);
}

bool ArmatureFactory::hasArmature(std::string_view name) const {
  return _skeleton && _skeleton->armature(name) != nullptr;
}

std::vector<std::string> ArmatureFactory::armatureNames() const {
  std::vector<std::string> names;
  if (_skeleton)
    for (const auto& a : _skeleton->armatures()) names.push_back(a.name);
  return names;
}

void ArmatureFactory::dispose() {
  // Drops only this factory's shares. The empty _skeleton is also the mark of disposal that the
  // lookups above test before using either pointer.
  _skeleton.reset();
  _atlas.reset();
}

}  // namespace platform
