#pragma once
// The one on-screen notice that progress cannot be saved: a dark strip along the bottom of
// the stage with the store's message, shown for a few seconds whenever the store has
// something new to tell (platform::Store::takeNotice), above whichever screen is showing.
// Main puts it on the stage; it never takes a pointer event.
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

class TextField;
namespace platform {
class Shape;
}

class SaveNotice : public platform::DisplayObject {
 public:
  static constexpr double SHOW_SECONDS = 6;

  SaveNotice();

  // Takes the store's notice, if any, and shows it; hides an old one once its time is up.
  // Called every frame; `nowMs` is the stage's frame time.
  void poll(uint64_t nowMs);

  // The text shown, empty while hidden.
  std::string shown() const;

 private:
  std::shared_ptr<platform::Shape> _strip;
  std::shared_ptr<TextField> _text;
  uint64_t _hideAtMs = 0;
};
