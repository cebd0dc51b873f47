#pragma once
// A HoverButton of two catalogue pictures: the first serves as the normal and the pressed
// picture, the second as the hover picture.
#include <memory>

class HoverButton;

std::shared_ptr<HoverButton> pictureButton(const char* up, const char* over);
