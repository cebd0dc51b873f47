#include "platform/store/Store.h"

#include "platform/JsonLimits.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>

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
  errno = stage == Store::Stage::Write ? ENOSPC : EIO;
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

// Reads at most MAX_BYTES + 1 bytes of an open file; false (errno set) on a read error.
bool readAll(int fd, std::string& text) {
  char buf[16384];
  while (text.size() <= Store::MAX_BYTES) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return true;
}

// The reason a slot file cannot be used, or empty when `record` now holds its object.
std::string load(int fd, json& record) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return reason();
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (static_cast<unsigned long long>(st.st_size) > Store::MAX_BYTES)
    return "larger than " + std::to_string(Store::MAX_BYTES) + " bytes";
  std::string text;
  if (!readAll(fd, text)) return "read failed: " + reason();
  JsonFault fault;
  try {
    fault = parseLimitedJson(text, {.maxBytes = Store::MAX_BYTES, .maxDepth = Store::MAX_DEPTH}, record);
  } catch (const json::exception& e) {
    return e.what();
  }
  if (fault.kind == JsonFault::Kind::TooLarge)
    return "larger than " + std::to_string(Store::MAX_BYTES) + " bytes";
  if (fault.kind == JsonFault::Kind::TooDeep)
    return "nested deeper than " + std::to_string(Store::MAX_DEPTH) + " levels";
  if (fault) return fault.message;
  if (!record.is_object()) return std::string("holds a JSON ") + record.type_name() + ", not an object";
  return {};
}

void say(const std::string& line) { std::cerr << "store: " << line << '\n'; }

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

json Store::read(const std::string& slot) {
  const std::string path = pathOf(slot);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return json::object();  // first run
  std::string problem;
  json record;
  if (fd < 0) {
    problem = "cannot open: " + reason();
  } else {
    problem = load(fd, record);
    ::close(fd);
  }
  if (problem.empty()) return record;

  std::string moved = moveAside(path);
  if (moved.empty()) {
    say(path + " is unreadable (" + problem + ") and could not be moved aside (" + reason() +
        "); starting from an empty record");
  } else {
    syncFolder(folderOf(path));
    say(path + " is unreadable (" + problem + "); moved it to " + moved +
        " and starting from an empty record");
  }
  return json::object();
}

bool Store::write(const std::string& slot, const json& record) {
  const std::string path = pathOf(slot);
  if (!record.is_object())
    throw std::invalid_argument("store: record for slot \"" + slot + "\" is not a JSON object");
  auto fail = [&path](const std::string& why) {
    say("cannot write " + path + ": " + why + "; the previous record is kept");
    return false;
  };

  // Nothing is written that a later read would refuse.
  if (deeperThan(record, MAX_DEPTH))
    return fail("the record is nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
  std::string text;
  try {
    text = record.dump(1) + "\n";
  } catch (const json::exception& e) {
    return fail(e.what());
  }
  if (text.size() > MAX_BYTES)
    return fail("the record is larger than " + std::to_string(MAX_BYTES) + " bytes");

  const std::string& folder = folderName();
  std::error_code ec;
  if (std::filesystem::create_directories(folder, ec)) syncFolder(folderOf(folder));
  if (ec) return fail("cannot create folder " + folder + ": " + ec.message());

  std::string tmp = path + ".tmp-XXXXXX";
  int fd = injected(Stage::CreateTemp) ? -1 : ::mkostemp(tmp.data(), O_CLOEXEC);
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
    if (injected(Stage::Write)) return abandon("write failed");
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return abandon("write failed");
    }
    done += static_cast<size_t>(n);
  }
  if (injected(Stage::Sync) || ::fsync(fd) != 0) return abandon("fsync failed");
  int closed = ::close(fd);
  fd = -1;
  if (injected(Stage::Close) || closed != 0) return abandon("close failed");
  if (injected(Stage::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) return abandon("rename failed");
  if (!syncFolder(folder)) {
    say("wrote " + path + " but could not sync its folder (" + reason() +
        "); the new record may not survive a power loss");
    return false;
  }
  return true;
}

}  // namespace platform
