/*
 * Gives overlay screens their shared frame and key handling. A derived panel calls build for the
 * picture and title, adds labels and buttons, registers its controls with addFocus and ends with
 * finishFocus, which hands them to KeyFocus. From then on onKey turns keys into focus moves, value
 * changes or actions, or passes them to a panel opened on top. close() only marks and detaches a
 * panel; the one below drops its reference in refresh().
 */
#include "ui/OverlayPanel.h"

#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBSpriteBitmap.h"
#include "engine/ui/HoverButton.h"
#include "engine/ui/TextField.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"
#include "ui/KeyFocus.h"

#include <algorithm>

OverlayPanel::OverlayPanel()
    : backdrop(std::make_shared<platform::Shape>()), panel(std::make_shared<QBBasic>()) {
  const double m = BACKDROP_MARGIN;
  backdrop->beginFill(0x000000, BACKDROP_ALPHA);
  backdrop->drawRect(-m, -m, Defines::DEFAULT_GAME_RESOLUTION_X + 2 * m, Defines::DEFAULT_GAME_RESOLUTION_Y + 2 * m);
  backdrop->endFill();
  // Presses on the backdrop stop there: nothing behind the panel answers while it is open.
  auto swallow = [](platform::Event& e) { e.stopPropagation(); };
  backdrop->addEventListener(platform::EventType::MouseDown, swallow);
  backdrop->addEventListener(platform::EventType::Click, swallow);
  addChild(backdrop);
  addChild(panel);
  panel->addEventListener(platform::EventType::MouseDown, swallow);
  // The ring lives in the panel's own space, so it moves with the panel when build centres it.
  _focus = std::make_unique<KeyFocus>(panel);
}

// Defined here because KeyFocus is only declared in the header, and unique_ptr needs the complete
// type to delete it.
OverlayPanel::~OverlayPanel() = default;

// Call it before adding controls: the picture must lie beneath them. A picture 600 wide gives a
// title box 400 wide, centred at 300.
void OverlayPanel::build(const char* picture, const std::string& title, double titleY) {
  auto bg = ResourceData::getBitmap(picture);
  bg->setSmoothing(true);
  panel->addChild(bg);
  panel->setPosition((Defines::DEFAULT_GAME_RESOLUTION_X - bg->width()) / 2,
                     (Defines::DEFAULT_GAME_RESOLUTION_Y - bg->height()) / 2);
  if (!title.empty()) titleText = label(title, bg->width() / 2, titleY, bg->width() - 200, TITLE_SIZE);
}

std::shared_ptr<TextField> OverlayPanel::label(const std::string& text, double x, double y, double w, int size,
                                               bool left, uint32_t color) {
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // The height follows the line count: size 22 with one line break gives 22 * 1.5 * 2 = 66.
  auto t = std::make_shared<TextField>(w, size * 1.5 * lines, "", "", size);
  if (lines > 1) t->setMultiline(true);
  if (left) t->setHAlign("left");
  t->setText(text);
  t->field()->setColor(color);
  // The field is placed by its centre, so a left-aligned box from x 40, 200 wide, goes to 140.
  t->setPosition(left ? x + w / 2 : x, y);
  t->setMouseEnabled(false);
  t->setMouseChildren(false);
  panel->addChild(t);
  _labels.push_back(t);
  return t;
}

std::shared_ptr<HoverButton> OverlayPanel::pictureButton(const char* up, const char* over, double x, double y,
                                                         double scale, std::function<void()> action) {
  auto b = std::make_shared<HoverButton>(ResourceData::getBitmap(up), "", ResourceData::getBitmap(up),
                                         ResourceData::getBitmap(over));
  b->setPosition(x, y);
  b->setScale(scale);
  b->addEventListener(platform::EventType::Click, [action](platform::Event&) { action(); });
  panel->addChild(b);
  return b;
}

std::shared_ptr<HoverButton> OverlayPanel::plaque(const std::string& text, double x, double y, double scale,
                                                  std::function<void()> action) {
  auto b = pictureButton("FHDPlaque1", "FHDPlaque2", x, y, scale, std::move(action));
  auto t = std::make_shared<TextField>(200, 40, "", "", 23);
  t->setText(text);
  t->field()->setColor(0xFFF6E4);
  t->setPosition(110, 29);
  // As a child of the button, the caption is placed in unscaled units and scales with it.
  b->addChild(t);
  return b;
}

// The three lists share one index, so each call adds to all of them, even an empty adjust. A
// missing choose becomes an action that does nothing, because KeyFocus skips items without one and
// a control with only a value could not be focused.
void OverlayPanel::addFocus(const std::shared_ptr<platform::DisplayObject>& node, std::function<void()> choose,
                            std::function<void(int)> adjust) {
  _nodes.push_back(node);
  _choose.push_back(choose ? std::move(choose) : [] {});
  _adjust.push_back(std::move(adjust));
}

void OverlayPanel::finishFocus(int index) {
  std::vector<KeyFocus::Item> items;
  for (size_t i = 0; i < _nodes.size(); ++i) items.push_back({_nodes[i], _choose[i]});
  _focus->setItems(std::move(items), index);
}

void OverlayPanel::showFocus() {
  _focus->show();
  _focus->refresh();
}

bool OverlayPanel::onKey(int keyCode) {
  // A closed panel stays in _over until the next refresh(), so its state is checked too; otherwise
  // it would still take the keys.
  if (_over && !_over->closed()) return _over->onKey(keyCode);
  using namespace platform;
  const int at = _focus->focused();
  auto adjust = [&](int delta) {
    _focus->show();
    // The focus is -1 when nothing can be chosen, hence the range check before the lookup.
    if (at >= 0 && at < static_cast<int>(_adjust.size()) && _adjust[at])
      _adjust[at](delta);
    else
      _focus->move(delta);
  };
  switch (keyCode) {
    case Key::Up:
    case Key::WheelUp:
      _focus->move(-1);
      break;
    case Key::Down:
    case Key::WheelDown:
      _focus->move(1);
      break;
    case Key::Left:
      adjust(-1);
      break;
    case Key::Right:
      adjust(1);
      break;
    case Key::Enter:
    case Key::Space:
      _focus->show();
      _focus->choose();
      break;
    case Key::Escape:
    case Key::Back:
      close();
      break;
    default:
      break;
  }
  return true;
}

void OverlayPanel::openOver(std::shared_ptr<OverlayPanel> over, bool byKey) {
  _over = std::move(over);
  addChild(_over);
  if (byKey) _over->showFocus();
}

void OverlayPanel::refresh() {
  // A panel may close from inside its own handler, so its reference is dropped here, not at the
  // moment it closes.
  if (_over && _over->closed()) _over.reset();
  if (_over) _over->refresh();
  _focus->refresh();
}

void OverlayPanel::close() {
  if (_closed) return;
  // Set before anything else, so a second close() from the steps below, onClose included, returns
  // at once.
  _closed = true;
  if (_over) _over->close();
  removeFromParent();
  if (onClose) onClose();
}

std::vector<std::string> OverlayPanel::texts() const {
  std::vector<std::string> out;
  for (const auto& l : _labels)
    if (auto t = l.lock()) out.push_back(t->text());
  if (_over)
    for (auto& t : _over->texts()) out.push_back(t);
  return out;
}
