/*
 * Replaces files by writing a temporary beside the target and renaming it over, so a failure
 * before the rename leaves the old file as it was. OutputStream goes from open through write to
 * finish, which hands the descriptor to commit for syncing, closing and renaming; an unfinished
 * stream removes its temporary when destroyed. writeOutputFile runs that sequence for bytes
 * already in memory. Test hooks behind one mutex can make a chosen stage fail or fix the temporary
 * names.
 */
#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <utility>

namespace platform {

namespace {

std::mutex& hookMutex() {
  static std::mutex m;
  return m;
}

OutputStage& injectedStage() {
  static OutputStage stage = OutputStage::None;
  return stage;
}

std::deque<std::string>& plannedSuffixes() {
  static std::deque<std::string> suffixes;
  return suffixes;
}

// True (with errno set) when the test hook asks this stage to fail.
bool injected(OutputStage stage) {
  // Test and reset happen under one lock, so a requested failure strikes once, at the first
  // arrival at that stage, and later outputs go through.
  std::lock_guard<std::mutex> lock(hookMutex());
  if (injectedStage() != stage) return false;
  injectedStage() = OutputStage::None;
  errno = stage == OutputStage::Write ? ENOSPC : stage == OutputStage::CreateTemp ? EACCES : EIO;
  return true;
}

std::string nextSuffix() {
  {
    // The lock covers only the planned names; the generator below is one per thread and needs
    // none.
    std::lock_guard<std::mutex> lock(hookMutex());
    if (!plannedSuffixes().empty()) {
      std::string s = std::move(plannedSuffixes().front());
      plannedSuffixes().pop_front();
      return s;
    }
  }
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 gen{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  // sizeof counts the closing zero, so 63 - 2 = 61 is the index of the last of the 62 characters;
  // the distribution includes both ends.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  std::string s(6, 'A');
  for (char& c : s) c = kLetters[pick(gen)];
  return s;
}

std::string reason(int err) { return std::strerror(err); }

std::string folderOf(const std::string& path) {
  // "a.json" gives ".", "/a.json" gives "/", and "saves/a.json" gives "saves".
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

const char* kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Flushes a folder's entries to disk. Filesystems that cannot sync a folder say EINVAL; that
// is no failure.
bool syncFolder(const std::string& folder) {
  if (injected(OutputStage::SyncFolder)) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  // close may overwrite errno, which commit puts in its message.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// Creates a fresh temporary beside `path`: exclusively, so nothing planted at its name
// (a link, a FIFO, another writer's temporary) is ever opened. -1 with errno set on failure.
int createTemporary(const std::string& path, unsigned mode, std::string& temporary) {
  if (injected(OutputStage::CreateTemp)) return -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // In the same folder as the target, so the rename stays within one filesystem; rename cannot
    // cross to another.
    temporary = path + ".tmp-" + nextSuffix();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                          static_cast<mode_t>(mode & 07777));
    // Only a name already taken is worth another suffix; other errors go back at once with errno
    // untouched.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    if (injected(OutputStage::Write)) return false;
    // A write may take only part of the bytes, so each pass continues from done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for the message.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Syncs, closes and renames a written temporary over `path`; the failure's message, or
// nullopt. The descriptor is closed and, on a failure before the rename, the temporary removed.
std::optional<std::string> commit(int fd, const std::string& temporary, const std::string& path,
                                  const OutputOptions& options, bool& inPlace) {
  inPlace = false;
  // Takes the error as a number because its own close and unlink may change errno. It sees fd by
  // reference, so setting fd to -1 below stops it from closing again.
  auto abandon = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return path + ": " + what + " (" + reason(err) + ")";
  };
  // The contents must reach the disk before the rename; otherwise a power loss could leave the
  // target's name on an incomplete file.
  if (options.sync && (injected(OutputStage::Sync) || ::fsync(fd) != 0))
    return abandon("cannot be written: fsync failed", errno);
  const int closed = injected(OutputStage::Close) ? -1 : ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("cannot be written: close failed", errno);
  // Checked again at the last moment: what appeared at the target meanwhile is not replaced.
  if (std::optional<std::string> refused = refuseOutputTarget(path)) {
    ::unlink(temporary.c_str());
    return refused;
  }
  if (injected(OutputStage::Rename) || ::rename(temporary.c_str(), path.c_str()) != 0)
    return abandon("cannot be written: rename failed", errno);
  // Set before the folder sync, so a caller can get a message and inPlace true together: the new
  // file stands, but its folder entry may not be on disk yet.
  inPlace = true;
  if (options.sync && !syncFolder(folderOf(path)))
    return path + ": was written but its folder could not be synced (" + reason(errno) +
           "); it may not survive a power loss";
  return std::nullopt;
}

}  // namespace

void failNextOutputAt(OutputStage stage) {
  // The request waits until its stage is reached or another call replaces it; None cancels it.
  std::lock_guard<std::mutex> lock(hookMutex());
  injectedStage() = stage;
}

void setNextTemporarySuffixes(std::initializer_list<std::string_view> suffixes) {
  std::lock_guard<std::mutex> lock(hookMutex());
  // Replaces names left from an earlier call. With "AAAAAA" and "BBBBBB" planned, a taken first
  // name makes createTemporary try the second; once the list is empty, names are random again.
  plannedSuffixes().clear();
  for (std::string_view s : suffixes) plannedSuffixes().emplace_back(s);
}

std::optional<std::string> refuseOutputTarget(const std::string& path) {
  if (path.empty()) return std::string("an empty file name cannot be written");
  struct stat st;
  // lstat looks at a link itself, not its target, so links are refused; the rename would replace
  // the link.
  if (::lstat(path.c_str(), &st) != 0) {
    // Nothing there yet is fine. A missing parent folder also ends here and is reported later,
    // when the temporary cannot be made.
    if (errno == ENOENT) return std::nullopt;
    return path + ": cannot be written (" + reason(errno) + ")";
  }
  if (S_ISREG(st.st_mode)) return std::nullopt;
  return path + ": is " + kindOf(st.st_mode) + ", not a regular file; it is left as it is";
}

bool isReadOnlyFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Mode 0444 counts as read-only even for root. Mode 0644 owned by someone else does so only for
  // a user other than root, through the access check below. The rename in commit needs permission
  // on the folder, not on the file, so it would not stop at either.
  if ((st.st_mode & 0222) == 0) return true;
  return ::geteuid() != 0 && ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

bool isOutputTemporaryOf(const std::string& name, const std::string& file) {
  const std::string prefix = file + ".tmp-";
  // Both names must have the same form, bare or with the folder. "a.json.tmp-x7Kp2Q" matches
  // "a.json"; a suffix longer or shorter than the six characters of nextSuffix does not.
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

std::optional<std::string> writeOutputFile(const std::string& path, std::string_view bytes,
                                           const OutputOptions& options) {
  return writeOutputFile(path, bytes, options, nullptr);
}

std::optional<std::string> writeOutputFile(const std::string& path, std::string_view bytes,
                                           const OutputOptions& options, bool* inPlace) {
  if (inPlace) *inPlace = false;
  OutputStream out;
  if (std::optional<std::string> failed = out.open(path, options)) return failed;
  // Returns nothing: a failed write is remembered in the stream and reported by finish.
  out.write(bytes);
  return out.finish(inPlace);
}

// --- OutputStream ---

OutputStream::~OutputStream() { abandon(); }

std::optional<std::string> OutputStream::open(const std::string& path, const OutputOptions& options) {
  // Drops an unfinished output first, with its temporary, so a stream can be reused.
  abandon();
  if (std::optional<std::string> refused = refuseOutputTarget(path)) return refused;
  std::string temporary;
  const int fd = createTemporary(path, options.mode, temporary);
  if (fd < 0) {
    const int err = errno;
    return path + ": cannot be written: no temporary file can be made beside it (" + reason(err) + ")";
  }
  _fd = fd;
  _path = path;
  _temporary = std::move(temporary);
  _options = options;
  _failure.reset();
  return std::nullopt;
}

bool OutputStream::flush() {
  // The first failure sticks: later flushes write nothing and keep answering false.
  if (_failure || _buffer.empty()) return !_failure;
  if (!writeAll(_fd, _buffer)) _failure = _path + ": cannot be written (" + reason(errno) + ")";
  // Emptied after a failure too, since part of the bytes may already be in the temporary and
  // sending them again would repeat them.
  _buffer.clear();
  return !_failure;
}

void OutputStream::write(std::string_view bytes) {
  if (_fd < 0 || _failure) return;
  _buffer.append(bytes);
  // Small writes gather up to 65536 bytes: two of 30000 wait, and a third makes 90000 and sends
  // them all.
  if (_buffer.size() >= 1 << 16) flush();
}

std::optional<std::string> OutputStream::finish() { return finish(nullptr); }

std::optional<std::string> OutputStream::finish(bool* inPlace) {
  bool placed = false;
  if (inPlace) *inPlace = false;
  if (_fd < 0) return (_path.empty() ? std::string("output") : _path) + ": was not opened";
  if (!flush()) {
    std::optional<std::string> failure = _failure;
    abandon();
    return failure;
  }
  // commit owns the descriptor from here. With _fd at -1, the destructor neither closes it nor
  // unlinks the temporary, and a second finish answers "was not opened".
  const int fd = std::exchange(_fd, -1);
  std::optional<std::string> result = commit(fd, _temporary, _path, _options, placed);
  _temporary.clear();
  if (inPlace) *inPlace = placed;
  return result;
}

void OutputStream::abandon() {
  // Without an open descriptor there is no temporary to remove, so repeated calls do no harm.
  // _path is kept for finish to name.
  if (_fd >= 0) {
    ::close(_fd);
    ::unlink(_temporary.c_str());
  }
  _fd = -1;
  _temporary.clear();
  _buffer.clear();
}

}  // namespace platform
