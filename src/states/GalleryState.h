#pragma once
// The gallery: every figure of the catalogue playing each of its animations in turn, then
// every picture of the catalogue present in the data, twelve to a page, each labelled with
// its entry name. A click on the right half of the screen (or the right arrow key) shows the
// next page, on the left half (or the left arrow key) the previous one; pages wrap around.
// A figure set that is missing or cannot be read gets a cell saying why instead.
//
// Run it with `wickfen --gallery [--gallery-page N]`; headless with --screenshot it writes a
// picture of page N (from 1) after the frames run.
#include <memory>
#include <string>
#include <vector>

#include "engine/QBState.h"

class QBArmature;
class QBGame;
class TextField;

class GalleryState : public QBState {
 public:
  static constexpr int COLUMNS = 4;
  static constexpr int ROWS = 3;
  static constexpr int PER_PAGE = COLUMNS * ROWS;
  // Seconds a looping animation plays before the next one starts.
  static constexpr double LOOP_SECONDS = 2.5;

  struct Item {
    enum class Kind { Figure, Picture, Problem };
    Kind kind;
    std::string accessor;  // Figure, Problem: the factory accessor
    std::string name;      // Figure: the armature; Picture: the entry
    std::string message;   // Problem: what is wrong
  };
  // Everything the gallery shows, in page order (figures by factory, then pictures). Reads
  // the figures' skeleton data but needs no renderer.
  static std::vector<Item> items();
  static int pageCount();

  // `page` counts from 0 and wraps around the page count.
  explicit GalleryState(int page = 0);

  void create() override;
  void update() override;
  void destroy() override;

  int page() const { return _page; }
  // The label of every cell of the page, in cell order.
  std::vector<std::string> labels() const;

 private:
  struct FigureCell {
    std::shared_ptr<QBArmature> figure;
    std::shared_ptr<TextField> label;
    std::string armature;
    std::vector<std::string> animations;
    std::vector<bool> loops;  // per animation: plays for ever
    size_t index = 0;         // of the animation to play next
    double time = 0;          // seconds the current animation has played
    double held = 0;          // seconds it has held its last pose since completing
  };
  void buildCell(const Item& item, int slot);
  void playNext(FigureCell& cell);
  void showPage(int page);

  int _page;
  int _pages = 1;
  std::vector<FigureCell> _figures;
  std::vector<std::shared_ptr<TextField>> _labels;
  std::weak_ptr<platform::DisplayObject> _keyStage;
  ListenerId _keyListener = 0;
};

// The gallery's first state at `page` (from 0).
std::shared_ptr<QBState> makeGalleryState(int page = 0);
// A game root (800 x 480, 60 steps and frames per second) whose first state is the gallery at
// `page`: add it to the backend's stage. Registers the catalogue's fonts first.
std::shared_ptr<QBGame> makeGalleryGame(int page = 0);
