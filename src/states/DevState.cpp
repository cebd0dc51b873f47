/*
 * Shows a diagnostic screen and starts a level from it. On creation it builds the static display
 * once, from a snapshot of the frame rate, sounds, progress, save and services, then adds a prompt
 * whose input handlers exist only if some level can be played. After that each update counts a
 * step, turns the marker and now and then rewrites the step line, so a stalled loop is visible. A
 * click or key press leads to the level start, and destruction takes the key handler off the
 * stage.
 */
#include "states/DevState.h"

#include "app/Defines.h"
#include "states/PlayState.h"
#include "levels/WorldData.h"
#include "engine/QBGlobals.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/Paths.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "platform/store/Store.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"
#include "services/AttributionTracker.h"
#include "services/DebugConsole.h"
#include "services/GameAnalytics.h"
#include "services/Settings.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr uint32_t kBackground = 0x1d2b3a;
constexpr uint32_t kTitleColor = 0xf4d27a;
constexpr uint32_t kTextColor = 0xe8eef2;
constexpr double kLeft = 40;
// Degrees the marker turns per second of game time.
constexpr double kMarkerSpeed = 90;

// All three values are passed whatever the format uses, and surplus ones are ignored. They are
// doubles, so counts too need %.0f, never %d. Text beyond 159 characters is cut off.
std::string format(const char* fmt, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

std::shared_ptr<platform::TextNode> DevState::addText(const std::string& text, double size, double y) {
  auto t = std::make_shared<platform::TextNode>();
  t->setFont(_font);
  t->setSize(size);
  t->setText(text);
  t->setColor(kTextColor);
  t->setPosition(kLeft, y);
  t->setMouseEnabled(false);
  addChild(t);
  return t;
}

void DevState::create() {
  // Must come before the first addText, which gives this font to every text node.
  _font = platform::findFontFile(Defines::DATA_DIR);

  // Added first so that it lies behind everything added later.
  auto bg = std::make_shared<platform::Shape>();
  bg->beginFill(kBackground);
  bg->drawRect(0, 0, Defines::DEFAULT_GAME_RESOLUTION_X, Defines::DEFAULT_GAME_RESOLUTION_Y);
  bg->endFill();
  addChild(bg);

  auto title = addText("Wickfen", 44, 24);
  title->setColor(kTitleColor);
  addText("development screen", 16, 80)->setColor(kTitleColor);

  const platform::Stage* stage = QBGlobals::stage() ? QBGlobals::stage() : platform::Stage::current();
  std::vector<std::string> text;
  // The test avoids dividing by zero. At 60 steps per second this is 16.67, shown as 17 ms.
  const double stepMs = QBGlobals::framerate() > 0 ? 1000 / QBGlobals::framerate() : 0;
  text.push_back(format("Game root: %.0f x %.0f stage units, ", QBGlobals::gameWidth, QBGlobals::gameHeight) +
                 format("steps of %.0f ms (%.1f per second), ", stepMs, QBGlobals::framerate()) +
                 format("%.0f frames per second", QBGlobals::displayFramerate()));
  if (stage)
    text.push_back(format("Display: window %.0f x %.0f pixels, exact fit, layout ratio %.3f",
                          stage->viewportWidth(), stage->viewportHeight(), Defines::GAME_SCALE_RATIO_X));
  auto& sounds = platform::SoundManager::instance();
  int registered = 0;
  for (const auto& s : Defines::SOUNDS) registered += sounds.hasSound(s.name) ? 1 : 0;
  text.push_back(format("Sounds: %.0f of %.0f registered", registered, Defines::SOUND_COUNT) +
                 (registered < Defines::SOUND_COUNT ? " (the others have no file yet)" : ""));
  int open = 0;
  for (int i = 0; i < GameStats::LEVEL_COUNT; ++i) open += SharedObjectSaver::DATA.isOpen(i);
  text.push_back(format("Progress: apples %.0f, rabbits %.0f, open levels %.0f", GameStats::totalApples(),
                        GameStats::totalRabits(), open));
  if (SharedObjectSaver::REFERENCE)
    text.push_back("Save: " + platform::Store::pathOf(SharedObjectSaver::REFERENCE->soname));
  text.push_back(std::string("Services: analytics ") + onOff(services::GameAnalytics::instance().started()) +
                 ", tracker " + onOff(services::AttributionTracker::instance().started()) +
                 ", debug console " + onOff(services::DebugConsole::instance().started()) +
                 ", publisher page " + (Defines::LINK_SPONSOR().empty() ? "not set" : "set"));
  text.push_back(std::string("Font: ") + (_font.empty() ? "not found" : _font));

  // Lines are 30 units apart and y ends one row below the last. With all seven lines y ends at
  // 340, putting the step line at 350 and the prompt at 400.
  double y = 130;
  for (const std::string& line : text) {
    _lines.push_back(addText(line, 15, y));
    y += 30;
  }
  _loop = addText(loopLine(), 15, y + 10);
  _lines.push_back(_loop);

  // Levels count from 0 and −1 means none, so the prompt shows the index plus one.
  int level = playableLevel();
  auto prompt = addText(level < 0 ? "No level to play yet"
                                  : "Tap, Space or Enter to play level " + std::to_string(level + 1),
                        20, y + 60);
  prompt->setColor(kTitleColor);
  _lines.push_back(prompt);
  if (level >= 0) {
    addEventListener(platform::EventType::Click, [this](platform::Event&) { play(); });
    if (platform::Stage* st = platform::Stage::current()) {
      // The stage outlives this state; the listener is removed when the state goes.
      auto id = st->addEventListener(platform::EventType::KeyDown, [this](platform::Event& e) {
        if (e.keyCode == platform::Key::Space || e.keyCode == platform::Key::Enter) play();
      });
      _keyListener = id;
    }
  }

  // The disc sits on the rim of a ring centred on the shape's origin, so rotating the shape
  // carries it round, one turn in 4 s.
  _marker = std::make_shared<platform::Shape>();
  _marker->beginFill(kTitleColor);
  _marker->drawCircle(0, -28, 8);
  _marker->endFill();
  _marker->lineStyle(2, kTextColor);
  _marker->drawCircle(0, 0, 28);
  _marker->setPosition(Defines::DEFAULT_GAME_RESOLUTION_X - 80, 70);
  addChild(_marker);
}

// This is simulated time, not clock time: 120 steps of 1/60 s read as 2.00 s.
std::string DevState::loopLine() const {
  return format("Steps: %.0f (%.2f s of game time)", static_cast<double>(_steps),
                static_cast<double>(_steps) * QBGlobals::elapsed);
}

void DevState::update() {
  QBState::update();
  ++_steps;
  if (_marker) _marker->setRotation(_marker->rotation() + kMarkerSpeed * QBGlobals::elapsed);
  // Once per second of steps: the text is rasterized again on every change.
  if (_loop && _steps % 60 == 0) _loop->setText(loopLine());
}

// Searches from the highest index down, so the furthest open level with a file wins. With 20
// levels per world, index 45 would be level 5 of world 2, both from 0.
int DevState::playableLevel() {
  for (int level = GameStats::LEVEL_COUNT - 1; level >= 0; --level) {
    if (level >= Defines::LEVELS_PER_WORLD * Defines::WORLD_COUNT) continue;
    if (!SharedObjectSaver::DATA.isOpen(level)) continue;
    // With an error code the file test does not throw; a path that can't be examined counts as
    // missing and the search goes on.
    std::error_code ec;
    int world = level / Defines::LEVELS_PER_WORLD;
    if (std::filesystem::is_regular_file(WorldData::levelPath(world, level % Defines::LEVELS_PER_WORLD), ec))
      return level;
  }
  return -1;
}

void DevState::play() {
  int level = playableLevel();
  // A click and a key press can both arrive before the state goes; the flag lets only the first
  // start a level.
  if (_leaving || level < 0) return;
  _leaving = true;
  PlayState::startLevel(level);
}

void DevState::destroy() {
  // The handler holds a bare pointer to this state, so a key press after its end would reach a
  // dead object. Zeroing the id makes a repeated call skip the removal.
  if (_keyListener) {
    if (platform::Stage* st = platform::Stage::current()) st->removeEventListener(_keyListener);
    _keyListener = 0;
  }
  QBState::destroy();
}

// Returns copies of the texts as they stand now, top to bottom, with the step line and prompt last
// and the two titles left out.
std::vector<std::string> DevState::lines() const {
  std::vector<std::string> out;
  for (const auto& t : _lines) out.push_back(t->text());
  return out;
}
