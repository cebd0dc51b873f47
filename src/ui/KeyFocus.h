#pragma once
// The keyboard and controller focus of a screen: an ordered list of things to choose, one of
// them focused and outlined by a ring, moved with the arrow keys and chosen with Enter or
// Space. Items that are hidden (or gone) are skipped. The ring is drawn in a layer the screen
// gives (above what it outlines), in that layer's space, and follows its item when refresh()
// runs (each step of the screen).
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class DisplayObject;
class Shape;
struct Rect;
}  // namespace platform

class KeyFocus {
 public:
  struct Item {
    std::weak_ptr<platform::DisplayObject> node;
    std::function<void()> choose;
  };

  // The ring's colour and line width (stage units).
  static constexpr unsigned RING_COLOR = 0xFFE27A;
  static constexpr double RING_WIDTH = 4;
  static constexpr double RING_MARGIN = 6;

  explicit KeyFocus(const std::shared_ptr<platform::DisplayObject>& ringLayer);
  ~KeyFocus();
  KeyFocus(const KeyFocus&) = delete;
  KeyFocus& operator=(const KeyFocus&) = delete;

  // Replaces the items; focus on `focused` (or the nearest choosable one after it).
  void setItems(std::vector<Item> items, int focused = 0);
  // Moves the focus by `delta` items (wrapping), skipping those that cannot be chosen.
  void move(int delta);
  // Focuses item `index` if it can be chosen.
  void focus(int index);
  // Runs the focused item's action; false when there is none.
  bool choose();
  int focused() const { return _focused; }
  size_t size() const { return _items.size(); }
  // Whether the ring is shown (it shows once a key moves or chooses, hides with hide()).
  bool shown() const;
  void show();
  void hide();
  // Redraws the ring around the focused item as it is now.
  void refresh();
  // The ring around `node` in `layer`'s space: around the picture the player sees (an
  // armature button's figure, not its larger click area), kept on the stage.
  static platform::Rect ringRect(const platform::DisplayObject& node, const platform::DisplayObject& layer);
  // The ring, for tests and for layouts that must keep it on top.
  const std::shared_ptr<platform::Shape>& ring() const { return _ring; }

 private:
  bool choosable(int index) const;

  std::vector<Item> _items;
  int _focused = -1;
  std::shared_ptr<platform::Shape> _ring;
  std::weak_ptr<platform::DisplayObject> _layer;
};
