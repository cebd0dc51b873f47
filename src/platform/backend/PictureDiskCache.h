#pragma once
// Rasterized pictures kept on disk between runs, so a screen's SVG pictures are read back as
// pixels instead of rasterized again. An entry is keyed by the picture's bytes, the pixel size
// it was rasterized at and the rasterizer's version, so a changed picture, window size or
// library never shows a stale one. Each entry carries a checksum of its pixels: a truncated
// or damaged entry is reported in one line on stderr, removed and rebuilt, never shown. A
// folder that cannot be written is reported once and the run goes on without storing.
//
// The folder is kept under a size limit (DEFAULT_LIMIT_BYTES unless set): a read refreshes
// an entry's modification time, and a trim on a thread of its own removes the entries used
// least recently (see PictureCacheTrim.h for what it ever removes). The game trims once at
// start-up, and again once what it stored since takes the folder over the limit.
//
// Off until a folder is set: the game sets the user's cache folder (findCacheDir), tests and
// benchmarks a scratch folder of their own.
#include "platform/backend/PictureCacheTrim.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A picture's bytes, not zeroed when the buffer grows: pixels are always written whole before
// they are read, and zeroing tens of megabytes would cost a level's start a few milliseconds.
// One block copied and freed whole (a vector with an allocator that skips zeroing still
// constructs and destroys byte by byte, which an unoptimized build pays for every picture).
class PixelBytes {
 public:
  PixelBytes() = default;
  explicit PixelBytes(size_t n) { resize(n); }
  PixelBytes(const PixelBytes& o) : PixelBytes(o._size) {
    if (_size) std::memcpy(_bytes.get(), o._bytes.get(), _size);
  }
  PixelBytes(PixelBytes&& o) noexcept : _bytes(std::move(o._bytes)), _size(std::exchange(o._size, 0)) {}
  PixelBytes& operator=(const PixelBytes& o) {
    if (this != &o) *this = PixelBytes(o);
    return *this;
  }
  PixelBytes& operator=(PixelBytes&& o) noexcept {
    _bytes = std::move(o._bytes);
    _size = std::exchange(o._size, 0);
    return *this;
  }

  // n bytes: the first ones kept, the ones added left as they are.
  void resize(size_t n) {
    if (n == _size) return;
    std::unique_ptr<uint8_t[]> grown = n ? std::make_unique_for_overwrite<uint8_t[]>(n) : nullptr;
    if (n && _size) std::memcpy(grown.get(), _bytes.get(), std::min(n, _size));
    _bytes = std::move(grown);
    _size = n;
  }
  void assign(size_t n, uint8_t value) {
    resize(n);
    if (n) std::memset(_bytes.get(), value, n);
  }

  size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  uint8_t* data() { return _bytes.get(); }
  const uint8_t* data() const { return _bytes.get(); }
  uint8_t& operator[](size_t i) { return _bytes[i]; }
  const uint8_t& operator[](size_t i) const { return _bytes[i]; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + _size; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + _size; }

 private:
  std::unique_ptr<uint8_t[]> _bytes;
  size_t _size = 0;
};

// What a rasterized picture is without its pixels.
struct PictureShape {
  int width = 0;  // pixels
  int height = 0;
  bool opaque = false;  // every alpha is 255
  // Cut out of a larger picture at this offset (pixels), its transparent margins left out.
  bool cropped = false;
  int offsetX = 0;
  int offsetY = 0;
};

struct CachedPixels : PictureShape {
  PixelBytes rgba;  // width x height, bytes R, G, B, A, row after row
};

class PictureDiskCache {
 public:
  PictureDiskCache() = delete;

  // The folder entries live in; empty turns the cache off (the default). Waits for a trim
  // of the previous folder that is still running.
  static void setFolder(const std::string& folder);
  static const std::string& folder();
  static bool enabled() { return !folder().empty(); }
  // On, and no write has failed this run: what is stored can be read back.
  static bool writable();

  // The default limit of the folder's size (a larger window raises it: fitWindow). Every
  // picture of the game (levels, menus, story scenes, credits) takes about 90 MB at a window of
  // 1280 x 768 and about 254 MB at 1920 x 1080.
  static constexpr uint64_t DEFAULT_LIMIT_BYTES = uint64_t(256) << 20;
  // The setting that changes it, in whole megabytes (MiB) from 1 to MAX_LIMIT_MB.
  static constexpr const char* LIMIT_SETTING = "WICKFEN_CACHE_MAX_MB";
  static constexpr uint64_t MAX_LIMIT_MB = uint64_t(1) << 20;
  // The limit a setting's value asks for: nothing or empty gives the default; a value that
  // is not a whole number in range is reported in one line on `err` naming the setting,
  // and gives the default.
  static uint64_t limitFromSetting(const char* value, std::ostream& err);
  static void setLimit(uint64_t bytes);
  static uint64_t limit();
  // What every picture of the game takes per million window pixels (about 125 MB: 90 MB at
  // 1280 x 768, 254 MB at 1920 x 1080), with half as much again of room.
  static constexpr uint64_t BYTES_PER_MEGAPIXEL = uint64_t(192) << 20;
  // A window of this size is shown: unless LIMIT_SETTING set the limit, it grows to hold the
  // whole game at that size (never below the default, never shrinking during the run), so the
  // pictures of a large window are not trimmed while the game still needs them.
  static void fitWindow(int pixelWidth, int pixelHeight);

  // The game's set-up: the user's cache folder (findCacheDir), the limit LIMIT_SETTING asks
  // for (a bad value reported on `err`; none or a bad one: the limit follows fitWindow), and a
  // trim at start-up in the background.
  static void openUserFolder(std::ostream& err);

  // Starts a trim of the folder on a background thread, unless one is running or the cache
  // is off. Its work is bounded by the number of files in the folder.
  static void trimInBackground();
  // Waits for a trim that is running; the latest trim's figures (zeros before the first).
  static PictureTrim waitForTrim();
  // Trims now, on this thread.
  static PictureTrim trimNow();

  // The key of a picture's source bytes rasterized at width x height pixels for `scale`.
  static uint64_t key(std::string_view source, int width, int height, double scale);

  // What an entry must be for the picture asked for: rasterized at width x height pixels
  // (the key's size), at most maxSide pixels on a side (the renderer's largest texture).
  struct Expect {
    int width = 0;
    int height = 0;
    int maxSide = 16384;
  };
  // Whether an entry of pixelWidth x pixelHeight (cropped: cut at offsetX, offsetY) is the
  // picture asked for: a cropped one lies inside width x height; a whole one is the size the
  // rasterizer gives for it, which is width x height on one side (or a pixel more, rounded up)
  // and on the other as much, or up to an eighth and two pixels less (the rasterizer keeps the
  // picture's own shape); neither side past maxSide.
  static bool sizeFits(const Expect& expect, int pixelWidth, int pixelHeight, bool cropped, int offsetX,
                       int offsetY);

  // The entry's pixels, or nothing when there is none or it is damaged (then it is removed,
  // saying so in one line on stderr). An entry is read like a data file (non-blocking, a
  // regular file only, a link in its place not followed); its header is checked against
  // `expect` and against the file's size before anything is allocated for its pixels.
  static std::optional<CachedPixels> load(uint64_t key, const Expect& expect);
  // Writes the entry through the safe writer (a temporary beside it created exclusively, no
  // link followed, renamed into place). Failures are reported once.
  static void store(uint64_t key, const CachedPixels& pixels);
  // An entry file's bytes for these pixels (what store writes).
  static std::string entryBytes(uint64_t key, const CachedPixels& pixels);
  // Whether a picture of `bytes` pixel bytes stored now is still there when read back a screen
  // later: the pictures a screen stores after it (a level's, up to tens of megabytes) fit
  // beside it in what a trim leaves (at least LATER_ROOM), and it is a small share of that.
  // Otherwise the trim its own store or the next ones start may remove it first.
  static constexpr uint64_t LATER_ROOM = uint64_t(64) << 20;
  static bool trimKeeps(uint64_t bytes);

  // Entries read, rasterized pictures stored, damaged entries met and trims started since
  // the start.
  struct Counts {
    int hits = 0;
    int stores = 0;
    int damaged = 0;
    int trims = 0;
  };
  static const Counts& counts();
  // Path of an entry's file (for tests that damage one).
  static std::string entryPath(uint64_t key);
};

}  // namespace platform
