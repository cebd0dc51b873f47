/*
 * Encodes an SDL surface as PNG into a local string through a custom SDL_RWops, then passes the
 * finished bytes to writeOutputFile, turning a failure at either stage into an exception.
 */
#include "platform/backend/PngWriter.h"

#include "platform/OutputFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <optional>
#include <stdexcept>

namespace platform {

namespace {

// An SDL_RWops that appends what is written to a string.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  // SDL counts objects, not bytes: 10 objects of 4 bytes append 40 bytes and return 10.
  return count;
}

Sint64 sizeOfString(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}

// Writes only append, so the current position equals the string's size.
Sint64 noSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // libpng only asks where it is.
  if (offset == 0 && whence == RW_SEEK_CUR) return sizeOfString(rw);
  return SDL_SetError("cannot seek");
}

int closeString(SDL_RWops* rw) {
  // Frees only the SDL_RWops; the string belongs to savePng and is still needed after the close.
  SDL_FreeRW(rw);
  return 0;
}

[[noreturn]] void fail(const std::string& path, const std::string& why) {
  throw std::runtime_error("cannot write the screenshot: " + path + ": " + why);
}

}  // namespace

void savePng(SDL_Surface* surface, const std::string& path) {
  std::string bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) fail(path, SDL_GetError());
  rw->size = sizeOfString;
  rw->seek = noSeek;
  rw->write = appendToString;
  rw->close = closeString;
  rw->hidden.unknown.data1 = &bytes;
  // The 1 has SDL_image close rw, which reaches closeString, so rw must not be freed again here.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) fail(path, IMG_GetError());

  // A screenshot need not survive a power loss: no fsync.
  if (std::optional<std::string> failed = writeOutputFile(path, bytes, {.sync = false}))
    throw std::runtime_error("cannot write the screenshot: " + *failed);
}

}  // namespace platform
