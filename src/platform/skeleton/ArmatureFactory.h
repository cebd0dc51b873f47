#pragma once
// Builds armatures by name from one set of skeleton data and one texture atlas.
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/TextureAtlas.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ArmatureFactory {
 public:
  // Checks that every slot of every armature shows a region of the atlas; throws FigureError
  // naming the skeleton's source and the slot otherwise.
  ArmatureFactory(std::shared_ptr<const SkeletonData> skeleton, std::shared_ptr<const TextureAtlas> atlas);
  ArmatureFactory(const ArmatureFactory&) = delete;
  ArmatureFactory& operator=(const ArmatureFactory&) = delete;

  // From files: the atlas image (through Graphics::current()), its description and the
  // skeleton data. `scale` is the texture atlas's (see TextureAtlas).
  static std::shared_ptr<ArmatureFactory> load(const std::string& imagePath, const std::string& atlasPath,
                                               const std::string& skeletonPath, double scale = 1);
  // From texts made in code or read elsewhere; the sources name them in errors.
  static std::shared_ptr<ArmatureFactory> fromText(std::shared_ptr<BitmapData> image,
                                                   std::string_view atlasText, const std::string& atlasSource,
                                                   std::string_view skeletonText,
                                                   const std::string& skeletonSource, double scale = 1);

  // A new armature in its setup pose, on no clock; null for an unknown name or once disposed.
  std::shared_ptr<Armature> buildArmature(std::string_view name) const;
  bool hasArmature(std::string_view name) const;
  std::vector<std::string> armatureNames() const;

  // Releases the data and the atlas. Armatures built before keep working; no more are built.
  void dispose();
  bool disposed() const { return !_skeleton; }

  const std::shared_ptr<const SkeletonData>& skeletonData() const { return _skeleton; }
  const std::shared_ptr<const TextureAtlas>& textureAtlas() const { return _atlas; }

 private:
  std::shared_ptr<const SkeletonData> _skeleton;
  std::shared_ptr<const TextureAtlas> _atlas;
};

}  // namespace platform
