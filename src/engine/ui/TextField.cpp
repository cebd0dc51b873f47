/*
 * Stages the look of a label in _format and hands it to a text node. The setters only write the
 * staged values; setText copies them to the node along with the string. It also looks up the font
 * file each time, so a later registration shows at the next setText.
 */
#include "engine/ui/TextField.h"

#include <filesystem>
#include <system_error>

TextField::TextField(double width, double height, const std::string& text, const std::string&, int fontSize)
    : _field(std::make_shared<platform::TextNode>()), _fontSize(fontSize) {
  _field->setBoxSize(width, height);
  // Centres the box on the origin: 200 x 60 starts at (-100, -30).
  _field->setPosition(-width / 2, -height / 2);
  _field->setMouseEnabled(false);
  addChild(_field);
  // Must precede setText, which takes the size from here.
  _format.size = fontSize;
  setText(text);
  setFontSize(fontSize);
}

void TextField::setText(const std::string& t) {
  _text = t;
  // Starts from the node's current style so that fields not set below keep their values.
  platform::TextStyle style = _field->style();
  style.font = fontFile(_format.font);
  style.size = _format.size;
  style.align = _format.align;
  style.leading = _format.leading;
  style.multiline = _format.multiline;
  _field->setStyle(style);
  _field->setColor(_format.color);
  _field->setText(t);
}

void TextField::setFontSize(int size) {
  _fontSize = size;
  _format.size = size;
}

void TextField::setLeading(int leading) { _format.leading = leading; }

void TextField::setHAlign(const std::string& align) {
  _hAlign = align;
  if (align == "left") _format.align = platform::TextAlign::Left;
}

void TextField::setMultiline(bool m) { _format.multiline = m; }

std::map<std::string, std::string>& TextField::fonts() {
  static std::map<std::string, std::string> registered;
  return registered;
}

void TextField::registerFont(const std::string& family, const std::string& path) { fonts()[family] = path; }

std::string TextField::fontFile(const std::string& family) {
  auto it = fonts().find(family);
  if (it != fonts().end()) return it->second;
#ifdef WICKFEN_BUILD_FONT_DIR
  const std::string built = std::string(WICKFEN_BUILD_FONT_DIR) + "/Quicksand-Bold.ttf";
  // With an error code, a failed check gives false instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(built, ec)) return built;
#endif
  return {};
}
