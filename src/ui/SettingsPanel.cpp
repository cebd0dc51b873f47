/*
 * Builds five rows of settings with two buttons below, and applies each change as soon as it is
 * made. Pointer and keys end in the same setters, which compare the new value with the shared
 * PlayerSettings, store it, pass it to the sound, host or stage where one of them needs it, save,
 * and call showValues. The controls keep no values of their own: showValues draws them from
 * PlayerSettings, so a setter that skipped it would leave the panel out of date. Resetting
 * progress goes through a ConfirmPanel first.
 */
#include "ui/SettingsPanel.h"

#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/Host.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "plugins/GameStats.h"
#include "plugins/PlayerSettings.h"
#include "plugins/SharedObjectSaver.h"
#include "ui/ConfirmPanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Rows of the panel (centre y) and its columns, panel units.
constexpr double kRowY[] = {112, 162, 212, 262, 312};
constexpr double kLabelX = 40;
constexpr double kLabelW = 290;
constexpr double kControlX = 350;
// Applies to the whole slider box. TRACK_START and TRACK_SPAN are in the box's own units, before
// this scale.
constexpr double kTrackScale = 0.75;

std::string percent(int v) { return std::to_string(v) + " %"; }

void keep() { PlayerSettings::save(); }

}  // namespace

SettingsPanel::SettingsPanel() {
  build("FHDOptionsPanel", "Settings", 52);
  PlayerSettings& s = PlayerSettings::current();
  // The window may have changed since (F11): the switch shows what is.
  s.fullscreen = platform::Host::current().fullscreen();

  _musicText = label("", kLabelX, kRowY[0], kLabelW, LABEL_SIZE, true);
  musicSlider = slider(kRowY[0], &SettingsPanel::setMusic, _musicKnob);
  _effectsText = label("", kLabelX, kRowY[1], kLabelW, LABEL_SIZE, true);
  effectsSlider = slider(kRowY[1], &SettingsPanel::setEffects, _effectsKnob);

  label("Fullscreen", kLabelX, kRowY[2], kLabelW, LABEL_SIZE, true);
  // The toggle reads the setting at the click, not when the panel is built, so it flips the
  // present state.
  fullscreenBox = checkBox(kRowY[2], [this] { setFullscreen(!PlayerSettings::current().fullscreen); }, _fullscreenOn);
  _fullscreenText = label("", kControlX + 58, kRowY[2], 160, LABEL_SIZE - 4, true, 0xD8CCF0);

  label("Reduce flashes and shaking", kLabelX, kRowY[3], kLabelW, LABEL_SIZE, true);
  calmBox = checkBox(kRowY[3], [this] { setCalm(!PlayerSettings::current().calm); }, _calmOn);

  label("Game speed", kLabelX, kRowY[4], kLabelW, LABEL_SIZE, true);
  // stepSpeed counts steps towards slower, hence 1 for the left arrow and -1 for the right one.
  slowerBtn = pictureButton("FHDStepLeft1", "FHDStepLeft2", kControlX, kRowY[4] - 26, 1, [this] { stepSpeed(1); });
  _speedText = label("", kControlX + 115, kRowY[4], 120, LABEL_SIZE);
  fasterBtn = pictureButton("FHDStepRight1", "FHDStepRight2", kControlX + 178, kRowY[4] - 26, 1,
                            [this] { stepSpeed(-1); });

  if (!PlayerSettings::loadProblem().empty())
    label("Your settings file was damaged; the defaults are in use.", 300, 346, 520, 15, false, 0xFFB0A0);

  resetBtn = plaque("Reset progress", 55, 368, 1, [this] { askReset(); });
  backBtn = plaque("Back", 325, 368, 1, [this] { close(); });

  // Makes a key handler for a volume: d steps of VOLUME_STEP from the value at that moment, with
  // the setter clamping the result. The handler keeps a pointer into PlayerSettings, so current()
  // must go on returning the same object while the panel lives.
  auto step = [](void (SettingsPanel::*set)(int), int* value) {
    return [set, value](SettingsPanel* p, int d) { (p->*set)(*value + d * VOLUME_STEP); };
  };
  auto music = step(&SettingsPanel::setMusic, &s.musicVolume);
  auto effects = step(&SettingsPanel::setEffects, &s.effectsVolume);
  addFocus(musicSlider, nullptr, [this, music](int d) { music(this, d); });
  addFocus(effectsSlider, nullptr, [this, effects](int d) { effects(this, d); });
  addFocus(fullscreenBox, [this] { setFullscreen(!PlayerSettings::current().fullscreen); },
           [this](int d) { setFullscreen(d > 0); });
  addFocus(calmBox, [this] { setCalm(!PlayerSettings::current().calm); }, [this](int d) { setCalm(d > 0); });
  // The speed's row: the value itself is focused; Left is slower, Right faster.
  addFocus(_speedText, [this] { stepSpeed(PlayerSettings::current().speedPercent == 70 ? -3 : 1); },
           [this](int d) { stepSpeed(-d); });
  // Passes true for `byKey`, unlike the pointer's click on the same button; askReset hands it on
  // to openOver.
  addFocus(resetBtn, [this] { askReset(true); });
  addFocus(backBtn, [this] { close(); });
  finishFocus(0);
  // The labels were made empty and the knobs have no x yet. The setters redraw only after a
  // change, so the first drawing has to happen here.
  showValues();
}

// `set` is the setter that receives the chosen percentage, and `knob` is handed back through the
// reference so that showValues can move it. The knob is placed in unscaled units inside the box,
// the box in panel units: with a track 40 high, the knob's y is 20 and the box starts 15 above the
// row's centre.
std::shared_ptr<QBBasic> SettingsPanel::slider(double y, void (SettingsPanel::*set)(int),
                                               std::shared_ptr<QBSpriteBitmap>& knob) {
  auto box = std::make_shared<QBBasic>();
  auto track = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDSliderTrack"));
  box->addChild(track);
  knob = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDSliderKnob"), true);
  knob->setY(track->height() / 2);
  box->addChild(knob);
  box->setScale(kTrackScale);
  box->setPosition(kControlX, y - track->height() * kTrackScale / 2);
  box->setMouseChildren(false);
  box->setButtonMode(true);
  // A press on the track sets the value under the pointer; dragging with it held follows.
  auto at = [this, set, raw = box.get()](platform::Event& e) {
    // Converting to the box's own coordinates undoes its position and scale. A press a quarter of
    // TRACK_SPAN past TRACK_START gives 25; one before the start is clamped to 0, one beyond the
    // end to 100.
    const platform::Point local = raw->globalToLocal({e.stageX, e.stageY});
    const double v = (local.x - TRACK_START) / TRACK_SPAN * 100;
    (this->*set)(static_cast<int>(std::lround(std::clamp(v, 0.0, 100.0))));
  };
  box->addEventListener(platform::EventType::MouseDown, at);
  // Moves also arrive with no button held, and merely passing over the slider must not change the
  // value.
  box->addEventListener(platform::EventType::MouseMove, [at](platform::Event& e) {
    if (platform::Stage* st = platform::Stage::current(); st && st->pointerIsDown()) at(e);
  });
  panel->addChild(box);
  return box;
}

// The ticked picture lies over the empty box and is handed back through `on`; a click does not
// show or hide it directly, showValues does so from the setting.
std::shared_ptr<QBBasic> SettingsPanel::checkBox(double y, std::function<void()> toggle,
                                                 std::shared_ptr<QBSpriteBitmap>& on) {
  auto box = std::make_shared<QBBasic>();
  box->addChild(std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDCheckOff")));
  on = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap("FHDCheckOn"));
  box->addChild(on);
  box->setPosition(kControlX, y - 22);
  box->setMouseChildren(false);
  box->setButtonMode(true);
  box->addEventListener(platform::EventType::Click, [toggle](platform::Event&) { toggle(); });
  panel->addChild(box);
  return box;
}

void SettingsPanel::showValues() {
  const PlayerSettings& s = PlayerSettings::current();
  _musicText->setText("Music: " + percent(s.musicVolume));
  _effectsText->setText("Effects: " + percent(s.effectsVolume));
  for (auto& t : {_musicText, _effectsText}) t->field()->setColor(0xFFF6E4);
  // The inverse of the slider's pointer sum: 50 puts the knob half of TRACK_SPAN past TRACK_START.
  _musicKnob->setX(TRACK_START + TRACK_SPAN * s.musicVolume / 100.0);
  _effectsKnob->setX(TRACK_START + TRACK_SPAN * s.effectsVolume / 100.0);
  _fullscreenOn->setVisible(s.fullscreen);
  _fullscreenText->setText(s.fullscreen ? "the whole screen" : "in a window");
  _fullscreenText->field()->setColor(0xD8CCF0);
  _calmOn->setVisible(s.calm);
  _speedText->setText(percent(static_cast<int>(s.speedPercent)));
  _speedText->field()->setColor(0xFFF6E4);
  // An arrow with no step left is dimmed but still takes clicks; stepSpeed then finds the same
  // speed and returns.
  slowerBtn->setAlpha(s.speedPercent > platform::Stage::MIN_SPEED ? 1 : 0.4);
  fasterBtn->setAlpha(s.speedPercent < 100 ? 1 : 0.4);
}

void SettingsPanel::setMusic(int v) {
  v = std::clamp(v, 0, 100);
  PlayerSettings& s = PlayerSettings::current();
  // Dragging sends many moves that round to the same percentage; returning here spares a save and
  // a redraw for each. A key step beyond 0 or 100 ends here too.
  if (v == s.musicVolume) return;
  s.musicVolume = v;
  // The music that plays follows at once.
  platform::SoundManager::instance().setKindVolume(platform::SoundManager::Kind::Music, v / 100.0);
  keep();
  showValues();
}

void SettingsPanel::setEffects(int v) {
  v = std::clamp(v, 0, 100);
  PlayerSettings& s = PlayerSettings::current();
  if (v == s.effectsVolume) return;
  s.effectsVolume = v;
  auto& sounds = platform::SoundManager::instance();
  // The volume is set before the sample plays, so that the player hears the new level.
  sounds.setKindVolume(platform::SoundManager::Kind::Effect, v / 100.0);
  sounds.play(EFFECT_SAMPLE);
  keep();
  showValues();
}

void SettingsPanel::setFullscreen(bool on) {
  PlayerSettings& s = PlayerSettings::current();
  // The keys ask for a fixed state, Right for on and Left for off, so asking for the present one
  // must do nothing.
  if (on == s.fullscreen) return;
  s.fullscreen = on;
  platform::Host::current().setFullscreen(on);
  keep();
  showValues();
}

void SettingsPanel::setCalm(bool on) {
  PlayerSettings& s = PlayerSettings::current();
  if (on == s.calm) return;
  s.calm = on;
  keep();
  showValues();
}

// Moves `slower` places along SPEEDS, a negative number going back towards the faster end, and
// stops at either end. A speed that is not in the list is found at `count`, one past the end, so a
// single step either way lands on the last entry.
void SettingsPanel::stepSpeed(int slower) {
  PlayerSettings& s = PlayerSettings::current();
  const auto* begin = std::begin(PlayerSettings::SPEEDS);
  const int count = static_cast<int>(std::size(PlayerSettings::SPEEDS));
  int at = static_cast<int>(std::find(begin, begin + count, s.speedPercent) - begin);
  at = std::clamp(at + slower, 0, count - 1);
  if (PlayerSettings::SPEEDS[at] == s.speedPercent) return;
  s.speedPercent = PlayerSettings::SPEEDS[at];
  // The setting is stored and saved even when there is no stage to apply it to.
  if (platform::Stage* stage = platform::Stage::current()) stage->setSpeedPercent(s.speedPercent);
  keep();
  showValues();
}

// A level counts as completed when the one after it is no longer CLOSED: with levels 0 to 4 open
// and the rest closed, i = 0 to 3 count, which makes 4. The totals are read at the call, so the
// text must be made when the question is asked.
std::string SettingsPanel::lossText() {
  const GameStats& d = SharedObjectSaver::DATA;
  int completed = 0;
  for (int i = 0; i + 1 < GameStats::LEVEL_COUNT && i < 60; ++i)
    if (d.level_apples[i + 1] != GameStats::CLOSED) ++completed;
  auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return "Erase all progress?\nThis loses " + count(completed, "completed level", "completed levels") + ",\n" +
         count(GameStats::totalApples(), "apple", "apples") + " and " +
         count(GameStats::totalRabits(), "rabbit", "rabbits") + ". It cannot be undone.";
}

// The erasing action captures nothing, so it does not depend on this panel. With a saver present
// the reset goes through it; otherwise the data in memory is replaced by a fresh GameStats.
void SettingsPanel::askReset(bool byKey) {
  openOver(std::make_shared<ConfirmPanel>(lossText(), "Erase", "Keep", [] {
             if (SharedObjectSaver::REFERENCE)
               SharedObjectSaver::REFERENCE->resetProgress();
             else
               SharedObjectSaver::DATA = GameStats();
           }),
           byKey);
}
