/*
 * Shows one of three pictures by switching their visibility. The constructor leaves the normal one
 * showing, and from then on the pointer handlers swap between hover and pressed. Neither handler
 * shows the normal picture again, so it is gone after the first pointer event.
 */
#include "engine/ui/HoverButton.h"

#include "platform/display/Bitmap.h"

#include <stdexcept>

HoverButton::HoverButton(std::shared_ptr<platform::Bitmap> upState, const std::string&,
                         std::shared_ptr<platform::Bitmap> downState,
                         std::shared_ptr<platform::Bitmap> overState)
    : mUpState(std::move(upState)), mOverState(std::move(overState)), mDownState(std::move(downState)) {
  // Checked before the loop below dereferences each picture.
  if (!mUpState || !mOverState || !mDownState)
    throw std::invalid_argument("HoverButton needs a normal, a pressed and a hover picture");
  for (const auto& p : {mDownState, mOverState, mUpState}) {
    p->setSmoothing(true);
    addChild(p);
  }
  mDownState->setVisible(false);
  mOverState->setVisible(false);
  setMouseChildren(false);
  setButtonMode(true);
  // The listeners live on this node and so never outlive it.
  addEventListener(platform::EventType::MouseOver, [this](platform::Event& e) { onOver(e); });
  addEventListener(platform::EventType::MouseOut, [this](platform::Event& e) { onOut(e); });
  // Its hover picture is its hover; the feel adds the press.
  _feel = std::make_unique<ButtonFeel>(*this, *this, nullptr);
}

void HoverButton::onOver(platform::Event&) {
  mUpState->setVisible(false);
  mDownState->setVisible(false);
  mOverState->setVisible(true);
}

void HoverButton::onOut(platform::Event&) {
  // Hidden here too, so that an out event with no over event before it still leaves a single
  // picture showing.
  mUpState->setVisible(false);
  mOverState->setVisible(false);
  mDownState->setVisible(true);
}
