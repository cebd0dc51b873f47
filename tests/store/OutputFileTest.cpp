// The safe writer of outputs against hostile targets: whatever stands at the target or at the
// temporary's name, a write either puts the whole file in place or leaves everything as it
// was, says why naming the file, and never blocks.
#include "platform/OutputFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using platform::OutputOptions;
using platform::writeOutputFile;

namespace {

// Names in `folder` that a write's temporary would have.
std::vector<std::string> temporaries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path().filename());
  // Directory iteration comes in no set order, so the names are sorted to let a test compare them
  // with a fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

// What the parent learns of a write made in a child. A default one, as returned when no pipe can
// be made, counts as not finished.
struct ChildResult {
  bool finished = false;  // exited by itself, within the time allowed
  bool wrote = false;
  // The reason for the failure; it stays empty after a success and when the child ended without
  // reporting.
  std::string message;
};

// Runs `write` in a child process (which may lower its limits or its rights first), at most
// 10 s: a write that blocks shows as not finished instead of hanging the tests.
ChildResult inChild(const std::function<std::optional<std::string>()>& write) {
  // The pipe carries the child's outcome back: memory changed after the fork is not shared, so the
  // parent could not see a returned value otherwise.
  int fds[2];
  if (::pipe(fds) != 0) return {};
  // The child starts with a copy of the parent's memory, so temporary suffixes set before the call
  // hold there too. Limits, signal handling and user rights changed in the child end with it and
  // leave the other tests alone.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(10);
    std::optional<std::string> failed = write();
    // One letter leads the text: F and then the reason, or W alone. A success therefore still
    // sends a byte, and an empty pipe can only mean that the child never reported. The _exit below
    // skips the exit handlers and buffered output copied from the parent.
    const std::string text = failed ? "F" + *failed : "W";
    (void)!::write(fds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent has closed its own write end first; with it open, read would never return 0 and the
  // loop would not end. Reading comes before waitpid, so a child with more text than the pipe
  // holds is not left waiting for a reader.
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildResult r;
  // A child killed by the alarm or by a crash fails WIFEXITED, and one that exits without a report
  // fails the test for text. A refused write still counts as finished, since it reported F.
  r.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty();
  r.wrote = text == "W";
  if (!text.empty()) r.message = text.substr(1);
  return r;
}

// A device node of our own when we may make one (root), else the system's /dev/full; either
// way one that a fault here cannot harm.
std::string deviceIn(const testsupport::TempDir& dir) {
  // An ordinary user's mknod fails, and the shared node is used instead. The path may thus lie
  // outside the test's folder, so the caller must not delete or alter what it names.
  const std::string node = dir.file("device");
  if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) return node;
  return "/dev/full";
}

// Gives each test a folder of its own and puts the writer's test hooks back afterwards.
class OutputFileTest : public ::testing::Test {
 protected:
  // The hooks are shared by the whole process. A test that stops early at an ASSERT may leave one
  // set, and it would then act on the next test's write.
  void TearDown() override {
    platform::failNextOutputAt(platform::OutputStage::None);
    platform::setNextTemporarySuffixes({});
  }
  testsupport::TempDir dir;
};

TEST_F(OutputFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
  const std::string target = dir.file("out.txt");
  EXPECT_EQ(writeOutputFile(target, "first, longer text\n"), std::nullopt);
  EXPECT_EQ(testsupport::readFile(target), "first, longer text\n");
  // The new text is shorter than the old one, 7 bytes against 19, so a write over the old bytes
  // without cutting the file would leave a tail for the next check to find.
  EXPECT_EQ(writeOutputFile(target, "second\n", {.sync = false, .mode = 0600}), std::nullopt);
  EXPECT_EQ(testsupport::readFile(target), "second\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::others_read, fs::perms::none) << "mode 0600";
  // Empty contents are a valid file: the target must end up with no bytes, not keep the previous
  // ones or report a failure.
  EXPECT_EQ(writeOutputFile(target, ""), std::nullopt);
  EXPECT_EQ(testsupport::readFile(target), "");
  EXPECT_TRUE(temporaries(dir.path()).empty());
}

// Each hostile target, with what must hold of it afterwards.
TEST_F(OutputFileTest, AHostileTargetIsRefusedNamingTheFileAndLeftAsItIs) {
  // The links planted below lead here, so any change to these bytes shows that a write went
  // through a link.
  const std::string victim = dir.write("victim.txt", "the victim's own bytes");
  struct Case {
    const char* what;
    // The cases share one folder and nothing is cleared between them, so each must use names of
    // its own.
    std::function<std::string()> plant;  // makes the target, returns its path
    std::function<void(const std::string&)> check;
    bool refused;  // else written, with the hostile thing elsewhere left alone
  };
  // symlink_status looks at the name itself without following a link, and does not open the FIFO,
  // so the check cannot block as a read would.
  const auto isFifo = [](const std::string& p) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(p))) << p; };
  const auto victimIntact = [&] { EXPECT_EQ(testsupport::readFile(victim), "the victim's own bytes"); };
  const Case cases[] = {
      {"a FIFO without a reader",
       [&] {
         ::mkfifo(dir.file("fifo").c_str(), 0644);
         return dir.file("fifo");
       },
       isFifo, true},
      {"a link to a FIFO",
       [&] {
         ::mkfifo(dir.file("fifo2").c_str(), 0644);
         // The target's own name is a link here, so the check must find both the link and the FIFO
         // behind it unchanged.
         fs::create_symlink(dir.file("fifo2"), dir.file("to-fifo"));
         return dir.file("to-fifo");
       },
       [&](const std::string& p) {
         EXPECT_TRUE(fs::is_symlink(p));
         isFifo(dir.file("fifo2"));
       },
       true},
      {"a link to a regular file",
       [&] {
         fs::create_symlink(victim, dir.file("to-victim"));
         return dir.file("to-victim");
       },
       [&](const std::string& p) {
         EXPECT_TRUE(fs::is_symlink(p));
         victimIntact();
       },
       true},
      {"a dangling link",
       [&] {
         // Opening this path for writing with creation allowed would make the file "nowhere"
         // through the link; its absence afterwards shows that this did not happen.
         fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));
         return dir.file("dangling");
       },
       [&](const std::string& p) {
         EXPECT_TRUE(fs::is_symlink(p));
         EXPECT_FALSE(fs::exists(dir.file("nowhere")));
       },
       true},
      {"a device", [&] { return deviceIn(dir); },
       [](const std::string& p) { EXPECT_TRUE(fs::is_character_file(fs::symlink_status(p))) << p; }, true},
      {"a folder",
       [&] {
         fs::create_directory(dir.file("folder"));
         return dir.file("folder");
       },
       [](const std::string& p) { EXPECT_TRUE(fs::is_directory(fs::symlink_status(p))); }, true},
      {"a link planted at the temporary's name",
       [&] {
         // Both names are taken before the write starts, one by a link and one by a FIFO. The
         // writer is told to try these suffixes first, so it has to pass over both and take
         // another name before it can succeed.
         fs::create_symlink(victim, dir.file("planted.txt.tmp-AAAAAA"));
         ::mkfifo(dir.file("planted.txt.tmp-BBBBBB").c_str(), 0644);
         platform::setNextTemporarySuffixes({"AAAAAA", "BBBBBB"});
         return dir.file("planted.txt");
       },
       [&](const std::string& p) {
         EXPECT_EQ(testsupport::readFile(p), "new bytes");
         EXPECT_TRUE(fs::is_symlink(dir.file("planted.txt.tmp-AAAAAA")));
         isFifo(dir.file("planted.txt.tmp-BBBBBB"));
         victimIntact();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = c.plant();
    // The write runs in a child because opening a FIFO that nobody reads can wait for ever; here
    // that ends as an unfinished result.
    const ChildResult r = inChild([&] { return writeOutputFile(target, "new bytes"); });
    // Without a finished child there is no outcome to judge, so the test stops here and does not
    // go on to compare an empty message.
    ASSERT_TRUE(r.finished) << "the write blocked or crashed";
    EXPECT_EQ(!r.wrote, c.refused) << r.message;
    if (c.refused) {
      EXPECT_NE(r.message.find(target), std::string::npos) << r.message;
      EXPECT_NE(r.message.find("not a regular file"), std::string::npos) << r.message;
      // The check on its own, made in the parent, must give the very text that the write gave in
      // the child. If it refused nothing, the empty fallback would differ from the message and
      // fail.
      EXPECT_EQ(platform::refuseOutputTarget(target).value_or(""), r.message);
    }
    c.check(target);
    // The child used up only its own copy of the suffixes. The parent still holds them and would
    // pass them on to a later write.
    platform::setNextTemporarySuffixes({});
  }
  victimIntact();
  // The list is sorted, so the planted names stand in the order AAAAAA, BBBBBB; a temporary
  // forgotten by any of the cases would make it longer.
  const std::vector<std::string> left = temporaries(dir.path());
  EXPECT_EQ(left, (std::vector<std::string>{"planted.txt.tmp-AAAAAA", "planted.txt.tmp-BBBBBB"}))
      << "no temporary of the writer's own is left";
}

// Failures of the system calls themselves: each named, the previous file kept, no temporary.
TEST_F(OutputFileTest, AWriteThatCannotBeDoneFailsNamingTheFileAndKeepsThePreviousOne) {
  const std::string target = dir.write("kept.txt", "the previous bytes");
  struct Case {
    const char* what;
    std::string path;
    // Run in the child just before the write, so what it takes away is never missing in the
    // parent.
    std::function<void()> inChildFirst;
    const char* reason;
  };
  fs::create_directory(dir.file("locked"));
  // The file has to be written before the folder loses its write permission below, or an ordinary
  // user could not create it.
  const std::string lockedTarget = dir.write("locked/kept.txt", "the previous bytes");
  fs::permissions(dir.file("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const Case cases[] = {
      {"a file size limit (ulimit -f)", target,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         // With SIGXFSZ ignored, a write past the limit returns an error that can be reported; by
         // default the signal would kill the child and the case would show as not finished.
         const rlimit limit{4096, 4096};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       "File too large"},
      {"a read-only folder", lockedTarget,
       [] {
         // Root writes anywhere: the case drops to an ordinary user first.
         if (::geteuid() == 0) {
           // The group is changed first: once setuid has given up root, the process may no longer
           // change its group.
           const passwd* nobody = ::getpwnam("nobody");
           if (nobody && ::setgid(nobody->pw_gid) == 0) (void)!::setuid(nobody->pw_uid);
         }
       },
       "Permission denied"},
      {"a missing folder", dir.file("no/such/folder/out.txt"), [] {}, "No such file or directory"},
  };
  // 64 × 1024 = 65536 bytes, sixteen times the 4096-byte limit above, so the limit is met in the
  // middle of the data and not at its end.
  const std::string big(64 * 1024, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildResult r = inChild([&] {
      c.inChildFirst();
      // The message must name the path asked for, not the temporary's, since that is the one the
      // user knows.
      return writeOutputFile(c.path, big);
    });
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.wrote);
    EXPECT_NE(r.message.find(c.path), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
  }
  EXPECT_EQ(testsupport::readFile(target), "the previous bytes");
  EXPECT_EQ(testsupport::readFile(lockedTarget), "the previous bytes");
  EXPECT_TRUE(temporaries(dir.path()).empty());
  EXPECT_TRUE(temporaries(dir.file("locked")).empty());
  // Deleting a file needs write permission on its folder, so it is given back before the test's
  // folder is cleaned up.
  fs::permissions(dir.file("locked"), fs::perms::owner_all);
}

// Walks the stages in the order a write passes through them, then takes the one after the rename,
// where the outcome is different.
TEST_F(OutputFileTest, AFailureAtAnyStageBeforeTheRenameKeepsThePreviousFile) {
  const std::string target = dir.write("kept.txt", "the previous bytes");
  using S = platform::OutputStage;
  for (S stage : {S::CreateTemp, S::Write, S::Sync, S::Close, S::Rename}) {
    // The hook is set anew in each round because it acts on the next write only.
    platform::failNextOutputAt(stage);
    const std::optional<std::string> failed = writeOutputFile(target, "new bytes");
    ASSERT_TRUE(failed) << static_cast<int>(stage);
    EXPECT_NE(failed->find(target), std::string::npos) << *failed;
    EXPECT_EQ(testsupport::readFile(target), "the previous bytes");
    EXPECT_TRUE(temporaries(dir.path()).empty()) << static_cast<int>(stage);
  }
  // The folder is synced after the rename, so this failure comes too late to keep the old file. An
  // error from the writer therefore does not by itself mean that the target is unchanged.
  platform::failNextOutputAt(S::SyncFolder);
  const std::optional<std::string> unsynced = writeOutputFile(target, "new bytes");
  ASSERT_TRUE(unsynced);
  EXPECT_NE(unsynced->find("power loss"), std::string::npos) << *unsynced;
  EXPECT_EQ(testsupport::readFile(target), "new bytes") << "in place, though perhaps not on the disk yet";
}

TEST_F(OutputFileTest, AStreamReplacesTheTargetOnlyWhenFinished) {
  const std::string target = dir.write("log.txt", "the old log");
  {
    // The inner scope ends the stream's life without finish(), which must drop the temporary and
    // leave the target alone.
    platform::OutputStream out;
    ASSERT_EQ(out.open(target), std::nullopt);
    out.write("header\n");
    // 20000 lines of 13 bytes make 260000 bytes, enough that the data is not just sitting in a
    // small buffer when the target is read.
    for (int i = 0; i < 20000; ++i) out.write("a frame line\n");
    EXPECT_EQ(testsupport::readFile(target), "the old log") << "nothing replaced while it runs";
  }
  EXPECT_EQ(testsupport::readFile(target), "the old log") << "a stream dropped unfinished changes nothing";
  EXPECT_TRUE(temporaries(dir.path()).empty());

  platform::OutputStream out;
  ASSERT_EQ(out.open(target), std::nullopt);
  out.write("header\n");
  out.write("end\n");
  // finish() is the step that puts the file in place and closes the stream; its result must be
  // looked at, as write() here gives none.
  EXPECT_EQ(out.finish(), std::nullopt);
  EXPECT_FALSE(out.isOpen());
  EXPECT_EQ(testsupport::readFile(target), "header\nend\n");

  ::mkfifo(dir.file("fifo").c_str(), 0644);
  platform::OutputStream toFifo;
  // The refusal comes from open() already, so a long run does not produce output that could never
  // be put in place.
  const std::optional<std::string> refused = toFifo.open(dir.file("fifo"));
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find(dir.file("fifo")), std::string::npos);
  EXPECT_FALSE(toFifo.isOpen());

  // A write that fails part way is told by finish(), naming the file.
  const ChildResult r = inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is 65536 bytes and the loop below offers 100000 × 13 = 1300000, so the failure
    // falls well inside the run. The writes after it must do no harm, and the error must still be
    // there for finish().
    const rlimit limit{1 << 16, 1 << 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    platform::OutputStream big;
    if (std::optional<std::string> failed = big.open(target)) return failed;
    for (int i = 0; i < 100000; ++i) big.write("a frame line\n");
    return big.finish();
  });
  ASSERT_TRUE(r.finished);
  EXPECT_FALSE(r.wrote);
  EXPECT_NE(r.message.find(target), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("File too large"), std::string::npos) << r.message;
  // The target keeps what the earlier finished stream put there, although this stream had opened
  // it and written part of its data.
  EXPECT_EQ(testsupport::readFile(target), "header\nend\n");
  EXPECT_TRUE(temporaries(dir.path()).empty());
}

TEST_F(OutputFileTest, ReadOnlyFilesAndTemporaryNamesAreRecognised) {
  const std::string file = dir.write("ro.txt", "x");
  EXPECT_FALSE(platform::isReadOnlyFile(file));
  // The given permissions replace the old ones, so the owner's write bit goes and only reading is
  // left.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_TRUE(platform::isReadOnlyFile(file));
  // A name with nothing behind it is not read-only: a write there would make a new file.
  EXPECT_FALSE(platform::isReadOnlyFile(dir.file("missing")));

  // A match needs the target's full name, then ".tmp-" and six characters. The others fail by one
  // point each: five characters, a slash among the six, and another file's name.
  EXPECT_TRUE(platform::isOutputTemporaryOf("a.json.tmp-Ab12Cd", "a.json"));
  EXPECT_FALSE(platform::isOutputTemporaryOf("a.json.tmp-Ab12C", "a.json"));
  EXPECT_FALSE(platform::isOutputTemporaryOf("a.json.tmp-Ab1/Cd", "a.json"));
  EXPECT_FALSE(platform::isOutputTemporaryOf("b.json.tmp-Ab12Cd", "a.json"));
}

}  // namespace
