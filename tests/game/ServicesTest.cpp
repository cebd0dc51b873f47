// Settings, the outside services and the publisher page: nothing happens without settings,
// the calls and their arguments with them, and no setting's value is ever printed or shown.
#include "ShellSupport.h"

#include "app/Defines.h"
#include "states/DevState.h"
#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "services/AdvertisingIdReader.h"
#include "services/AttributionTracker.h"
#include "services/DebugConsole.h"
#include "services/GameAnalytics.h"
#include "services/Settings.h"
#include "support/RecordingHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using services::ServiceCall;
using services::Settings;
using shelltest::ShellTest;

// The malformed rows further down each spoil one of these by a small change, such as a 17th
// character on the 16-character key or capitals in the 32 hex digits, so the exact length and
// alphabet matter here. Tests also search printed text for them, which is why none is an ordinary
// word.
const std::string kGameId = "Ab3dEf6hIj9kLm2n";
const std::string kGameKey = "Qz8xW4vU1tS7rP5o";
const std::string kAdvertiser = "40213";
const std::string kConversion = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// Holds just the four settings that the analytics and tracker need. The advertising switch, debug
// console and sponsor address stay unset, so a test that wants them adds them to its own copy.
Settings fullSettings() {
  Settings s;
  s.set(Settings::ANALYTICS_GAME_ID, kGameId);
  s.set(Settings::ANALYTICS_GAME_KEY, kGameKey);
  s.set(Settings::TRACKER_ADVERTISER_ID, kAdvertiser);
  s.set(Settings::TRACKER_CONVERSION_KEY, kConversion);
  return s;
}

// A phone's reader: supported, answers at once with `reply`.
class FakeReader : public services::AdvertisingIdReader {
 public:
  bool isSupported() const override { return true; }
  // Answers before it returns, so the tracker has the identifier within runGame, and the call
  // order can be compared without waiting.
  void getAdvertisingId(Callback cb) override {
    ++asked;
    cb(reply);
  }
  // The flag is true here so that the start-up test sees a JSON boolean become the text "true";
  // the reply checks use false.
  std::string reply = R"({"advertisingId": "38400000-8cf0-11bd-b23e-10b96e40000d", "limitAdTracking": true})";
  int asked = 0;
};

// Each test works through process-wide service instances and reads what they sent from the outlet
// of the base fixture. A loop that starts the game several times must therefore reset the services
// it looks at between passes.
class ServicesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    services::AdvertisingIdReader::setInstance(&reader);
  }
  // Tests that detach the game themselves leave a null pointer here, hence the check. The game
  // goes before the base fixture is torn down.
  void TearDown() override {
    if (game) game->removeFromParent();
    game.reset();
    ShellTest::TearDown();
  }

  // Builds and attaches Main and runs a few frames, with stdout and stderr captured.
  void runGame(platform::HeadlessBackend& hb) {
    // Capture starts before Main is built, so output from its constructor, from attaching and from
    // the three frames all lands in out and err. Googletest allows one capture per stream at a
    // time, so a caller must not have its own open.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Replaces the pointer without detaching an earlier game; loops call removeFromParent and
    // reset before they come back here.
    game = std::make_shared<Main>();
    hb.stage().addChild(game);
    hb.runFrames(3);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
  }

  // Installed by raw pointer, so it has to outlive each game that may ask it. Googletest makes a
  // new fixture for each test, so the count starts at 0.
  FakeReader reader;
  std::shared_ptr<Main> game;
  std::string out, err;
};

TEST_F(ServicesTest, WithoutSettingsNothingStartsNothingIsSentAndNothingIsRead) {
  platform::HeadlessBackend hb(1280, 768);
  runGame(hb);
  EXPECT_TRUE(outlet.calls.empty());
  EXPECT_EQ(reader.asked, 0);
  EXPECT_FALSE(services::GameAnalytics::instance().started());
  EXPECT_FALSE(services::AttributionTracker::instance().started());
  EXPECT_FALSE(services::DebugConsole::instance().started());
  // Missing settings are silent, unlike malformed ones, which must be named on stderr.
  EXPECT_EQ(err, "");
  EXPECT_EQ(out, "");
}

TEST_F(ServicesTest, WithSettingsTheCallsComeInOrderWithTheirArguments) {
  Settings s = fullSettings();
  s.set(Settings::ADVERTISING_ID, "on");
  s.set(Settings::DEBUG_CONSOLE, "on");
  Settings::setCurrent(s);
  platform::HeadlessBackend hb(1280, 768);
  runGame(hb);

  // The whole list is compared, so an extra, missing or swapped call fails as well as a wrong
  // argument. The identifier has to fall between the tracker's init and its open. The build text
  // is fixed here and must change together with the one the game sends.
  const std::vector<ServiceCall> expected{
      {"debug_console", "init", {}},
      {"analytics", "init", {{"game_id", kGameId}, {"game_key", kGameKey}, {"build", "1.0.20"}}},
      {"tracker", "init", {{"advertiser_id", kAdvertiser}, {"conversion_key", kConversion}}},
      {"tracker",
       "setAdvertisingIdentifier",
       {{"id", "38400000-8cf0-11bd-b23e-10b96e40000d"}, {"limit_ad_tracking", "true"}}},
      {"tracker", "open", {}},
  };
  EXPECT_EQ(outlet.calls, expected);
  EXPECT_EQ(reader.asked, 1);
  EXPECT_EQ(services::DebugConsole::instance().root(), game.get());
  // The console must not keep pointing at a game that is gone: its root is checked once the game
  // is both detached and released.
  game->removeFromParent();
  game.reset();
  EXPECT_EQ(services::DebugConsole::instance().root(), nullptr);
}

TEST_F(ServicesTest, TheAdvertisingIdentifierIsReadOnlyWithTheTrackerAndTheSwitch) {
  struct Case {
    const char* name;
    bool trackerSettings;
    // Null and "off" are separate rows because an absent switch and one turned off must both
    // prevent the read. The "ON" row shows that capitals do not matter.
    const char* advertisingId;  // the switch, or null when unset
    bool supported;
    int asked;
  };
  const Case cases[] = {
      {"switch unset", true, nullptr, true, 0}, {"switch off", true, "off", true, 0},
      {"no tracker", false, "on", true, 0},     {"desktop", true, "on", false, 0},
      {"all there", true, "ON", true, 1},
  };
  // The plain base class serves as the reader of a platform without identifiers. It is local to
  // this body, so the last row should stay a supported one: that puts the fixture's reader back
  // before this object dies.
  services::AdvertisingIdReader desktop;
  EXPECT_FALSE(desktop.isSupported());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = c.trackerSettings ? fullSettings() : Settings();
    if (c.advertisingId) s.set(Settings::ADVERTISING_ID, c.advertisingId);
    Settings::setCurrent(s);
    // The instances outlive each pass. Without the resets, a tracker started by the first row
    // would still be running in the "no tracker" row.
    services::AttributionTracker::instance().reset();
    services::GameAnalytics::instance().reset();
    reader.asked = 0;
    services::AdvertisingIdReader::setInstance(c.supported ? &reader : &desktop);
    platform::HeadlessBackend hb(800, 480);
    runGame(hb);
    EXPECT_EQ(reader.asked, c.asked);
    game->removeFromParent();
    game.reset();
  }
}

TEST_F(ServicesTest, AdvertisingIdentifierRepliesAreCheckedBeforeTheTrackerGetsThem) {
  ASSERT_TRUE(services::AttributionTracker::instance().init(kAdvertiser, kConversion));
  outlet.calls.clear();
  // A map walks its keys in sorted order, not as written, so no row may depend on the one before.
  // The accepted rows show that field order and extra fields do not matter. Both fields must be
  // there with the right types, the identifier must be neither empty nor 65 characters long, and
  // 3000 nested brackets must be refused without a crash.
  const std::map<std::string, bool> replies{
      {R"({"advertisingId": "abc-123", "limitAdTracking": false})", true},
      {R"({"limitAdTracking": false, "advertisingId": "abc-123", "other": 1})", true},
      {"not json", false},
      {R"(["abc-123", false])", false},
      {R"({"advertisingId": "abc-123"})", false},
      {R"({"advertisingId": "abc-123", "limitAdTracking": "no"})", false},
      {R"({"advertisingId": 123, "limitAdTracking": false})", false},
      {R"({"advertisingId": "", "limitAdTracking": false})", false},
      {"{\"advertisingId\": \"" + std::string(65, 'a') + "\", \"limitAdTracking\": false}", false},
      {"{\"advertisingId\": \"" + std::string(5000, 'a') + "\", \"limitAdTracking\": false}", false},
      {std::string(3000, '[') + std::string(3000, ']'), false},
  };
  for (const auto& [reply, accepted] : replies) {
    // Cut to 60 characters because some replies run to thousands.
    SCOPED_TRACE(reply.substr(0, 60));
    outlet.calls.clear();
    Main::onAdvertisingId(reply);
    // An ASSERT, since the next check reads the first element, which does not exist when nothing
    // was sent.
    ASSERT_EQ(outlet.calls.size(), accepted ? 1u : 0u);
    if (accepted) {
      EXPECT_EQ(outlet.calls[0].args, (std::vector<std::pair<std::string, std::string>>{
                                          {"id", "abc-123"}, {"limit_ad_tracking", "false"}}));
    }
  }
  // A tracker that is off takes nothing.
  services::AttributionTracker::instance().reset();
  // The reply that sorts last in the map is an accepted one, so its call is still recorded here
  // and would make the check below fail.
  outlet.calls.clear();
  // The loop accepted this same text, so the tracker's state is the only thing that can stop it
  // now.
  Main::onAdvertisingId(R"({"advertisingId": "abc-123", "limitAdTracking": false})");
  EXPECT_TRUE(outlet.calls.empty());
}

TEST_F(ServicesTest, MalformedSettingsKeepTheServiceOffAndNameTheSettingNotTheValue) {
  struct Case {
    const char* setting;
    std::string value;
    bool analyticsOn, trackerOn;
  };
  // Each row spoils one setting of an otherwise full set, and exactly one of the two services
  // stays on. The check on sent calls below relies on that: a row with both off would have only
  // analytics checked.
  const Case cases[] = {
      {Settings::ANALYTICS_GAME_ID, "short", false, true},
      {Settings::ANALYTICS_GAME_KEY, kGameKey + "x", false, true},
      {Settings::ANALYTICS_GAME_KEY, "Qz8xW4vU1tS7rP5!", false, true},
      {Settings::ANALYTICS_GAME_KEY, "", false, true},
      {Settings::TRACKER_ADVERTISER_ID, "4021a", true, false},
      {Settings::TRACKER_CONVERSION_KEY, "0F1E2D3C4B5A69788796A5B4C3D2E1F0", true, false},
      {Settings::TRACKER_CONVERSION_KEY, kConversion.substr(1), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + "=" + c.value);
    Settings s = fullSettings();
    s.set(c.setting, c.value);
    Settings::setCurrent(s);
    services::GameAnalytics::instance().reset();
    services::AttributionTracker::instance().reset();
    outlet.calls.clear();
    platform::HeadlessBackend hb(800, 480);
    runGame(hb);
    EXPECT_EQ(services::GameAnalytics::instance().started(), c.analyticsOn);
    EXPECT_EQ(services::AttributionTracker::instance().started(), c.trackerOn);
    EXPECT_NE(err.find(c.setting), std::string::npos) << err;
    // Neither the bad value nor the good ones may appear. An empty value is skipped because find
    // reports an empty string at position 0 in any text. As "short" is one of the values, a
    // message that used that word would fail too.
    for (const std::string& secret : {c.value, kGameKey, kConversion, kGameId, kAdvertiser})
      if (!secret.empty()) {
        EXPECT_EQ((err + out).find(secret), std::string::npos) << err;
      }
    for (const ServiceCall& call : outlet.calls)
      EXPECT_NE(call.service, c.analyticsOn ? "tracker" : "analytics") << "the off service sends nothing";
    game->removeFromParent();
    game.reset();
  }
}

TEST_F(ServicesTest, NoSettingValueIsPrintedOrShownOnScreen) {
  Settings s = fullSettings();
  // Only the end of the query is searched for below, so a line that showed any part of the address
  // containing it would be caught.
  s.set(Settings::SPONSOR_URL, "https://publisher.example/wickfen?ref=secret-ref-77");
  s.set(Settings::DEBUG_CONSOLE, "on");
  Settings::setCurrent(s);
  platform::HeadlessBackend hb(1280, 768);
  runGame(hb);
  // Relies on the developer state being the current one after three frames; otherwise the cast
  // gives null and the test stops here.
  auto dev = std::dynamic_pointer_cast<DevState>(QBGlobals::state());
  ASSERT_TRUE(dev);
  std::string shown;
  for (const std::string& line : dev->lines()) shown += line + "\n";
  // Proves that the lines do report on the services, so the absence of the values below means
  // something.
  EXPECT_THAT(shown, testing::HasSubstr("analytics on, tracker on"));
  for (const std::string& secret :
       {kGameId, kGameKey, kAdvertiser, kConversion, std::string("secret-ref-77")}) {
    EXPECT_EQ(shown.find(secret), std::string::npos) << shown;
    EXPECT_EQ((out + err).find(secret), std::string::npos) << out << err;
  }
}

TEST_F(ServicesTest, ThePublisherPageOpensOnlyForWebAddresses) {
  struct Case {
    const char* url;  // null: unset
    bool opened;
  };
  // Refused are other schemes, a missing scheme, a missing host and a space in the path. Both http
  // and https pass, and a path is optional.
  const Case cases[] = {
      {nullptr, false},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://publisher.example/", false},
      {"https://", false},
      {"https://publisher.example/a page", false},
      {"www.publisher.example", false},
      {"https://publisher.example/wickfen", true},
      {"http://publisher.example", true},
  };
  testsupport::RecordingHost host;
  platform::Host::setCurrent(&host);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url ? c.url : "(unset)");
    Settings s;
    if (c.url) s.set(Settings::SPONSOR_URL, c.url);
    Settings::setCurrent(s);
    host.asked.clear();
    testing::internal::CaptureStderr();
    platform::Event click{platform::EventType::Click};
    EXPECT_EQ(Defines::gotoSponsor(&click), c.opened);
    const std::string message = testing::internal::GetCapturedStderr();
    if (c.opened) {
      // Exactly one request, with the address unchanged.
      EXPECT_THAT(host.asked, testing::ElementsAre(c.url));
    } else {
      EXPECT_TRUE(host.asked.empty()) << "the refused address never reaches the browser";
      // An unset address cannot be searched for, and an empty one would match any message.
      if (c.url && *c.url) {
        EXPECT_EQ(message.find(c.url), std::string::npos) << message;
      }
    }
  }
  // The host is local to this test, so the global pointer must be cleared before it goes. The loop
  // uses only EXPECT checks, which never return early, so this line is reached even after a
  // failure.
  platform::Host::setCurrent(nullptr);
}

struct LoadCase {
  const char* name;
  const char* file;  // contents, or null for no file
  std::map<std::string, std::string> env;
  // Lists only settings that end up with a value; each known name not listed must read back as
  // empty.
  std::map<std::string, std::string> expected;
  std::vector<std::string> mentioned;   // on stderr
  std::vector<std::string> notPrinted;  // never on stderr
};

TEST_F(ServicesTest, SettingsComeFromTheFileAndTheEnvironment) {
  // Two kinds of fault are told apart. Text that is not one flat JSON object drops the whole file,
  // while an unknown name or a value of the wrong type drops that entry alone, so the sponsor
  // address beside "colour" survives. Conversion depends on the setting: true becomes "on" for the
  // console but is refused as an address, and 40213 becomes text while 12.5 does not. An unknown
  // name may itself be a misplaced key, so the one that looks like a key must not be quoted.
  const LoadCase cases[] = {
      {"no file, no environment", nullptr, {}, {}, {}, {}},
      {"file",
       R"({"sponsor_url": "https://p.example", "analytics_game_id": "Ab3dEf6hIj9kLm2n"})",
       {},
       {{"sponsor_url", "https://p.example"}, {"analytics_game_id", "Ab3dEf6hIj9kLm2n"}},
       {},
       {}},
      {"environment wins over the file",
       R"({"sponsor_url": "https://file.example"})",
       {{"WICKFEN_SPONSOR_URL", "https://env.example"}, {"WICKFEN_TRACKER_ADVERTISER_ID", "40213"}},
       {{"sponsor_url", "https://env.example"}, {"tracker_advertiser_id", "40213"}},
       {},
       {}},
      {"switches and numbers",
       R"({"debug_console": true, "advertising_id": false, "tracker_advertiser_id": 40213})",
       {},
       {{"debug_console", "on"}, {"advertising_id", "off"}, {"tracker_advertiser_id", "40213"}},
       {},
       {}},
      {"not JSON",
       R"({"analytics_game_key": "Qz8xW4vU1tS7rP5o")",
       {},
       {},
       {"not a JSON object"},
       {"Qz8xW4vU1tS7rP5o"}},
      {"an array", R"(["Qz8xW4vU1tS7rP5o"])", {}, {}, {"not a JSON object"}, {"Qz8xW4vU1tS7rP5o"}},
      {"nested",
       R"({"analytics_game_key": {"value": "Qz8xW4vU1tS7rP5o"}})",
       {},
       {},
       {"not one flat JSON object"},
       {"Qz8xW4vU1tS7rP5o"}},
      {"unknown names",
       R"({"colour": "red", "Qz8xW4vU1tS7rP5o": "x", "sponsor_url": "https://p.example"})",
       {},
       {{"sponsor_url", "https://p.example"}},
       {"unknown \"colour\"", "unknown a setting"},
       {"Qz8xW4vU1tS7rP5o"}},
      {"a value that is not text",
       R"({"analytics_game_key": 12.5, "sponsor_url": true})",
       {},
       {},
       {"\"analytics_game_key\" is not text", "\"sponsor_url\" is not text"},
       {"12.5"}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = saves.path() / "settings.json";
    // Clears the file of the row before, so that a row with no file really has none.
    std::filesystem::remove(file);
    if (c.file) testsupport::writeFile(file, c.file);
    // Stands in for getenv, with null for a name that is absent, so rows need not alter the
    // environment of the process. The pointers lead into the row's own map, which outlives the
    // load.
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    testing::internal::CaptureStderr();
    Settings s = Settings::load(Settings::defaultFile(env), env);
    const std::string message = testing::internal::GetCapturedStderr();
    // Goes through all known names, not just the expected ones, so a value that slipped in under
    // another setting fails too.
    for (const std::string& name : Settings::names()) {
      auto it = c.expected.find(name);
      EXPECT_EQ(s.get(name), it == c.expected.end() ? "" : it->second) << name;
    }
    // Rows that expect no mention demand complete silence, so a needless warning is a failure.
    if (c.mentioned.empty()) {
      EXPECT_EQ(message, "");
    }
    for (const std::string& m : c.mentioned) EXPECT_THAT(message, testing::HasSubstr(m));
    for (const std::string& m : c.notPrinted) EXPECT_EQ(message.find(m), std::string::npos) << message;
  }
}

TEST_F(ServicesTest, SettingsFileLocationAndLimits) {
  EXPECT_EQ(Settings::environmentName("tracker_conversion_key"), "WICKFEN_TRACKER_CONVERSION_KEY");
  auto none = [](const char*) -> const char* { return nullptr; };
  EXPECT_EQ(Settings::defaultFile(none), (saves.path() / "settings.json").string());
  // Answers for one name only. The path comes back as given, although no such file is made here.
  auto named = [](const char* n) -> const char* {
    return std::string(n) == "WICKFEN_SETTINGS_FILE" ? "/elsewhere/wickfen.json" : nullptr;
  };
  EXPECT_EQ(Settings::defaultFile(named), "/elsewhere/wickfen.json");

  const auto big = saves.path() / "big.json";
  // Valid JSON with a known setting, so size is the only ground for refusal: over 70000 bytes
  // against a limit of 65536.
  testsupport::writeFile(big, "{\"sponsor_url\": \"https://p.example/" + std::string(70000, 'a') + "\"}");
  testing::internal::CaptureStderr();
  Settings s = Settings::load(big.string(), none);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("larger than 64 KiB"));
  EXPECT_EQ(s.get(Settings::SPONSOR_URL), "");

  // A number beyond a real, a FIFO and a folder: each ignored with one line naming the file.
  const auto overflow = saves.path() / "overflow.json";
  // The largest double is about 1.8e308, so 1e400 cannot be held. The sponsor address before it is
  // good, yet must come back empty: the whole file is ignored, not just the number.
  testsupport::writeFile(overflow, "{\"sponsor_url\": \"https://p.example/\", \"debug_console\": 1e400}");
  const auto fifo = saves.path() / "settings.fifo";
  // Opening a FIFO to read normally blocks until a writer comes, and none does here, so a load
  // that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::filesystem::path, const char*> faults[] = {
      {overflow, "number '1e400' is beyond the range of a real; ignored"},
      {fifo, "is not a regular file; ignored"},
      {saves.path(), "is not a regular file; ignored"},
  };
  for (const auto& [file, why] : faults) {
    testing::internal::CaptureStderr();
    Settings bad = Settings::load(file.string(), none);
    const std::string err = testing::internal::GetCapturedStderr();
    // Compared in full, so a second line or a different prefix fails too.
    EXPECT_EQ(err, "settings " + file.string() + ": " + why + "\n");
    EXPECT_EQ(bad.get(Settings::SPONSOR_URL), "");
  }

  Settings on;
  for (const char* v : {"on", "TRUE", "yes", "1"}) {
    on.set(Settings::DEBUG_CONSOLE, v);
    EXPECT_TRUE(on.isOn(Settings::DEBUG_CONSOLE)) << v;
  }
  // "onn" shows that the whole word has to match, not just its beginning.
  for (const char* v : {"off", "0", "", "onn"}) {
    on.set(Settings::DEBUG_CONSOLE, v);
    EXPECT_FALSE(on.isOn(Settings::DEBUG_CONSOLE)) << v;
  }
}

}  // namespace
