#pragma once
// Events of the display tree. Pointer events bubble from the node under the pointer up to
// the stage; frame events reach every listener, attached or not.
#include <cstdint>

namespace platform {

class DisplayObject;

enum class EventType {
  EnterFrame,        // once per display frame, to every listener anywhere
  AddedToStage,      // the node (or an ancestor) became part of the stage's tree
  RemovedFromStage,  // the node (or an ancestor) left the stage's tree
  MouseDown,
  MouseUp,
  Click,      // down and up on the same node
  MouseOver,  // the pointer entered the node (or a descendant)
  MouseOut,   // the pointer left the node and its descendants
  MouseMove,
  KeyDown,     // on the stage only
  Activate,    // on the stage only: the application got focus
  Deactivate,  // on the stage only: the application lost focus
  Resize,      // on the stage only: the window changed size
};

// Key codes of KeyDown. Letters and digits use their upper-case ASCII codes.
namespace Key {
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Back = 16777238;  // the device's back key
constexpr int Menu = 16777234;
// Not keys, delivered as keys so that screens and session logs treat them alike: the mouse
// wheel turned away from the player (up) and towards (down), and a game controller's Start.
constexpr int WheelUp = 16777400;
constexpr int WheelDown = 16777401;
constexpr int Start = 16777402;
}  // namespace Key

struct Event {
  EventType type;
  DisplayObject* target = nullptr;         // where the event started
  DisplayObject* currentTarget = nullptr;  // whose listener runs now
  double stageX = 0, stageY = 0;           // pointer position in stage units
  double localX = 0, localY = 0;           // pointer position in currentTarget's space
  int keyCode = 0;
  bool bubbles = false;

  void stopPropagation() { propagationStopped = true; }
  void preventDefault() { defaultPrevented = true; }
  bool propagationStopped = false;
  bool defaultPrevented = false;
};

}  // namespace platform
