/*
 * Looks both pictures up by name in ResourceData, asking for `up` twice, and builds a new button
 * per call.
 */
#include "ui/PictureButton.h"

#include "app/ResourceData.h"
#include "engine/ui/HoverButton.h"
#include "platform/display/Bitmap.h"

std::shared_ptr<HoverButton> pictureButton(const char* up, const char* over) {
  return std::make_shared<HoverButton>(ResourceData::getBitmap(up), "", ResourceData::getBitmap(up),
                                       ResourceData::getBitmap(over));
}
