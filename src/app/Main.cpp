/*
 * Sets up the game's shared state and its root object, which starts the first screen. MainStartup
 * prepares the scale, sounds, saved data and settings; the Main constructor then hands the engine
 * a factory for the first screen. What needs a stage waits in added, which fixes the window shapes
 * allowed, follows resizes, shows the save notice and starts the services. The stages are
 * remembered through weak pointers, so the destructor can unhook its listeners from those still
 * alive. DEV_SCREEN and STRETCH must be set before the game is made.
 */
#include "app/Main.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBBasic.h"
#include "engine/QBGlobals.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/Paths.h"
#include "platform/display/Stage.h"
#include "plugins/PlayerSettings.h"
#include "plugins/SoundSetting.h"
#include "services/AdvertisingIdReader.h"
#include "services/AttributionTracker.h"
#include "services/DebugConsole.h"
#include "services/GameAnalytics.h"
#include "services/Settings.h"
#include "states/DevState.h"
#include "states/SplashOrvaneState.h"
#include "ui/ChapterNews.h"
#include "ui/SaveNotice.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// A reply larger than this is not an advertising identifier.
constexpr size_t kMaxReplyBytes = 4096;

// The error_code form makes a path that cannot be examined count as no file, where the other form
// would throw.
bool isFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool Main::DEV_SCREEN = false;
bool Main::STRETCH = false;

MainStartup::MainStartup() {
  // These are starting values, one for each axis; updateRatio later replaces both with a single
  // ratio.
  Defines::GAME_SCALE_RATIO_X = xRes / Defines::DEFAULT_GAME_RESOLUTION_X;
  Defines::GAME_SCALE_RATIO_Y = yRes / Defines::DEFAULT_GAME_RESOLUTION_Y;

  // A folder already chosen by runGame is kept. This has to come before registerSounds, because
  // audioFolders builds its path from it.
  if (Defines::DATA_DIR.empty()) Defines::DATA_DIR = platform::findDataDir("");
  Main::registerSounds(Main::audioFolders());

  // Before any screen exists, so the first screen already sees the saved totals.
  savemanager.loadData();
  SoundSetting::load();
  // runGame has already loaded the settings and, for a replay, put the recorded speed and calm
  // over them. A plain load here could bring the stored values back.
  PlayerSettings::loadOnce();
  PlayerSettings::apply();
  // The chapters open in the record need no announcement; those opened from now on get one.
  ChapterNews::rememberOpen();

  QBBasic::SCALE_MULTIPLIER = ResourceData::COUNTER_SCALE;
}

Main::Main()
    : QBGame(
          static_cast<unsigned>(xRes), static_cast<unsigned>(yRes),
          []() -> std::shared_ptr<QBState> {
            if (DEV_SCREEN) return std::make_shared<DevState>();
            return std::make_shared<SplashOrvaneState>();
          },
          60, 60, &ResourceData::releaseUnusedPictures) {
  setExitWhenUnfocused(false);
  services::DebugConsole::instance().init(
      *this, services::Settings::current().isOn(services::Settings::DEBUG_CONSOLE));
  _addedListener =
      addEventListener(platform::EventType::AddedToStage, [this](platform::Event& e) { added(e); });
  // Keys are heard from now on if a stage is current; added calls this again for the stage the
  // game really lands on.
  listenForKeys(platform::Stage::current());
}

Main::~Main() {
  services::DebugConsole::instance().forget(this);
  if (auto s = _keyStage.lock()) s->removeEventListener(_keyListener);
  if (auto s = _resizeStage.lock()) s->removeEventListener(_resizeListener);
  // The notice is a child of the stage, not of the game, so it would stay behind if it were not
  // taken off here.
  if (_saveNotice && _saveNotice->parent()) _saveNotice->parent()->removeChild(_saveNotice);
}

std::vector<std::string> Main::audioFolders() {
  std::vector<std::string> folders;
  // The data folder goes first because the search in registerSounds takes the first match.
  if (!Defines::DATA_DIR.empty()) folders.push_back(Defines::DATA_DIR + "/audio");
#ifdef WICKFEN_BUILD_AUDIO_DIR
  folders.push_back(WICKFEN_BUILD_AUDIO_DIR);
#endif
  return folders;
}

// The count returned covers the entries of SOUNDS that were registered with a file; arrangements
// are not counted.
int Main::registerSounds(const std::vector<std::string>& audioFolders) {
  auto& sounds = platform::SoundManager::instance();
  // The folder outranks the extension: an .ogg in the first folder wins over a .wav in the second,
  // while within one folder .wav wins.
  auto fileOf = [&audioFolders](const std::string& name) {
    for (const std::string& folder : audioFolders)
      for (const char* ext : {".wav", ".ogg"})
        if (isFile(folder + "/" + name + ext)) return folder + "/" + name + ext;
    return std::string();
  };
  int registered = 0;
  for (const Defines::SoundEntry& entry : Defines::SOUNDS) {
    const std::string found = fileOf(entry.name);
    if (!found.empty() && sounds.registerSound(entry.name, found)) ++registered;
    // The music pieces follow the player's music volume, the rest the effects volume.
    if (std::string_view(entry.name).starts_with("music-"))
      sounds.setKind(entry.name, platform::SoundManager::Kind::Music);
  }
  // A missing arrangement leaves its sound playing the registered file.
  auto arrange = [&](const std::string& sound, const std::string& arrangement) {
    // An arrangement named like its sound is the registered file itself, and a sound that was not
    // registered has nothing to arrange.
    if (arrangement == sound || !sounds.hasSound(sound)) return;
    if (const std::string found = fileOf(arrangement); !found.empty())
      sounds.registerArrangement(sound, arrangement, found);
  };
  for (const std::string& music : Defines::LEVEL_MUSIC) arrange("music-game", music);
  for (const std::string& chime : Defines::FLOWER_CHIMES) arrange("flower", chime);
  arrange("flower", Defines::FLOWER_COUNT);
  sounds.setArrangementChooser("music-game", &Defines::levelMusic);
  return registered;
}

void Main::listenForKeys(platform::Stage* stage) {
  // Called from both the constructor and added, so the same stage must not get a second listener.
  // On a new stage the old listener is removed first.
  if (!stage || _keyStage.lock().get() == stage) return;
  if (auto old = _keyStage.lock()) old->removeEventListener(_keyListener);
  // The handler holds nothing, so the stage's listener never keeps the root alive.
  _keyListener = stage->addEventListener(platform::EventType::KeyDown, &Main::onKeyDown);
  _keyStage = stage->weak_from_this();
}

void Main::onKeyDown(platform::Event& e) {
  // Only Back is swallowed; other keys travel on to their listeners untouched.
  if (e.keyCode != platform::Key::Back) return;
  e.preventDefault();
  e.stopPropagation();
}

void Main::added(platform::Event&) {
  platform::Stage* s = stage();
  if (!s) return;
  // Makes the set-up run once: putting the game on a stage again must not add a second notice or
  // start the services twice.
  removeEventListener(_addedListener);
  s->setScaleMode(platform::ScaleMode::ExactFit);
  if (STRETCH)
    s->setAspectRange(0, 0);
  else
    s->setAspectRange(MIN_ASPECT, MAX_ASPECT);
  // The listener below hears only later changes, so the present shape is measured here.
  updateRatio();
  // Screens built after the window changes shape lay out for the new shape.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  // Holding the game weakly keeps the stage's listener from owning it; a resize after the game is
  // gone does nothing.
  _resizeListener = s->addEventListener(platform::EventType::Resize, [self](platform::Event&) {
    if (auto g = self.lock()) static_cast<Main&>(*g).updateRatio();
  });
  _resizeStage = s->weak_from_this();
  listenForKeys(s);
  _saveNotice = std::make_shared<SaveNotice>();
  s->addChild(_saveNotice);
  startServices();
}

void Main::startServices() {
  using services::Settings;
  const Settings& settings = Settings::current();
  services::GameAnalytics::instance().init(settings.get(Settings::ANALYTICS_GAME_ID),
                                           settings.get(Settings::ANALYTICS_GAME_KEY), VERSION);
  auto& tracker = services::AttributionTracker::instance();
  tracker.init(settings.get(Settings::TRACKER_ADVERTISER_ID), settings.get(Settings::TRACKER_CONVERSION_KEY));
  // The identifier only ever goes to the tracker: without it, or without consent through the
  // setting, it is not read at all.
  auto& reader = services::AdvertisingIdReader::instance();
  // started can only be asked after init above, and the identifier is requested before the session
  // is measured.
  if (tracker.started() && settings.isOn(Settings::ADVERTISING_ID) && reader.isSupported())
    reader.getAdvertisingId(&Main::onAdvertisingId);
  tracker.measureSession();
}

// Takes the reply only if it is a small JSON object with both fields of the right type, and drops
// anything else silently. A reply with advertisingId but no limitAdTracking is dropped too, so the
// tracker never gets an identifier from here without its limit.
void Main::onAdvertisingId(const std::string& reply) {
  if (reply.size() > kMaxReplyBytes) return;
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // on the next line.
  nlohmann::json doc = nlohmann::json::parse(reply, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return;
  auto id = doc.find("advertisingId");
  auto limit = doc.find("limitAdTracking");
  if (id == doc.end() || !id->is_string() || limit == doc.end() || !limit->is_boolean()) return;
  services::AttributionTracker::instance().setAdvertisingIdentifier(id->get<std::string>(),
                                                                    limit->get<bool>());
}

// Gives how much narrower the area is than the design shape, at most 1. With a design of 1.6, an
// area of 1200 by 1000 gives 1.2 / 1.6 = 0.75, and 2000 by 1000 gives 1.25, cut to 1. An empty
// area gives 1, which also avoids dividing by zero.
double Main::layoutRatio(double width, double height) {
  if (width <= 0 || height <= 0) return 1;
  const double design = Defines::DEFAULT_GAME_RESOLUTION_X / Defines::DEFAULT_GAME_RESOLUTION_Y;
  const double ratio = (width / height) / design;
  return ratio > 1 ? 1 : ratio;
}

void Main::updateRatio() {
  platform::Stage* s = stage();
  // Before the game is on a stage the current one is measured; with neither, the ratios keep their
  // last values.
  if (!s) s = platform::Stage::current();
  if (!s) return;
  const platform::Rect shown = s->shownArea();
  // Both axes get the same ratio, so layouts that use it shrink evenly.
  Defines::GAME_SCALE_RATIO_X = Defines::GAME_SCALE_RATIO_Y = layoutRatio(shown.width, shown.height);
}
