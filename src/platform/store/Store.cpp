#include "platform/store/Store.h"

#include "platform/DataFile.h"
#include "platform/JsonLimits.h"
#include "platform/OutputFile.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace platform {

using nlohmann::json;

namespace {

// Guards the store's shared state (the folder, the notice, the test hook): writes that wait
// for another copy's lock run on a thread of their own.
std::mutex& stateMutex() {
  static std::mutex m;
  return m;
}

std::string& folderName() {
  static std::string folder = "saves";
  return folder;
}

// Why there is no folder for slots (no home folder was found), or empty.
std::string& noFolderReason() {
  static std::string why;
  return why;
}

Store::Stage& injectedFailure() {
  static Store::Stage stage = Store::Stage::None;
  return stage;
}

// True (with errno set) when the test hook asks this stage of a read to fail.
bool injected(Store::Stage stage) {
  std::lock_guard<std::mutex> lock(stateMutex());
  if (injectedFailure() != stage) return false;
  injectedFailure() = Store::Stage::None;
  errno = stage == Store::Stage::Open ? EMFILE : EIO;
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

// `what` names the file: "<file> cannot be opened (...)".
void tellPlayer(const std::string& what) {
  const std::string text = "Progress cannot be saved: " + what;
  std::lock_guard<std::mutex> lock(stateMutex());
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
    _busy = errno == EWOULDBLOCK;
    _error = _busy ? "another copy of the game holds it" : reason();
  }
  ~FolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return _held; }
  // Not had only because another process (or another write of this one) holds it.
  bool busy() const { return _busy; }
  const std::string& error() const { return _error; }

 private:
  int _fd = -1;
  bool _held = false;
  bool _busy = false;
  std::string _error;
};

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
    if (isOutputTemporaryOf(e->d_name, file) && ::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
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
    tellPlayer(path + " " + problem);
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

bool tellNoFolder(const std::string& why) {
  say("there is no folder for saved progress (" + why + "); progress is kept only while the game runs");
  tellPlayer("no folder for it was found (" + why + ")");
  return false;
}

// Says why a write of `path` failed (`what` names the file), for stderr and the screen.
bool failWrite(const std::string& what) {
  say(what + "; the previous record is kept");
  tellPlayer(what);
  return false;
}

// The write of one slot, under the folder's lock (held by the caller): reads the file on
// disk, merges, writes the result whole.
bool updateLocked(const std::string& slot, const std::string& path, const Store::Merge& merge) {
  json onDisk;
  std::string problem;
  if (loadPath(path, onDisk, problem) == Store::Outcome::Unavailable) {
    // Replacing a file that could not be read could erase the progress it holds.
    say("cannot write " + path + ": the file on disk " + problem + "; the game tries again at the next save");
    return false;
  }
  const json record = merge(onDisk);
  if (!record.is_object())
    throw std::invalid_argument("store: record for slot \"" + slot + "\" is not a JSON object");

  const auto fail = [&path](const std::string& why) { return failWrite(path + " cannot be written (" + why + ")"); };
  // Nothing is written that a later read would refuse.
  if (deeperThan(record, Store::MAX_DEPTH))
    return fail("the record is nested deeper than " + std::to_string(Store::MAX_DEPTH) + " levels");
  std::string text;
  try {
    text = record.dump(1) + "\n";
  } catch (const json::exception& e) {
    return fail(e.what());
  }
  if (text.size() > Store::MAX_BYTES) return fail("the record is larger than " + describeBytes(Store::MAX_BYTES));
  bool inPlace = false;
  if (std::optional<std::string> failed = writeOutputFile(path, text, {.sync = true, .mode = 0644}, &inPlace)) {
    if (!inPlace) return failWrite(*failed);
    say(*failed);
    return false;
  }
  std::lock_guard<std::mutex> lock(stateMutex());
  notice().said.clear();
  return true;
}

// Writes that found the folder locked by another copy of the game, done in order on a thread
// of their own as the lock frees, so that the frame never waits for it. While any is queued,
// later writes queue behind it, so the order of saves is kept.
class LockedWrites {
 public:
  ~LockedWrites() {
    waitUntilIdle(Store::LOCK_WAIT_MS);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _stop = true;
      if (!_jobs.empty())
        say(std::to_string(_jobs.size()) + " save(s) not written: the save folder " + _jobs.front().folder +
            " stayed locked by another copy of the game");
    }
    _changed.notify_all();
    if (_thread.joinable()) _thread.join();
  }

  struct Job {
    std::string slot, path, folder;
    Store::Merge merge;
  };

  bool idle() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.empty();
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.size();
  }

  void add(Job job) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_jobs.empty())
      say("the save folder " + job.folder +
          " is locked by another copy of the game; the progress is kept in memory and saved when it frees");
    _jobs.push_back(std::move(job));
    if (!_thread.joinable()) _thread = std::thread([this] { work(); });
    _changed.notify_all();
  }

  bool waitUntilIdle(int ms) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _jobs.empty(); });
  }

 private:
  void work() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
      _changed.wait(lock, [this] { return _stop || !_jobs.empty(); });
      if (_stop) return;
      // The job stays at the front, counted as pending, until it is done.
      Job job = _jobs.front();
      lock.unlock();
      bool done = false;
      for (;;) {
        FolderLock folderLock(job.folder, 0);
        if (folderLock.held()) {
          try {
            updateLocked(job.slot, job.path, job.merge);
          } catch (const std::exception& e) {
            say("cannot write " + job.path + ": " + e.what());
          }
          done = true;
          break;
        }
        if (!folderLock.busy()) {
          failWrite(job.path + " cannot be written (cannot lock folder " + job.folder + ": " +
                    folderLock.error() + ")");
          done = true;
          break;
        }
        std::unique_lock<std::mutex> pause(_mutex);
        if (_changed.wait_for(pause, std::chrono::milliseconds(10), [this] { return _stop; })) return;
      }
      lock.lock();
      if (done) _jobs.pop_front();
      _changed.notify_all();
    }
  }

  std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<Job> _jobs;
  std::thread _thread;
  bool _stop = false;
};

LockedWrites& lockedWrites() {
  // What the writing thread uses is made first, so that it is destroyed after the thread ends.
  stateMutex();
  notice();
  injectedFailure();
  static LockedWrites writes;
  return writes;
}

}  // namespace

void Store::setFolder(const std::string& folder) {
  std::string f = folder.empty() ? "." : folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  std::lock_guard<std::mutex> lock(stateMutex());
  folderName() = f;
  noFolderReason().clear();
}

void Store::setNoFolder(const std::string& why) {
  {
    std::lock_guard<std::mutex> lock(stateMutex());
    folderName() = "";
    noFolderReason() = why;
  }
  tellNoFolder(why);
}

std::string Store::folder() {
  std::lock_guard<std::mutex> lock(stateMutex());
  return folderName();
}

std::string Store::pathOf(const std::string& slot) {
  checkSlotName(slot);
  std::lock_guard<std::mutex> lock(stateMutex());
  if (!noFolderReason().empty()) return slot + ".json";
  return folderName() + "/" + slot + ".json";
}

void Store::failNextWriteAt(Stage stage) {
  using O = OutputStage;
  O output = O::None;
  switch (stage) {
    case Stage::CreateTemp: output = O::CreateTemp; break;
    case Stage::Write: output = O::Write; break;
    case Stage::Sync: output = O::Sync; break;
    case Stage::Close: output = O::Close; break;
    case Stage::Rename: output = O::Rename; break;
    case Stage::SyncFolder: output = O::SyncFolder; break;
    default: break;
  }
  failNextOutputAt(output);
  std::lock_guard<std::mutex> lock(stateMutex());
  injectedFailure() = output == O::None ? stage : Stage::None;
}

std::string Store::takeNotice() {
  std::lock_guard<std::mutex> lock(stateMutex());
  return std::exchange(notice().pending, {});
}

size_t Store::pendingWrites() { return lockedWrites().count(); }

bool Store::waitForPendingWrites(int waitMs) { return lockedWrites().waitUntilIdle(waitMs); }

Store::Outcome Store::load(const std::string& slot, json& record, std::string* problem) {
  const std::string path = pathOf(slot);
  if (!noFolder().empty()) {
    record = json::object();
    return Outcome::Missing;
  }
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
  return update(slot, [record](const json&) { return record; });
}

std::string Store::noFolder() {
  std::lock_guard<std::mutex> lock(stateMutex());
  return noFolderReason();
}

bool Store::update(const std::string& slot, const Merge& merge) {
  const std::string path = pathOf(slot);
  if (const std::string why = noFolder(); !why.empty())
    return tellNoFolder(why);
  const auto fail = [&path](const std::string& why) { return failWrite(path + " cannot be written (" + why + ")"); };

  const std::string folder = Store::folder();
  std::error_code ec;
  if (std::filesystem::create_directories(folder, ec)) syncFolder(folderOf(folder));
  if (ec) return fail("cannot create folder " + folder + ": " + ec.message());
  LockedWrites& queued = lockedWrites();
  if (!queued.idle()) {
    queued.add({slot, path, folder, merge});
    return true;
  }
  FolderLock lock(folder, 0);
  if (lock.busy()) {
    queued.add({slot, path, folder, merge});
    return true;
  }
  if (!lock.held()) return fail("cannot lock folder " + folder + ": " + lock.error());
  return updateLocked(slot, path, merge);
}

}  // namespace platform
