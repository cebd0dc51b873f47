#pragma once
// Writing one of the game's outputs (saves, settings, cached pictures, session logs,
// screenshots, sound logs) safely, whole or not at all. The bytes go to a temporary file
// beside the target, created exclusively and never through a link (<file>.tmp-XXXXXX), are
// fsync'd when asked, and the temporary is renamed over the target. A target that exists and
// is not a regular file (a link, FIFO, device, socket or folder) is refused and left as it is,
// never opened, so a FIFO without a reader cannot hang the game and a link cannot redirect the
// write. A failure (a full disk, a size limit, a folder that cannot be written) is reported
// with a message that names the file, and the temporary is removed. Every writer of the
// game's outputs goes through here, as every reader goes through readDataFile.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct OutputOptions {
  // fsync the file before the rename and its folder after it: for what must survive a power
  // loss (progress); a screenshot can do without.
  bool sync = true;
  // Permissions of a new file (less the umask).
  unsigned mode = 0644;
};

// Writes bytes to path whole or not at all; nullopt on success, else a message that names the
// file ("saves/wickfen5.json: cannot be written (No space left on device)"). When only the
// final sync of the folder fails, the new file is in place but may not survive a power loss,
// and that too is a message.
std::optional<std::string> writeOutputFile(const std::string& path, std::string_view bytes,
                                           const OutputOptions& options = {});
// The same, telling in `inPlace` whether the new file took the target's place (true on
// success, and when only the folder's sync failed).
std::optional<std::string> writeOutputFile(const std::string& path, std::string_view bytes,
                                           const OutputOptions& options, bool* inPlace);

// Why `path` cannot be an output ("out.png: is a FIFO, not a regular file; it is left as it
// is"), or nullopt when it is a regular file or nothing yet. Never opens it; links are not
// followed. For checking a target before the work that makes its bytes.
std::optional<std::string> refuseOutputTarget(const std::string& path);

// Whether `path` is a regular file that its permission bits make read-only (no write bit for
// anyone, or none for this user when that is not root): replacing it by a rename would go past
// what its owner set.
bool isReadOnlyFile(const std::string& path);

// Whether `name` (a name in the target's folder) is a temporary that a write of the file
// named `file` makes: <file>.tmp-XXXXXX, six letters or digits. For removing what a write cut
// off by a crash left.
bool isOutputTemporaryOf(const std::string& name, const std::string& file);

// An output written as it is made (a session log): into a temporary beside the target from
// open() on, renamed over the target by finish(). A stream dropped or failed before finish()
// removes its temporary and leaves the target as it was.
class OutputStream {
 public:
  OutputStream() = default;
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Checks the target and creates the temporary; nullopt on success, else the message.
  std::optional<std::string> open(const std::string& path, const OutputOptions& options = {});
  bool isOpen() const { return _fd >= 0; }
  // Appends bytes (buffered). The first failure is kept and told by finish(); later writes
  // are dropped.
  void write(std::string_view bytes);
  // Writes what is buffered, syncs when asked and renames over the target; nullopt on
  // success, else the message (also for the first failed write). The stream is closed after.
  std::optional<std::string> finish();
  // finish(), telling in `inPlace` whether the file took the target's place (see
  // writeOutputFile).
  std::optional<std::string> finish(bool* inPlace);
  // Closes and removes the temporary; the target is untouched.
  void abandon();

 private:
  bool flush();

  int _fd = -1;
  std::string _path;
  std::string _temporary;
  OutputOptions _options;
  std::string _buffer;
  std::optional<std::string> _failure;
};

// Test hooks. The next write fails at this stage as if the system call had failed
// (CreateTemp: EACCES, Write: ENOSPC, others: EIO).
enum class OutputStage { None, CreateTemp, Write, Sync, Close, Rename, SyncFolder };
void failNextOutputAt(OutputStage stage);
// The suffixes the next temporaries are tried with, in order, before random ones: for
// planting something at a temporary's name.
void setNextTemporarySuffixes(std::initializer_list<std::string_view> suffixes);

}  // namespace platform
