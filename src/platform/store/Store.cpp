#include "platform/store/Store.h"

#include "platform/DataFile.h"
#include "platform/JsonLimits.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace platform {

using nlohmann::json;

namespace {

std::string& folderName() {
  static std::string folder = "saves";
  return folder;
}

Store::Stage& injectedFailure() {
  static Store::Stage stage = Store::Stage::None;
  return stage;
}

// True (with errno set) when the test hook asks this stage to fail.
bool injected(Store::Stage stage) {
  if (injectedFailure() != stage) return false;
  injectedFailure() = Store::Stage::None;
  errno = stage == Store::Stage::Write ? ENOSPC : stage == Store::Stage::Open ? EMFILE : EIO;
  return true;
}

void checkSlotName(const std::string& slot) {
  bool ok = !slot.empty() && slot.size() <= 64;
  for (char c : slot)
    ok = ok &&
         ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
  if (!ok)
    throw std::invalid_argument("store: bad slot name \"" + slot +
                                "\" (allowed: 1 to 64 of A-Z a-z 0-9 _ -)");
}

// Whether a value nests deeper than `limit` levels (a scalar is 0, an empty object 1).
bool deeperThan(const json& v, int limit) {
  if (!v.is_structured()) return false;
  if (limit <= 0) return true;
  for (const json& child : v)
    if (deeperThan(child, limit - 1)) return true;
  return false;
}

std::string reason() { return std::strerror(errno); }

// Flushes a folder's entries to disk. Filesystems that cannot sync a folder say EINVAL; that
// is no failure.
bool syncFolder(const std::string& folder) {
  if (injected(Store::Stage::SyncFolder)) return false;
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Moves an unreadable slot file to <file>.corrupt-<timestamp>[-n], never replacing a file of
// that name; the new name, or empty (errno set) when it could not be moved.
std::string moveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + timestamp();
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    // link() fails rather than replace an existing name; rename() would replace it.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      return target;
    }
    if (errno == EEXIST) continue;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;  // no hard links here
    return {};
  }
  errno = EEXIST;
  return {};
}

std::string folderOf(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

// The reason bytes read in full are no record, or empty when `record` now holds their object.
std::string parse(const std::string& text, json& record) {
  const JsonFault fault =
      parseLimitedJson(text, {.maxBytes = Store::MAX_BYTES, .maxDepth = Store::MAX_DEPTH}, record);
  if (fault.kind == JsonFault::Kind::TooLarge) return "larger than " + describeBytes(Store::MAX_BYTES);
  if (fault.kind == JsonFault::Kind::TooDeep)
    return "nested deeper than " + std::to_string(Store::MAX_DEPTH) + " levels";
  if (fault) return fault.message;
  if (!record.is_object()) return std::string("holds a JSON ") + record.type_name() + ", not an object";
  return {};
}

void say(const std::string& line) { std::cerr << "store: " << line << '\n'; }

struct Notice {
  std::string pending;  // not yet taken by a screen
  std::string said;     // the last fault told; a success forgets it
};

Notice& notice() {
  static Notice n;
  return n;
}

void tellPlayer(const std::string& path, const std::string& why) {
  const std::string text = "Progress cannot be saved: " + path + " " + why;
  if (text == notice().said) return;
  notice().said = text;
  notice().pending = text;
}

// The advisory lock of a save folder, held while a slot is read for a merge and written, so
// that two copies of the game never interleave. Released by the destructor.
class FolderLock {
 public:
  // Waits up to `waitMs` for the lock; held() says whether it was had.
  FolderLock(const std::string& folder, int waitMs) {
    _fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_fd < 0) {
      _error = reason();
      return;
    }
    for (int waited = 0;; waited += 10) {
      if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _held = true;
        return;
      }
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK || waited >= waitMs) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _error = errno == EWOULDBLOCK ? "another copy of the game holds it" : reason();
  }
  ~FolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return _held; }
  const std::string& error() const { return _error; }

 private:
  int _fd = -1;
  bool _held = false;
  std::string _error;
};

// Whether `name` is a temporary file that a write of `file` makes: <file>.tmp-XXXXXX.
bool isTemporaryOf(const std::string& name, const std::string& file) {
  const std::string prefix = file + ".tmp-";
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Removes the temporary files that writes of `path` cut off by a crash left behind. Only with
// the folder's lock: a write in progress in another copy holds it for its temporary file's
// whole life.
void removeStaleTemporaries(const std::string& path) {
  const std::string folder = folderOf(path);
  FolderLock lock(folder, 0);
  if (!lock.held()) return;
  const std::string file = std::filesystem::path(path).filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  int removed = 0;
  while (const dirent* e = ::readdir(dir))
    if (isTemporaryOf(e->d_name, file) && ::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
  ::closedir(dir);
  if (removed > 0) syncFolder(folder);
}

// Reads the slot file at `path`; see Store::load.
Store::Outcome loadPath(const std::string& path, json& record, std::string& problem) {
  record = json::object();
  std::string text;
  using K = FileFault::Kind;
  FileFault fault;
  if (injected(Store::Stage::Open))
    fault = {K::Unopenable, "cannot be opened (" + reason() + ")"};
  else if (injected(Store::Stage::Read))
    fault = {K::Unreadable, "cannot be read (" + reason() + ")"};
  else
    fault = readDataFile(path, Store::MAX_BYTES, text);
  if (fault.kind == K::Missing) return Store::Outcome::Missing;  // first run
  if (fault && fault.kind != K::TooLarge) {
    // Nothing was read that could be judged: the file may hold good progress.
    problem = fault.what;
    say(path + " " + problem + "; it is left as it is and the game goes on with the progress in memory");
    tellPlayer(path, problem);
    return Store::Outcome::Unavailable;
  }
  json parsed;
  problem = fault ? "larger than " + describeBytes(Store::MAX_BYTES) : parse(text, parsed);
  if (problem.empty()) {
    record = std::move(parsed);
    return Store::Outcome::Read;
  }
  std::string moved = moveAside(path);
  if (moved.empty()) {
    say(path + " is corrupt (" + problem + ") and could not be moved aside (" + reason() +
        "); starting from an empty record");
  } else {
    syncFolder(folderOf(path));
    say(path + " is corrupt (" + problem + "); moved it to " + moved + " and starting from an empty record");
  }
  return Store::Outcome::MovedAside;
}

// Writes `text` over `path` through a temporary file; the folder exists and is locked.
bool replaceFile(const std::string& path, const std::string& text,
                 const std::function<bool(const std::string&)>& fail) {
  const std::string folder = folderOf(path);
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = injected(Store::Stage::CreateTemp) ? -1 : ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file: " + reason());
  auto abandon = [&](const std::string& why) {
    int saved = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return fail(why + ": " + reason());
  };

  size_t done = 0;
  while (done < text.size()) {
    if (injected(Store::Stage::Write)) return abandon("write failed");
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return abandon("write failed");
    }
    done += static_cast<size_t>(n);
  }
  if (injected(Store::Stage::Sync) || ::fsync(fd) != 0) return abandon("fsync failed");
  int closed = ::close(fd);
  fd = -1;
  if (injected(Store::Stage::Close) || closed != 0) return abandon("close failed");
  if (injected(Store::Stage::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0)
    return abandon("rename failed");
  if (!syncFolder(folder)) {
    say("wrote " + path + " but could not sync its folder (" + reason() +
        "); the new record may not survive a power loss");
    return false;
  }
  return true;
}

}  // namespace

void Store::setFolder(const std::string& folder) {
  std::string f = folder.empty() ? "." : folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  folderName() = f;
}

const std::string& Store::folder() { return folderName(); }

std::string Store::pathOf(const std::string& slot) {
  checkSlotName(slot);
  return folderName() + "/" + slot + ".json";
}

void Store::failNextWriteAt(Stage stage) { injectedFailure() = stage; }

std::string Store::takeNotice() { return std::exchange(notice().pending, {}); }

Store::Outcome Store::load(const std::string& slot, json& record, std::string* problem) {
  const std::string path = pathOf(slot);
  removeStaleTemporaries(path);
  std::string why;
  Outcome outcome = loadPath(path, record, why);
  if (problem) *problem = why;
  return outcome;
}

json Store::read(const std::string& slot) {
  json record;
  load(slot, record);
  return record;
}

bool Store::write(const std::string& slot, const json& record) {
  return update(slot, [&record](const json&) { return record; });
}

bool Store::update(const std::string& slot, const Merge& merge) {
  const std::string path = pathOf(slot);
  auto fail = [&path](const std::string& why) {
    say("cannot write " + path + ": " + why + "; the previous record is kept");
    tellPlayer(path, "cannot be written (" + why + ")");
    return false;
  };

  const std::string& folder = folderName();
  std::error_code ec;
  if (std::filesystem::create_directories(folder, ec)) syncFolder(folderOf(folder));
  if (ec) return fail("cannot create folder " + folder + ": " + ec.message());
  FolderLock lock(folder, LOCK_WAIT_MS);
  if (!lock.held()) return fail("cannot lock folder " + folder + ": " + lock.error());

  json onDisk;
  std::string problem;
  if (loadPath(path, onDisk, problem) == Outcome::Unavailable) {
    // Replacing a file that could not be read could erase the progress it holds.
    say("cannot write " + path + ": the file on disk " + problem + "; the game tries again at the next save");
    return false;
  }
  const json record = merge(onDisk);
  if (!record.is_object())
    throw std::invalid_argument("store: record for slot \"" + slot + "\" is not a JSON object");

  // Nothing is written that a later read would refuse.
  if (deeperThan(record, MAX_DEPTH))
    return fail("the record is nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
  std::string text;
  try {
    text = record.dump(1) + "\n";
  } catch (const json::exception& e) {
    return fail(e.what());
  }
  if (text.size() > MAX_BYTES) return fail("the record is larger than " + describeBytes(MAX_BYTES));
  if (!replaceFile(path, text, fail)) return false;
  notice().said.clear();
  return true;
}

}  // namespace platform
