// The picture cache's entry reader on any file in an entry's place: it never crashes, never
// allocates more than the picture asked for allows, and hands back only pixels of a size that
// fits the request, the whole buffer filled; an entry it refuses is removed.
#include "FuzzCheck.h"
#include "platform/backend/PictureDiskCache.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

// The key the seeds (fuzz/seeds/cache_entry) were made for, and the picture asked for.
constexpr uint64_t KEY = 0x00c0ffee0000cafeull;
constexpr platform::PictureDiskCache::Expect EXPECT{64, 48, 8192};

std::string scratchFolder() {
  char name[] = "/tmp/wickfen-fuzz-cache-XXXXXX";
  const char* made = mkdtemp(name);
  if (!made) std::abort();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    std::cerr.setstate(std::ios::badbit);  // the damaged entries' lines
    const std::string f = scratchFolder();
    platform::PictureDiskCache::setFolder(f);
    std::system(("mkdir -p " + f + "/pictures").c_str());
    return f;
  }();
  const std::string path = platform::PictureDiskCache::entryPath(KEY);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto px = platform::PictureDiskCache::load(KEY, EXPECT);
  if (px) {
    FUZZ_CHECK(px->width > 0 && px->height > 0);
    FUZZ_CHECK(px->rgba.size() == static_cast<size_t>(px->width) * px->height * 4);
    FUZZ_CHECK(platform::PictureDiskCache::sizeFits(EXPECT, px->width, px->height, px->cropped, px->offsetX,
                                                     px->offsetY));
    FUZZ_CHECK(access(path.c_str(), F_OK) == 0);
  } else {
    FUZZ_CHECK(access(path.c_str(), F_OK) != 0);
  }
  return 0;
}
