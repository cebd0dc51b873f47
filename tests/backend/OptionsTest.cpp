/*
 * Exercises the command-line parser and the help text. parseOptions takes the arguments without a
 * program name and gives back an optional result, filling the error string when it refuses. Tests
 * of accepted input assert that the result is present before reading through it, since a failed
 * ASSERT leaves the test. The refusal and bounds tests work as a pair, trying sizes on either side
 * of the same limits.
 */
#include "platform/backend/Options.h"

#include <gtest/gtest.h>

#include <tuple>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Options, ReadsEveryFlagInBothForms) {
  std::string error;
  // Mixes the two ways of giving a value: as the next argument (--frames 120) and after an equals
  // sign (--screenshot=out.png).
  auto o = parseOptions({"--headless", "--frames", "120", "--screenshot=out.png", "--size", "640x400",
                         "--save-dir", "/tmp/saves", "--data-dir=/tmp/data"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_FALSE(o->help);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->screenshot, "out.png");
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 400);
  EXPECT_EQ(o->saveDir, "/tmp/saves");
  EXPECT_EQ(o->dataDir, "/tmp/data");
}

TEST(Options, DefaultsAndFramesToRun) {
  std::string error;
  auto window = parseOptions({}, error);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->width, 1280);
  EXPECT_EQ(window->height, 768);
  EXPECT_EQ(window->framesToRun(), 0) << "a window runs until it closes";
  // With no --frames, a headless run gets 60 frames, where a window gets 0, meaning no limit. An
  // explicit count is used even for a window, as the next case shows with 5.
  auto headless = parseOptions({"--headless", "--screenshot", "x.png"}, error);
  ASSERT_TRUE(headless);
  EXPECT_EQ(headless->framesToRun(), 60);
  auto counted = parseOptions({"--frames", "5"}, error);
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->framesToRun(), 5);
  auto help = parseOptions({"--help"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
}

TEST(Options, RefusesBadCommandLinesSayingWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* mention;  // a word the message must contain
  };
  // The sizes 159, 95, 8193 and 4916 each lie one step outside a bound, with the other dimension
  // in range, so each limit is tested alone.
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"level1"}, "level1"},
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "12abc"}, "12abc"},
      {{"--frames="}, "--frames"},
      {{"--size", "800"}, "--size"},
      {{"--size", "0x480"}, "--size"},
      {{"--size", "800x"}, "--size"},
      {{"--size", "x480"}, "--size"},
      {{"--size", "800x480x2"}, "--size"},
      {{"--size", "99999x480"}, "--size"},
      // Sizes at which no level can be drawn.
      {{"--size", "1x1"}, "width 160 to 8192"},
      {{"--size", "159x480"}, "--size"},
      {{"--size", "800x95"}, "--size"},
      {{"--size", "8193x480"}, "--size"},
      {{"--size", "800x4916"}, "--size"},
      {{"--size", "16384x1"}, "--size"},
      {{"--screenshot"}, "--screenshot"},
      {{"--screenshot="}, "--screenshot"},
      {{"--save-dir"}, "--save-dir"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--headless=yes"}, "--headless"},
      {{"--help=1"}, "--help"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // Brackets keep an empty argument visible in the trace: --data-dir with an empty value shows
    // as [--data-dir][].
    for (const auto& a : c.args) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    // Fresh for each case, so a message left by an earlier one cannot satisfy the search below.
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, error));
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
  }
}

TEST(Options, SizesAtTheBoundsAreAccepted) {
  // std::tuple deduces const char* for both literals despite their different lengths, giving the
  // list the single element type it needs.
  for (auto [arg, w, h] : {std::tuple{"160x96", 160, 96}, std::tuple{"8192x4915", 8192, 4915}}) {
    std::string error;
    auto o = parseOptions({"--size", arg}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->width, w);
    EXPECT_EQ(o->height, h);
  }
}

TEST(Options, UsageNamesEveryFlag) {
  std::string u = usage("wickfen");
  EXPECT_NE(u.find("width 160 to 8192, height 96 to 4915"), std::string::npos) << "the bounds of --size";
  for (const char* flag :
       {"--help", "--headless", "--frames", "--screenshot", "--size", "--save-dir", "--data-dir"})
    EXPECT_NE(u.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace platform
