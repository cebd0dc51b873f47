// The test figures, in a file of their own: the skeleton's and the tween library's headers both
// declare a platform::Animation and cannot share a translation unit.
#include "ElementsSupport.h"

#include "ResourceData.h"
#include "engine/armature/QBFactoryCache.h"
#include "platform/skeleton/ArmatureFactory.h"

namespace elementstest {

void installTestFigures() {
  const std::string dir = std::string(WICKFEN_TEST_DIR) + "/fixtures/";
  const std::string key =
      QBFactoryCache::tripleKey(ResourceData::entryFile("FHDRedAtlas"), ResourceData::entryFile("FHDRedTextureData"),
                                ResourceData::entryFile("FHDRedSkeletonData"));
  QBFactoryCache::store(key, platform::ArmatureFactory::load(dir + "atlas.svg", dir + "atlas.json",
                                                             dir + "skeleton.json", 1));
}

}  // namespace elementstest
