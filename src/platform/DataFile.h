#pragma once
// Reading one of the game's own files (saves, settings, levels, figures, atlases, sound
// scores, session logs, credits text, pictures) whole into memory, safely: the file is opened
// non-blocking, so a FIFO or a device in its place cannot hang the game; anything but a
// regular file is refused, and so is a file over the caller's size limit, both before a byte
// is read. Every reader of the game's data goes through here.
#include <cstddef>
#include <string>

namespace platform {

struct FileFault {
  enum class Kind {
    None,        // read in full
    Missing,     // no such file (or a folder on the way is missing)
    Unopenable,  // exists but open() failed: permissions, descriptors, loops, ...
    NotRegular,  // a folder, FIFO, socket or device
    TooLarge,    // larger than the limit
    Unreadable,  // read() failed part way
  };
  Kind kind = Kind::None;
  // What went wrong, for a message that names the file: "cannot be opened (Permission
  // denied)", "is not a regular file", "is larger than 1048576 bytes", ...
  std::string what;

  explicit operator bool() const { return kind != Kind::None; }
};

struct ReadOptions {
  // False: a symbolic link in the file's place is refused (NotRegular), never followed.
  bool followLinks = true;
};

// Reads the file at `path` into `text` (replaced) when it is a regular file of at most
// `maxBytes` bytes; otherwise returns the fault and leaves `text` empty.
FileFault readDataFile(const std::string& path, std::size_t maxBytes, std::string& text,
                       const ReadOptions& options = {});

// A data file read in pieces, with readDataFile's checks made at open, before a byte is read:
// for a file whose head says how much follows (a cached picture), so the rest is checked
// against the file's size before anything is allocated for it. Closed when it goes.
class DataFileReader {
 public:
  DataFileReader() = default;
  ~DataFileReader();
  DataFileReader(const DataFileReader&) = delete;
  DataFileReader& operator=(const DataFileReader&) = delete;

  FileFault open(const std::string& path, std::size_t maxBytes, const ReadOptions& options = {});
  // The file's size in bytes at open.
  std::size_t size() const { return _size; }
  // Reads exactly n bytes on; Unreadable when the file ends before them ("ends early").
  FileFault read(void* into, std::size_t n);
  // Whether nothing follows what was read.
  bool atEnd();

 private:
  friend FileFault readDataFile(const std::string&, std::size_t, std::string&, const ReadOptions&);
  int _fd = -1;
  std::size_t _size = 0;
};

// Whether `path` names a regular file (following links); never opens it.
bool isRegularFile(const std::string& path);

// "1 MiB", "64 MiB", "4096 bytes": a limit as messages state it.
std::string describeBytes(std::size_t bytes);

}  // namespace platform
