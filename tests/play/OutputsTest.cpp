// The run's outputs (--record, --screenshot, --sound-log) against hostile targets, and what a
// run leaves behind when a frame throws.
#include "LaunchTestSupport.h"

#include "app/GameLaunch.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Event.h"
#include "platform/tween/Tweens.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// Drives whole headless runs through run and runGame, then inspects what they leave on disk and in
// process-wide state. SetUp writes climb.json as the level file that the runs have to play. Two
// tests aim each of the three output flags at a prepared target and check the result code, the
// error text and the target itself. The last test lets an exception escape from a frame and
// compares the tween and listener counts afterwards.
class OutputsTest : public playtest::LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    testsupport::writeFile(data.path() / "levels" / "world1level1.json", playtest::fixture("climb.json"));
  }
};

TEST_F(OutputsTest, AnOutputThatIsNotARegularFileIsRefusedBeforeTheRunNamingItAndLeftAsItIs) {
  const std::string victim = logs.write("victim.txt", "the victim's own bytes");
  struct Target {
    const char* what;
    // Creates the target and returns the path to pass to the flag, which may differ from the name
    // asked for, so the checks below use the returned path.
    std::function<std::string(const std::string& name)> plant;
    // Looks at the entry itself without following links, so a link replaced by a regular file
    // would be noticed.
    std::function<bool(const fs::path&)> still;
  };
  const Target targets[] = {
      {"a FIFO without a reader",
       [&](const std::string& name) {
         ::mkfifo(logs.file(name).c_str(), 0644);
         // Opening a FIFO for writing blocks until a reader comes, so a run that opened it before
         // checking its kind would hang here instead of failing.
         return logs.file(name);
       },
       [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
      {"a link to a file",
       [&](const std::string& name) {
         fs::create_symlink(victim, logs.file(name));
         return logs.file(name);
       },
       [](const fs::path& p) { return fs::is_symlink(p); }},
      {"a device",
       [&](const std::string& name) {
         // Creating a device node usually needs root; without that right mknod fails and the
         // system's own /dev/full serves as the target.
         if (::mknod(logs.file(name).c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) return logs.file(name);
         return std::string("/dev/full");
       },
       [](const fs::path& p) { return fs::is_character_file(fs::symlink_status(p)); }},
      {"a folder",
       [&](const std::string& name) {
         fs::create_directory(logs.file(name));
         return logs.file(name);
       },
       [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
  };
  // Counts on across the flags, giving target0 to target11, because a name planted for one flag
  // still exists when the next flag's turn comes.
  int n = 0;
  for (const char* flag : {"--record", "--screenshot", "--sound-log"})
    for (const Target& t : targets) {
      SCOPED_TRACE(std::string(flag) + " to " + t.what);
      const std::string target = t.plant("target" + std::to_string(n++));
      std::string out, err;
      EXPECT_EQ(run(options({"--headless", "--level", "0", "--frames", "3", flag, target}), out, err), LAUNCH_FAILED);
      EXPECT_NE(err.find(target), std::string::npos) << err;
      EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
      EXPECT_TRUE(t.still(target));
    }
  // Catches a write that went through the planted links, which the checks on the links themselves
  // would not show.
  EXPECT_EQ(testsupport::readFile(victim), "the victim's own bytes");
}

TEST_F(OutputsTest, AReadOnlyOutputIsReplacedOnlyWithForce) {
  for (const char* flag : {"--record", "--screenshot", "--sound-log"}) {
    SCOPED_TRACE(flag);
    const std::string target = logs.write(std::string("kept") + flag, "kept bytes");
    // Root can write to such a file all the same, so under root the refusal below comes only from
    // looking at the permission bits.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string out, err;
    EXPECT_EQ(run(options({"--headless", "--level", "0", "--frames", "3", flag, target}), out, err), LAUNCH_FAILED);
    EXPECT_NE(err.find(target + ": is read-only; give --force to replace it"), std::string::npos) << err;
    EXPECT_EQ(testsupport::readFile(target), "kept bytes");

    EXPECT_EQ(run(options({"--headless", "--level", "0", "--frames", "3", "--force", flag, target}), out, err),
              LAUNCH_OK)
        << err;
    EXPECT_NE(testsupport::readFile(target), "kept bytes");
  }
}

TEST_F(OutputsTest, AThrowInsideAFrameLeavesNoTweenDelayedCallOrListenerAlive) {
  // A baseline and not zero, so listeners that were there before the run do not count against it.
  const size_t listenersBefore = platform::DisplayObject::enterFrameListenerCount();
  // Thrown from a frame half a second into the level, when its tweens and listeners run.
  auto thrower = std::make_shared<platform::DisplayObject>();
  int frames = 0;
  thrower->addEventListener(platform::EventType::EnterFrame, [&frames](platform::Event&) {
    if (++frames == 30) throw std::runtime_error("a fault inside a frame");
  });
  std::ostringstream out, err;
  const LaunchOptions o = options({"--headless", "--level", "0", "--frames", "120"});
  EXPECT_THROW(runGame(o, out, err), std::runtime_error);
  // Of 120 requested frames, exactly 30 reached the listener: the run ended at the throw and did
  // not carry on.
  EXPECT_EQ(frames, 30);
  // The thrower's listener was added after the baseline was taken, so it has to go before the
  // counts are compared.
  thrower.reset();
  EXPECT_EQ(platform::Tweens::activeCount(), 0u);
  EXPECT_EQ(platform::DisplayObject::enterFrameListenerCount(), listenersBefore);
}

}  // namespace
