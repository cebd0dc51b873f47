#pragma once
// The story scenes' common player: still pictures panned, zoomed, faded and shaken on one
// timeline, in scenes of 8 s joined by fades through black, each scene's window skippable by a
// tap. A story scene is a subclass that hands its scenes over as tables (Scene: pictures,
// holders and moves), which create() builds and puts on `timeline1`.
//
// Times are seconds on `timeline1` from the state's start. Scene k (from 0) owns 8k to 8k + 8:
// the cover fades out over its first 2 s and back in over its last 2 s (quadratic ease-out);
// when it is black the scene's layer is hidden (the cut, hideSprite) or, after the last scene,
// sequenceCompleted ends the state: taps off, every tween and delayed call killed, 1 s of
// black, endScene.
//
// A tap seeks the timeline to the label `sequences[currentSequene + 1]`, 0.1 s before the
// current scene's closing fade ends: tweens take their values of that time and callbacks passed
// over do not fire, so the cut follows 0.1 s later as in play.
#include "engine/QBState.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Timeline;
}
class QBBasic;
class QBSpriteBitmap;
class TextField;

class CutsceneState : public QBState {
 public:
  // Where a picture's position puts the picture.
  enum class Anchor { TopLeft, BottomLeft };

  // A picture of a named asset, at its initial placement in a layer or holder.
  struct Picture {
    const char* name;   // how moves refer to it
    const char* asset;  // the catalogue entry
    const char* in;     // "layer1", "layer2", ... or a holder's name
    double x = 0, y = 0;
    double alpha = 1;
    double scale = 1;
    double rotation = 0;
    Anchor anchor = Anchor::TopLeft;
  };
  // A plain container zoomed as a group, back to front in its layer. Once its pictures are in,
  // it is set at once to `scale` about its centre and then moved by (shiftX, shiftY).
  struct Holder {
    const char* name;
    const char* in;
    double scale = 1;
    double shiftX = 0, shiftY = 0;
  };
  // A tween on the timeline from `from` to `to` s. `aboutCentre`: scale and rotation about the
  // centre of the node's bounds, X and Y then drift that centre. `onStart` names a cue that the
  // state runs (cue()) when the tween starts in play, never when a skip passes over it.
  struct Move {
    const char* who;  // a picture, a holder or a layer
    double from, to;
    std::vector<platform::PropValue> props;
    platform::Ease ease = platform::Ease::Linear;
    bool aboutCentre = false;
    const char* onStart = nullptr;
  };
  // One scene: its layer's placement and its tables.
  struct Scene {
    double layerScale = 1;
    double layerX = 0, layerY = 0;
    std::vector<Holder> holders{};
    std::vector<Picture> pictures{};
    std::vector<Move> moves{};
  };

  // All of the game's story scenes are scenes of this length.
  static constexpr double SCENE_TIME = 8;
  // How far before the end of a scene's closing fade a skip lands.
  static constexpr double SKIP_LEAD = 0.1;
  // On a desktop "tap to skip" shows quietly in the bottom right corner for the first seconds,
  // then fades.
  static constexpr double SKIP_HINT_SECONDS = 4;
  static constexpr double SKIP_HINT_FADE = 1;
  static constexpr double SKIP_HINT_ALPHA = 0.6;
  static constexpr int SKIP_HINT_SIZE = 18;
  // The black that follows the last fade before endScene.
  static constexpr double END_BLACK = 1;

  std::shared_ptr<platform::Timeline> timeline1;
  // One container per scene, layers[0] being `layer1`.
  std::vector<std::shared_ptr<QBBasic>> layers;
  std::shared_ptr<QBSpriteBitmap> blackSquare;
  // The "tap to skip" hint (desktop), above the cover; null on a touch build.
  std::shared_ptr<TextField> skipHint;
  double sceneTime = SCENE_TIME;
  // The scene on screen, from 0; raised at each cut.
  int currentSequene = 0;
  // The skip targets: ("start", 0), ("scene2", 7.9), ..., ("end", n × 8 − 0.1).
  std::vector<std::pair<std::string, double>> sequences;

  ~CutsceneState() override;

  void create() override;
  // Every scene's pictures and the cover, rasterized off the frame thread: the first scene's
  // first.
  void prepare() override;
  void update() override;
  void destroy() override;

  // The tap: skip to the end of the scene on screen.
  void click();
  // The cut: the scene's pictures and textures go, and the next scene shows under the black
  // cover with its textures made.
  void hideSprite(const std::shared_ptr<QBBasic>& layer);
  // Shakes a picture's inner image (its own tweens undisturbed): 5 units left over 0.05 s and
  // back, 1 + `repeats` swings.
  void temblarClip(const std::shared_ptr<QBSpriteBitmap>& picture, int repeats = 200);
  void sequenceCompleted();
  // What follows the last black: the next screen.
  virtual void endScene() = 0;

  // A built node by the name the tables give it (a picture, a holder, "layer1" ...); null
  // when there is none.
  std::shared_ptr<platform::DisplayObject> node(const std::string& name) const;
  std::shared_ptr<QBSpriteBitmap> picture(const std::string& name) const;
  // Whether the tap listener is on.
  bool listening() const { return _tapListener != 0; }

 protected:
  void showSkipHint();
  // `music` plays once at `volume` when the scene starts.
  CutsceneState(std::vector<Scene> scenes, std::string music, double volume);

  // Runs the cue a move names when it starts; the base knows none.
  virtual void cue(const std::string& name);
  // The cover's fades of scene k, its cut and (after the last one) the end; a state that
  // closes a scene otherwise overrides this.
  virtual void addCoverFades(int scene);
  // After every scene is built and before the labels are added: the state's own extras.
  virtual void buildExtras() {}
  // Puts a tween of `node` on the timeline at `at`.
  void place(std::shared_ptr<platform::Tween> tween, double at);
  void stopTaps();
  // endScene of the intros before a chapter: the game music and the chosen level.
  void playChosenLevel();
  // At the last black, a second before endScene: readies the music that the next screen
  // starts (the chosen level's), so that it starts on time.
  virtual void prepareNextMusic();

  std::vector<Scene> _scenes;

 private:
  void buildScene(int index);
  std::string _music;
  double _volume;
  std::map<std::string, std::shared_ptr<platform::DisplayObject>> _nodes;
  uint64_t _tapListener = 0;
  uint64_t _keyListener = 0;
  std::weak_ptr<platform::DisplayObject> _tapStage;
};
