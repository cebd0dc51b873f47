/*
 * Lays out one page of the catalogue's figures and pictures and steps the figures through their
 * animations. create() takes the full list from items(), picks the entries of its page and hands
 * them to buildCell(), which turns a load failure into a text cell so that one bad entry does not
 * stop the page. update() then moves the figures on through playNext(). Turning the page builds a
 * whole new state, so destroy() has to take this one's key listener off the stage.
 */
#include "states/GalleryState.h"

#include "app/ResourceData.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/armature/QBArmature.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
#include <exception>

namespace {

// Stage units.
constexpr double kHeader = 30;
// With 4 columns and 3 rows a cell is 200 by 150 units and its picture box 190 by 112; the
// remaining height holds the label and the gaps.
constexpr double kCellW = 800.0 / GalleryState::COLUMNS;
constexpr double kCellH = (480.0 - kHeader) / GalleryState::ROWS;
constexpr double kBoxW = kCellW - 10;
constexpr double kBoxH = kCellH - 38;
constexpr double kLabelH = 30;
// A completed animation holds its last pose this long before the next one starts, seconds.
constexpr double kHoldSeconds = 0.6;

// Breaks `text` into lines of at most `width` characters, after spaces and slashes where it
// can, so a long message or path stays inside its cell.
std::string wrap(const std::string& text, size_t width) {
  // Words keep their trailing space or slash, and it counts towards the width: at width 8,
  // "missing file" becomes "missing " and "file".
  std::string out, line;
  auto flush = [&] {
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" /\n", start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string word = text.substr(start, end - start);
    start = end;
    const bool breakAfter = !word.empty() && word.back() == '\n';
    if (breakAfter) word.pop_back();
    // A word longer than a line is cut hard: 80 characters at width 34 give 34, 34 and 12. `width`
    // must be at least 1, or erase() would remove nothing and the loop would not end.
    while (word.size() > width) {
      if (!line.empty()) flush();
      line = word.substr(0, width);
      word.erase(0, width);
      flush();
    }
    if (line.size() + word.size() > width) flush();
    line += word;
    if (breakAfter) flush();
  }
  if (!line.empty()) flush();
  return out;
}

struct CellBox {
  double x, y;  // top-left corner of the picture box
};

// Slots run left to right, then down: slot 6 is column 2, row 1, so its box starts at (405, 184).
CellBox boxOf(int slot) {
  const int col = slot % GalleryState::COLUMNS, row = slot / GalleryState::COLUMNS;
  return {col * kCellW + 5, kHeader + row * kCellH + 4};
}

std::shared_ptr<TextField> makeLabel(const std::string& text, double cx, double cy, int size,
                                     bool multiline) {
  auto label = std::make_shared<TextField>(kCellW - 4, kLabelH, "", "", size);
  label->setMultiline(multiline);
  label->setText(text);
  label->setPosition(cx, cy);
  return label;
}

// Scales and places `node` so that its bounds fit the box, centred, enlarged at most `maxScale`.
void fitInto(platform::DisplayObject& node, const CellBox& box, double maxScale) {
  // The bounds are in the node's own coordinates, whose origin may lie anywhere in the picture.
  // Bounds of 380 by 100 with a limit of 2.5 give min(0.45, 1.008, 2.5) = 0.45.
  platform::Rect b = node.getBounds(&node);
  // Empty bounds would mean dividing by zero; such a node keeps its scale and position.
  if (b.width <= 0 || b.height <= 0) return;
  const double s = std::min({kBoxW * 0.9 / b.width, kBoxH * 0.9 / b.height, maxScale});
  node.setScaleX(node.scaleX() * s);
  node.setScaleY(node.scaleY() * s);
  // The offset uses s alone, so a node has to arrive at scale 1 to end up centred.
  node.setPosition(box.x + kBoxW / 2 - (b.x + b.width / 2) * s, box.y + kBoxH / 2 - (b.y + b.height / 2) * s);
}

}  // namespace

std::vector<GalleryState::Item> GalleryState::items() {
  std::vector<Item> all;
  for (const ResourceData::Triple& t : ResourceData::triples()) {
    std::string missing;
    for (const char* e : {t.atlas, t.textureData, t.skeletonData})
      if (missing.empty() && !ResourceData::hasEntry(e)) missing = e;
    if (!missing.empty()) {
      all.push_back({Item::Kind::Problem, t.accessor, "",
                     "missing " + missing + ": " + ResourceData::entryFile(missing)});
      continue;
    }
    try {
      auto skeleton = platform::SkeletonData::load(ResourceData::entryFile(t.skeletonData));
      for (const auto& a : skeleton->armatures()) all.push_back({Item::Kind::Figure, t.accessor, a.name, ""});
    } catch (const std::exception& e) {
      all.push_back({Item::Kind::Problem, t.accessor, "", e.what()});
    }
  }
  // A picture without data is left out silently, while a figure set with a missing part gets a
  // Problem item.
  for (ResourceData::Kind k : {ResourceData::Kind::Background, ResourceData::Kind::Picture})
    for (const std::string& name : ResourceData::entryNames(k))
      if (ResourceData::hasEntry(name)) all.push_back({Item::Kind::Picture, "", name, ""});
  return all;
}

// Reads the skeleton files again on each call, which is why create() does the same sum on the list
// it already has. The division rounds up: 25 entries give 3 pages, and an empty list still gives
// 1.
int GalleryState::pageCount() {
  const int n = static_cast<int>(items().size());
  return std::max(1, (n + PER_PAGE - 1) / PER_PAGE);
}

GalleryState::GalleryState(int page) : _page(page) {}

void GalleryState::create() {
  const std::vector<Item> all = items();
  _pages = std::max(1, (static_cast<int>(all.size()) + PER_PAGE - 1) / PER_PAGE);
  // % keeps the sign in C++, hence the second step: with 5 pages, -1 stays -1 and then becomes 4,
  // while 5 becomes 0.
  _page = ((_page % _pages) + _pages) % _pages;

  auto backdrop = std::make_shared<platform::Shape>();
  backdrop->beginFill(0x1E1E26);
  backdrop->drawRect(0, 0, 800, 480);
  backdrop->endFill();
  addChild(backdrop);
  // All the boxes are drawn, even when the last page has fewer entries.
  for (int slot = 0; slot < PER_PAGE; ++slot) {
    CellBox box = boxOf(slot);
    auto cell = std::make_shared<platform::Shape>();
    cell->beginFill(0x34344A);
    cell->drawRect(box.x, box.y, kBoxW, kBoxH);
    cell->endFill();
    addChild(cell);
  }
  addChild(makeLabel("Gallery  " + std::to_string(_page + 1) + " / " + std::to_string(_pages) +
                         "   (click right or left, or the arrow keys)",
                     400, kHeader / 2, 16, false));

  const size_t first = static_cast<size_t>(_page) * PER_PAGE;
  for (size_t i = first; i < all.size() && i < first + PER_PAGE; ++i)
    buildCell(all[i], static_cast<int>(i - first));

  // Any click on the screen turns the page; nothing here needs to stop it.
  addEventListener(platform::EventType::Click,
                   [this](platform::Event& e) { showPage(e.stageX >= 400 ? _page + 1 : _page - 1); });
  // Without a stage the arrow keys do nothing. The handler holds a bare `this`, so it must not
  // outlive the state; the weak pointer lets destroy() reach the stage without keeping it alive.
  if (platform::Stage* stage = QBGlobals::stage()) {
    _keyListener = stage->addEventListener(platform::EventType::KeyDown, [this](platform::Event& e) {
      if (e.keyCode == platform::Key::Right) showPage(_page + 1);
      if (e.keyCode == platform::Key::Left) showPage(_page - 1);
    });
    _keyStage = stage->weak_from_this();
  }
}

void GalleryState::buildCell(const Item& item, int slot) {
  const CellBox box = boxOf(slot);
  const double labelY = box.y + kBoxH + kLabelH / 2 + 2;
  // Each cell shows only what lies in its box.
  auto clip = std::make_shared<platform::Shape>();
  clip->beginFill(0);
  clip->drawRect(box.x, box.y, kBoxW, kBoxH);
  clip->endFill();
  auto holder = std::make_shared<platform::DisplayObject>();
  holder->addChild(clip);
  holder->setMask(clip);
  addChild(holder);

  // A Problem item skips both branches and shows this text; a figure or picture that throws
  // replaces it and falls through to the same text cell.
  std::string problem = item.message;
  if (item.kind == Item::Kind::Figure) {
    try {
      auto factory = ResourceData::figureFactory(item.accessor);
      auto armature = factory ? factory->buildArmature(item.name) : nullptr;
      if (!armature) throw std::runtime_error("no armature " + item.name);
      FigureCell cell;
      cell.armature = item.name;
      cell.animations = armature->animation().animationNames();
      // Filled in the same order as `animations`, so one index fits both lists.
      for (const std::string& a : cell.animations)
        cell.loops.push_back(armature->data().animation(a)->playTimes == 0);
      cell.figure = std::make_shared<QBArmature>(armature);
      fitInto(*cell.figure, box, 2.5);
      add(cell.figure);
      holder->addChild(cell.figure);
      cell.label = makeLabel("", box.x + kBoxW / 2, labelY, 12, true);
      addChild(cell.label);
      _labels.push_back(cell.label);
      // playNext() has to change the stored cell, so the move comes first; the local `cell` must
      // not be used after it.
      _figures.push_back(std::move(cell));
      playNext(_figures.back());
      return;
    } catch (const std::exception& e) {
      problem = e.what();
    }
  } else if (item.kind == Item::Kind::Picture) {
    try {
      auto sprite = std::make_shared<QBSpriteBitmap>(ResourceData::getBitmap(item.name), true);
      fitInto(*sprite, box, 2);
      add(sprite);
      holder->addChild(sprite);
      auto label = makeLabel(item.name, box.x + kBoxW / 2, labelY, 13, false);
      addChild(label);
      _labels.push_back(label);
      return;
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }
  // Pictures have no accessor, so their entry name heads the text instead.
  const std::string subject = item.accessor.empty() ? item.name : item.accessor;
  auto label = makeLabel(subject + "\n" + wrap(problem, 34), box.x + kBoxW / 2, box.y + 20, 10, true);
  addChild(label);
  _labels.push_back(label);
}

// Starts the animation at `index`, then moves `index` on, so between calls it points past the one
// on screen. With 3 animations the fourth call wraps to the first.
void GalleryState::playNext(FigureCell& cell) {
  cell.time = 0;
  cell.held = 0;
  const std::string head = cell.armature + "\n";
  if (cell.animations.empty()) {
    cell.label->setText(head + "(pose)");
    return;
  }
  const std::string& anim = cell.animations[cell.index % cell.animations.size()];
  ++cell.index;
  cell.figure->playAnimation(anim);
  cell.label->setText(head + anim);
}

void GalleryState::update() {
  QBState::update();
  for (FigureCell& cell : _figures) {
    if (cell.animations.empty() || !cell.figure->armature) continue;
    cell.time += QBGlobals::elapsed;
    // Steps back to the animation now playing: with 3 animations, index 1 gives (1 + 2) % 3 = 0.
    const bool loops = cell.loops[(cell.index + cell.animations.size() - 1) % cell.animations.size()];
    // A completed animation waits out the hold, about 36 steps at 1/60 s, and a lone one is then
    // replayed. A looping one is changed by time instead, and a lone loop is left running rather
    // than restarted.
    if (cell.figure->animationCompleted()) {
      cell.held += QBGlobals::elapsed;
      if (cell.held >= kHoldSeconds) playNext(cell);
    } else if (loops && cell.time >= LOOP_SECONDS && cell.animations.size() > 1) {
      playNext(cell);
    }
  }
}

// `page` may be -1 or one past the end; create() of the new state wraps it.
void GalleryState::showPage(int page) { QBGlobals::switchState(std::make_shared<GalleryState>(page)); }

std::vector<std::string> GalleryState::labels() const {
  std::vector<std::string> out;
  for (const auto& l : _labels) out.push_back(l->text());
  return out;
}

// The listeners go first, so no handler can run on a half-cleared state. If the stage is already
// gone, lock() gives null and there is nothing to remove.
void GalleryState::destroy() {
  if (auto stage = _keyStage.lock()) stage->removeEventListener(_keyListener);
  _keyStage.reset();
  removeEventListeners(platform::EventType::Click);
  _figures.clear();
  _labels.clear();
  QBState::destroy();
}

std::shared_ptr<QBState> makeGalleryState(int page) { return std::make_shared<GalleryState>(page); }

std::shared_ptr<QBGame> makeGalleryGame(int page) {
  ResourceData::registerFonts();
  return std::make_shared<QBGame>(
      800, 480, [page] { return makeGalleryState(page); }, 60, 60, &ResourceData::releaseUnusedPictures);
}
