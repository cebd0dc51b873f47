#pragma once
// Rasterized pictures kept on disk between runs, so a screen's SVG pictures are read back as
// pixels instead of rasterized again. An entry is keyed by the picture's bytes, the pixel size
// it was rasterized at and the rasterizer's version, so a changed picture, window size or
// library never shows a stale one. Each entry carries a checksum of its pixels: a truncated
// or damaged entry is reported in one line on stderr, removed and rebuilt, never shown. A
// folder that cannot be written is reported once and the run goes on without storing.
//
// Off until a folder is set: the game sets the user's cache folder (findCacheDir), tests and
// benchmarks a scratch folder of their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Bytes that are not zeroed when the buffer grows: pixels are always written whole before
// they are read, and zeroing tens of megabytes would cost a level's start a few milliseconds.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PixelBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

struct CachedPixels {
  int width = 0;  // pixels
  int height = 0;
  PixelBytes rgba;      // width x height, bytes R, G, B, A, row after row
  bool opaque = false;  // every alpha is 255
  // Cut out of a larger picture at this offset (pixels), its transparent margins left out.
  bool cropped = false;
  int offsetX = 0;
  int offsetY = 0;
};

class PictureDiskCache {
 public:
  PictureDiskCache() = delete;

  // The folder entries live in; empty turns the cache off (the default).
  static void setFolder(const std::string& folder);
  static const std::string& folder();
  static bool enabled() { return !folder().empty(); }
  // On, and no write has failed this run: what is stored can be read back.
  static bool writable();

  // The key of a picture's source bytes rasterized at width x height pixels for `scale`.
  static uint64_t key(std::string_view source, int width, int height, double scale);

  // The entry's pixels, or nothing when there is none or it is damaged (then it is removed).
  static std::optional<CachedPixels> load(uint64_t key);
  // Writes the entry (to a temporary file renamed into place). Failures are reported once.
  static void store(uint64_t key, const CachedPixels& pixels);

  // Entries read, rasterized pictures stored and damaged entries met since the start.
  struct Counts {
    int hits = 0;
    int stores = 0;
    int damaged = 0;
  };
  static const Counts& counts();
  // Path of an entry's file (for tests that damage one).
  static std::string entryPath(uint64_t key);
};

}  // namespace platform
