/*
 * Opens a file, checks its type and size on the open descriptor, and reads it either in exact
 * pieces or whole. DataFileReader owns the descriptor; readDataFile borrows it as a friend to run
 * its own loop up to the end of the file. Failures come back as a FileFault whose text leaves out
 * the path, so the caller adds the name.
 */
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
  // Only exact multiples get the larger unit: 1572864 gives "1536 KiB", 1537 gives "1537 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

DataFileReader::~DataFileReader() {
  if (_fd >= 0) ::close(_fd);
}

FileFault DataFileReader::open(const std::string& path, std::size_t maxBytes, const ReadOptions& options) {
  // A reader can be reused. Resetting first means a failed open leaves it closed, and read then
  // answers "is not open".
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _size = 0;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (!options.followLinks) flags |= O_NOFOLLOW;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return fault(FileFault::Kind::Missing, "does not exist");
    // With O_NOFOLLOW, ELOOP is how open reports a link at the path; when links are followed it
    // means a loop and falls through to Unopenable.
    if (err == ELOOP && !options.followLinks)
      return fault(FileFault::Kind::NotRegular, "is a symbolic link, not a regular file");
    return fault(FileFault::Kind::Unopenable, "cannot be opened (" + reason(err) + ")");
  }
  struct stat st;
  // Asks the descriptor, not the path, so the checks hold for the very file that will be read even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fault(FileFault::Kind::Unreadable, "cannot be read (" + reason(err) + ")");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fault(FileFault::Kind::NotRegular, "is not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fault(FileFault::Kind::TooLarge, "is larger than " + describeBytes(maxBytes));
  }
  // Kept only once the checks have passed; the returns above close the local descriptor
  // themselves.
  _fd = fd;
  _size = static_cast<std::size_t>(st.st_size);
  return {};
}

FileFault DataFileReader::read(void* into, std::size_t n) {
  if (_fd < 0) return fault(FileFault::Kind::Unreadable, "is not open");
  auto* p = static_cast<char*>(into);
  // One read may deliver fewer bytes than asked, so it goes on until n is used up. After a fault,
  // part of the buffer may already be filled.
  while (n > 0) {
    const ssize_t got = ::read(_fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fault(FileFault::Kind::Unreadable, "cannot be read (" + reason(errno) + ")");
    if (got == 0) return fault(FileFault::Kind::Unreadable, "ends early");
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return {};
}

bool DataFileReader::atEnd() {
  char c;
  for (;;) {
    // This consumes a byte when one is left, so call it after the last read. A read error counts
    // as not at the end.
    const ssize_t got = ::read(_fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 0;
  }
}

FileFault readDataFile(const std::string& path, std::size_t maxBytes, std::string& text,
                       const ReadOptions& options) {
  text.clear();
  DataFileReader file;
  if (FileFault f = file.open(path, maxBytes, options)) return f;
  const auto tooLarge = [maxBytes] {
    return fault(FileFault::Kind::TooLarge, "is larger than " + describeBytes(maxBytes));
  };
  // The size can change while the file is read: read on to the end, but never past the limit.
  std::string bytes;
  bytes.reserve(file.size());
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(file._fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fault(FileFault::Kind::Unreadable, "cannot be read (" + reason(errno) + ")");
    if (n == 0) break;
    // With a limit of 100000, a first piece of 65536 fits and a second of 34465 makes 100001,
    // which is refused before it is appended.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  // Handed over only after a full read, so a fault part way leaves the caller's text empty.
  text = std::move(bytes);
  return {};
}

}  // namespace platform
