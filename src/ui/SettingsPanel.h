#pragma once
// The settings screen, over the menu or a paused level: music and effects volumes (0 to 100 %,
// heard as they change: music follows at once, an effect plays at its new volume), window or
// fullscreen, softened flashes and shakes, the game speed (100, 90, 80, 70 %: the whole game,
// steps and tweens, runs slower; the sound keeps its pitch), and a reset of the progress behind
// a confirmation that says what is lost. Every change is put into effect and kept at once
// (PlayerSettings).
#include "ui/OverlayPanel.h"

class ConfirmPanel;
class QBSpriteBitmap;

class SettingsPanel : public OverlayPanel {
 public:
  // A volume changes by this much a key press, percent.
  static constexpr int VOLUME_STEP = 10;
  // The sound played at the effects' new volume.
  static constexpr const char* EFFECT_SAMPLE = "apple";
  // The track's inner span in its picture (0 % to 100 %), picture units.
  static constexpr double TRACK_START = 15;
  static constexpr double TRACK_SPAN = 270;

  SettingsPanel();

  // The controls, for keys, tests and the screen's layout.
  std::shared_ptr<QBBasic> musicSlider;
  std::shared_ptr<QBBasic> effectsSlider;
  std::shared_ptr<QBBasic> fullscreenBox;
  std::shared_ptr<QBBasic> calmBox;
  std::shared_ptr<HoverButton> slowerBtn;
  std::shared_ptr<HoverButton> fasterBtn;
  std::shared_ptr<HoverButton> resetBtn;
  std::shared_ptr<HoverButton> backBtn;

  void setMusic(int percent);
  void setEffects(int percent);
  void setFullscreen(bool on);
  void setCalm(bool on);
  // To the next speed of PlayerSettings::SPEEDS: +1 slower, -1 faster (no wrap).
  void stepSpeed(int slower);
  // Opens the confirmation over the settings.
  void askReset(bool byKey = false);

  // What a reset would lose, as the confirmation says it.
  static std::string lossText();

 private:
  std::shared_ptr<QBBasic> slider(double y, void (SettingsPanel::*set)(int), std::shared_ptr<QBSpriteBitmap>& knob);
  std::shared_ptr<QBBasic> checkBox(double y, std::function<void()> toggle, std::shared_ptr<QBSpriteBitmap>& on);
  void showValues();

  std::shared_ptr<TextField> _musicText, _effectsText, _fullscreenText, _speedText;
  std::shared_ptr<QBSpriteBitmap> _musicKnob, _effectsKnob, _fullscreenOn, _calmOn;
};
