#include "platform/backend/PictureDiskCache.h"

#include "platform/backend/Paths.h"

#include "platform/DataFile.h"
#include "platform/OutputFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <algorithm>
#include <initializer_list>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr char MAGIC[4] = {'W', 'F', 'P', 'X'};
constexpr uint32_t FORMAT_VERSION = 1;
// Entries larger than this (a 16384 x 16384 picture) are not believed.
constexpr uint64_t MAX_PIXEL_BYTES = uint64_t(16384) * 16384 * 4;

struct Header {
  char magic[4];
  uint32_t version;
  uint32_t width;
  uint32_t height;
  uint32_t opaque;
  uint32_t cropped;
  uint32_t offsetX;
  uint32_t offsetY;
  uint64_t key;
  uint64_t checksum;
};

struct State {
  std::string folder;
  // Stores come from the frame thread and from the thread that prepares pictures ahead.
  std::atomic<bool> writeFailed{false};  // reported once, then no more stores this run
  std::mutex countsMutex;  // guards counts
  PictureDiskCache::Counts counts;
  uint64_t limit = PictureDiskCache::DEFAULT_LIMIT_BYTES;
  bool limitFollowsWindow = false;  // no setting fixed it
  // The entries' bytes as the latest trim found them, plus what was stored since.
  std::atomic<uint64_t> estimate{0};
  std::thread trimmer;
  std::mutex trimMutex;  // guards the three below
  bool trimming = false;
  bool trimAgain = false;  // asked for while one ran: it runs once more
  PictureTrim lastTrim;
  std::atomic<bool> stop{false};  // set at exit: a running trim ends at its next file

  ~State() {
    stop = true;
    if (trimmer.joinable()) trimmer.join();
  }
};

State& state() {
  static State s;
  return s;
}

uint64_t fnv1a(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

// A fast checksum of the pixels: four independent lanes of 64-bit words, folded at the end.
// The words are copied out a block at a time (one copy per block, not one per word, which an
// unoptimized build pays dearly for).
uint64_t checksum(const PixelBytes& bytes) {
  uint64_t l0 = 0x9E3779B97F4A7C15ull, l1 = 0xC2B2AE3D27D4EB4Full, l2 = 0x165667B19E3779F9ull,
           l3 = 0x27D4EB2F165667C5ull;
  constexpr uint64_t kMul = 0xFF51AFD7ED558CCDull;
  const size_t words = bytes.size() / 8 / 4 * 4;
  const uint8_t* p = bytes.data();
  constexpr size_t kBlock = 512;  // words, a multiple of the four lanes
  uint64_t block[kBlock];
  for (size_t i = 0; i < words; i += kBlock) {
    const size_t n = std::min(kBlock, words - i);
    std::memcpy(block, p + i * 8, n * 8);
    for (const uint64_t* w = block; w != block + n; w += 4) {
      l0 = (l0 ^ w[0]) * kMul;
      l0 ^= l0 >> 31;
      l1 = (l1 ^ w[1]) * kMul;
      l1 ^= l1 >> 31;
      l2 = (l2 ^ w[2]) * kMul;
      l2 ^= l2 >> 31;
      l3 = (l3 ^ w[3]) * kMul;
      l3 ^= l3 >> 31;
    }
  }
  uint64_t h = fnv1a(0xcbf29ce484222325ull, p + words * 8, bytes.size() - words * 8);
  for (uint64_t l : {l0, l1, l2, l3}) h = (h ^ l) * 0x100000001b3ull;
  return h ^ bytes.size();
}

// The header's fields other than the checksum, summed into it so a damaged field is caught.
uint64_t headerSum(Header h) {
  h.checksum = 0;
  return fnv1a(0xcbf29ce484222325ull, &h, sizeof h);
}

void reportDamaged(const std::string& path, const char* why) {
  std::cerr << "picture cache: " << path << " is damaged (" << why << "); rasterizing it again\n";
  {
    std::lock_guard<std::mutex> lock(state().countsMutex);
    ++state().counts.damaged;
  }
  std::error_code ec;
  fs::remove(path, ec);
}

// Trims down to a sixteenth below the limit, about a level's pictures at the default limit,
// so a trim after stores is not due again with the next screen's pictures.
uint64_t trimTarget(uint64_t limit) { return limit - limit / 16; }

void runTrim(const std::string& pictures, uint64_t limit) {
  State& s = state();
  const uint64_t before = s.estimate.load();
  PictureTrim t = trimPictureFolder(pictures, limit, trimTarget(limit), &s.stop);
  // What was stored while the trim ran stays in the estimate.
  s.estimate.fetch_add(t.bytes - t.removedBytes - before);
  std::lock_guard<std::mutex> lock(s.trimMutex);
  s.lastTrim = t;
}

}  // namespace

void PictureDiskCache::setFolder(const std::string& folder) {
  waitForTrim();
  state().folder = folder;
  state().writeFailed = false;
  state().estimate = 0;
}

uint64_t PictureDiskCache::limitFromSetting(const char* value, std::ostream& err) {
  if (!value || !*value) return DEFAULT_LIMIT_BYTES;
  const std::string_view v(value);
  uint64_t mb = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), mb);
  if (ec == std::errc() && end == v.data() + v.size() && mb >= 1 && mb <= MAX_LIMIT_MB) return mb << 20;
  err << "picture cache: " << LIMIT_SETTING << " wants a whole number of megabytes from 1 to " << MAX_LIMIT_MB
      << ", not '" << v << "'; keeping the cache under " << (DEFAULT_LIMIT_BYTES >> 20) << " MB\n";
  return DEFAULT_LIMIT_BYTES;
}

void PictureDiskCache::openUserFolder(std::ostream& err) {
  setFolder(findCacheDir());
  const char* setting = SDL_getenv(LIMIT_SETTING);
  std::ostringstream complaint;
  setLimit(limitFromSetting(setting, complaint));
  err << complaint.str();
  // A bad setting counts as none.
  state().limitFollowsWindow = !setting || !*setting || !complaint.str().empty();
  trimInBackground();
}

void PictureDiskCache::fitWindow(int pixelWidth, int pixelHeight) {
  State& s = state();
  if (!s.limitFollowsWindow || pixelWidth <= 0 || pixelHeight <= 0) return;
  const double megapixels = double(pixelWidth) * pixelHeight / 1e6;
  const auto wanted = static_cast<uint64_t>(megapixels * BYTES_PER_MEGAPIXEL);
  s.limit = std::max({s.limit, DEFAULT_LIMIT_BYTES, std::min(wanted, MAX_LIMIT_MB << 20)});
}

void PictureDiskCache::setLimit(uint64_t bytes) {
  state().limit = bytes;
  state().limitFollowsWindow = false;
}

uint64_t PictureDiskCache::limit() { return state().limit; }

void PictureDiskCache::trimInBackground() {
  State& s = state();
  if (!enabled()) return;
  std::lock_guard<std::mutex> lock(s.trimMutex);
  ++s.counts.trims;
  if (s.trimming) {
    s.trimAgain = true;
    return;
  }
  if (s.trimmer.joinable()) s.trimmer.join();  // finished: it no longer needs the lock
  s.trimming = true;
  s.trimmer = std::thread([pictures = s.folder + "/pictures", limit = s.limit] {
    State& st = state();
    for (;;) {
      runTrim(pictures, limit);
      std::lock_guard<std::mutex> again(st.trimMutex);
      if (!st.trimAgain || st.stop) {
        st.trimming = false;
        return;
      }
      st.trimAgain = false;
    }
  });
}

PictureTrim PictureDiskCache::waitForTrim() {
  State& s = state();
  if (s.trimmer.joinable()) s.trimmer.join();
  std::lock_guard<std::mutex> lock(s.trimMutex);
  return s.lastTrim;
}

PictureTrim PictureDiskCache::trimNow() {
  waitForTrim();
  if (!enabled()) return {};
  ++state().counts.trims;
  runTrim(state().folder + "/pictures", state().limit);
  return waitForTrim();
}

const std::string& PictureDiskCache::folder() { return state().folder; }

const PictureDiskCache::Counts& PictureDiskCache::counts() { return state().counts; }

uint64_t PictureDiskCache::key(std::string_view source, int width, int height, double scale) {
  uint64_t h = fnv1a(0xcbf29ce484222325ull, source.data(), source.size());
  const SDL_version* img = IMG_Linked_Version();
  char tail[160];
  std::snprintf(tail, sizeof tail, "|%dx%d|%.17g|img %d.%d.%d|v%u", width, height, scale,
                img ? img->major : 0, img ? img->minor : 0, img ? img->patch : 0, FORMAT_VERSION);
  return fnv1a(h, tail, std::strlen(tail));
}

std::string PictureDiskCache::entryPath(uint64_t key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.px", static_cast<unsigned long long>(key));
  return state().folder + "/pictures/" + name;
}

bool PictureDiskCache::sizeFits(const Expect& e, int pw, int ph, bool cropped, int ox, int oy) {
  if (e.width <= 0 || e.height <= 0 || pw <= 0 || ph <= 0 || ox < 0 || oy < 0) return false;
  const int most = std::min(e.maxSide, 16384);
  if (pw > most || ph > most) return false;
  if (cropped) return int64_t(ox) + pw <= e.width && int64_t(oy) + ph <= e.height;
  if (ox != 0 || oy != 0) return false;
  auto near = [](int got, int asked) { return got >= asked - asked / 8 - 2 && got <= asked + 1; };
  auto exact = [](int got, int asked) { return got == asked || got == asked + 1; };
  return near(pw, e.width) && near(ph, e.height) && (exact(pw, e.width) || exact(ph, e.height));
}

bool PictureDiskCache::trimKeeps(uint64_t bytes) {
  const uint64_t target = trimTarget(state().limit);
  return target >= LATER_ROOM && bytes <= target / 16;
}

std::optional<CachedPixels> PictureDiskCache::load(uint64_t key, const Expect& expect) {
  if (!enabled()) return std::nullopt;
  const std::string path = entryPath(key);
  // No entry is larger than the largest picture the request may give.
  const uint64_t most = sizeof(Header) + uint64_t(std::max(expect.width, 0) + 1) *
                                             uint64_t(std::max(expect.height, 0) + 1) * 4;
  DataFileReader in;
  if (FileFault f = in.open(path, static_cast<size_t>(std::min(most, MAX_PIXEL_BYTES + sizeof(Header))),
                            ReadOptions{.followLinks = false})) {
    if (f.kind == FileFault::Kind::Missing) return std::nullopt;
    // Something else in the entry's place: said, and left as it is when it is not a file
    // (the store replaces a regular one, and refuses the rest).
    std::cerr << "picture cache: " << path << " " << f.what
              << (f.kind == FileFault::Kind::TooLarge ? " (more than a picture of this size)" : "")
              << "; rasterizing it again\n";
    ++state().counts.damaged;
    if (f.kind == FileFault::Kind::TooLarge) {
      std::error_code ec;
      fs::remove(path, ec);
    }
    return std::nullopt;
  }
  Header h{};
  if (in.size() < sizeof h || in.read(&h, sizeof h)) {
    reportDamaged(path, "short header");
    return std::nullopt;
  }
  if (std::memcmp(h.magic, MAGIC, 4) != 0 || h.version != FORMAT_VERSION || h.key != key || h.opaque > 1 ||
      h.cropped > 1 || h.width == 0 || h.height == 0 || h.offsetX > 16384 || h.offsetY > 16384) {
    reportDamaged(path, "bad header");
    return std::nullopt;
  }
  if (h.width > 16384 || h.height > 16384 ||
      !sizeFits(expect, static_cast<int>(h.width), static_cast<int>(h.height), h.cropped == 1,
                static_cast<int>(h.offsetX), static_cast<int>(h.offsetY))) {
    const std::string why = "holds a " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                            " picture for one of " + std::to_string(expect.width) + " x " +
                            std::to_string(expect.height);
    reportDamaged(path, why.c_str());
    return std::nullopt;
  }
  const uint64_t bytes = uint64_t(h.width) * h.height * 4;
  if (in.size() != sizeof h + bytes) {
    reportDamaged(path, in.size() < sizeof h + bytes ? "shorter than its header says" : "longer than its pixels");
    return std::nullopt;
  }
  CachedPixels px;
  px.width = static_cast<int>(h.width);
  px.height = static_cast<int>(h.height);
  px.opaque = h.opaque == 1;
  px.cropped = h.cropped == 1;
  px.offsetX = static_cast<int>(h.offsetX);
  px.offsetY = static_cast<int>(h.offsetY);
  px.rgba.resize(bytes);
  if (in.read(px.rgba.data(), bytes)) {
    reportDamaged(path, "truncated");
    return std::nullopt;
  }
  if (!in.atEnd()) {
    reportDamaged(path, "longer than its pixels");
    return std::nullopt;
  }
  if ((checksum(px.rgba) ^ headerSum(h)) != h.checksum) {
    reportDamaged(path, "checksum does not match");
    return std::nullopt;
  }
  // Used now: the trim keeps what is used and removes what is not.
  std::error_code touched;
  fs::last_write_time(path, fs::file_time_type::clock::now(), touched);
  {
    std::lock_guard<std::mutex> lock(state().countsMutex);
    ++state().counts.hits;
  }
  return px;
}

std::string PictureDiskCache::entryBytes(uint64_t key, const CachedPixels& pixels) {
  Header h{};
  std::memcpy(h.magic, MAGIC, 4);
  h.version = FORMAT_VERSION;
  h.width = static_cast<uint32_t>(pixels.width);
  h.height = static_cast<uint32_t>(pixels.height);
  h.opaque = pixels.opaque ? 1 : 0;
  h.key = key;
  h.cropped = pixels.cropped ? 1 : 0;
  h.offsetX = static_cast<uint32_t>(pixels.offsetX);
  h.offsetY = static_cast<uint32_t>(pixels.offsetY);
  h.checksum = checksum(pixels.rgba) ^ headerSum(h);
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(reinterpret_cast<const char*>(pixels.rgba.data()), pixels.rgba.size());
  return bytes;
}

bool PictureDiskCache::writable() { return enabled() && !state().writeFailed; }

void PictureDiskCache::store(uint64_t key, const CachedPixels& pixels) {
  State& s = state();
  if (!enabled() || s.writeFailed) return;
  const std::string path = entryPath(key);
  auto fail = [&](const std::string& why) {
    if (s.writeFailed.exchange(true)) return;  // said once, by whichever thread failed first
    std::cerr << "picture cache: cannot write to " << s.folder << " (" << why
              << "); pictures are not cached this run\n";
  };
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) return fail(ec.message());
  // Something other than a regular file in the entry's place (a link, a FIFO) is left as it
  // is: this picture is not cached, the others still are.
  if (refuseOutputTarget(path)) return;
  // A cache needs no sync: an entry cut short by a power loss is found damaged and rebuilt.
  if (auto why = writeOutputFile(path, entryBytes(key, pixels), OutputOptions{.sync = false})) return fail(*why);
  {
    std::lock_guard<std::mutex> lock(s.countsMutex);
    ++s.counts.stores;
  }
  const uint64_t size = sizeof(Header) + pixels.rgba.size();
  if (s.estimate.fetch_add(size) + size > s.limit) trimInBackground();
}

}  // namespace platform
