#pragma once
// A picture button that only changes pictures: the normal one at start, the hover one while
// the pointer is over it, the pressed one after the pointer has left. Screens listen for
// clicks or presses on it themselves. It takes pointer input as a whole (its pictures never
// are event targets) and shows the hand cursor.
#include <memory>
#include <string>

#include "engine/ui/ButtonFeel.h"

#include "platform/display/DisplayObject.h"

namespace platform {
class Bitmap;
}

class HoverButton : public platform::DisplayObject {
 public:
  std::shared_ptr<platform::Bitmap> mUpState;
  std::shared_ptr<platform::Bitmap> mOverState;
  std::shared_ptr<platform::Bitmap> mDownState;

  // All three pictures are needed (std::invalid_argument otherwise). Callers pass two
  // instances of the same image as the normal and the pressed picture, so the button looks as
  // before once the pointer has left. The label is not shown.
  HoverButton(std::shared_ptr<platform::Bitmap> upState, const std::string& label,
              std::shared_ptr<platform::Bitmap> downState, std::shared_ptr<platform::Bitmap> overState);

  // Only the hover picture shows.
  void onOver(platform::Event& e);
  // Only the pressed picture shows.
  void onOut(platform::Event& e);

  // Darkens while held (beside the pictures, which show the hover).
  const ButtonFeel& feel() const { return *_feel; }

 private:
  std::unique_ptr<ButtonFeel> _feel;
};
