// The test figures, in a file of their own: the skeleton's and the tween library's headers both
// declare a platform::Animation and cannot share a translation unit.
#include "ElementsSupport.h"

#include "app/ResourceData.h"
#include "engine/armature/QBFactoryCache.h"
#include "platform/skeleton/ArmatureFactory.h"

namespace elementstest {

void installTestFigures() {
  const std::string dir = std::string(WICKFEN_TEST_DIR) + "/fixtures/";
  auto factory =
      platform::ArmatureFactory::load(dir + "atlas.svg", dir + "atlas.json", dir + "skeleton.json", 1);
  for (const ResourceData::Triple& t : ResourceData::triples()) {
    const std::string accessor = t.accessor;
    if (accessor != "commonGameResources" && accessor != "wickFenTest") continue;
    QBFactoryCache::store(
        QBFactoryCache::tripleKey(ResourceData::entryFile(t.atlas), ResourceData::entryFile(t.textureData),
                                  ResourceData::entryFile(t.skeletonData)),
        factory);
  }
}

}  // namespace elementstest
