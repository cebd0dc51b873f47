#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

FileFault fault(FileFault::Kind kind, std::string what) { return {kind, std::move(what)}; }

std::string reason(int err) { return std::strerror(err); }

}  // namespace

std::string describeBytes(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileFault readDataFile(const std::string& path, std::size_t maxBytes, std::string& text) {
  text.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return fault(FileFault::Kind::Missing, "does not exist");
    return fault(FileFault::Kind::Unopenable, "cannot be opened (" + reason(err) + ")");
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st;
  if (::fstat(fd, &st) != 0)
    return fault(FileFault::Kind::Unreadable, "cannot be read (" + reason(errno) + ")");
  if (!S_ISREG(st.st_mode)) return fault(FileFault::Kind::NotRegular, "is not a regular file");
  const auto tooLarge = [maxBytes] {
    return fault(FileFault::Kind::TooLarge, "is larger than " + describeBytes(maxBytes));
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();

  // The size can change while the file is read: read on to the end, but never past the limit.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fault(FileFault::Kind::Unreadable, "cannot be read (" + reason(errno) + ")");
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  text = std::move(bytes);
  return {};
}

}  // namespace platform
