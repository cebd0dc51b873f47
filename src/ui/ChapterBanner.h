#pragma once
// The world selection's news that a chapter has opened: a plaque reading "A new chapter is
// open!" over the chapter's title, which takes the player there when pressed. Local origin:
// the centre of the plaque.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ButtonFeel.h"
#include "platform/display/DisplayObject.h"

class TextField;

class ChapterBanner : public platform::DisplayObject {
 public:
  static constexpr double WIDTH = 400;
  static constexpr double HEIGHT = 52;
  static constexpr const char* HEADLINE = "A new chapter is open!";

  // `world`: the chapter's index; `onPress` runs on a click.
  ChapterBanner(int world, std::function<void()> onPress);
  ~ChapterBanner() override;

  int world() const { return _world; }
  // The chapter's title on one line ("Chapter II "The dangerous hills"").
  const std::string& title() const;

 private:
  int _world;
  std::shared_ptr<TextField> _headline;
  std::shared_ptr<TextField> _title;
  std::unique_ptr<ButtonFeel> _feel;
};
