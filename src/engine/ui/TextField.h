#pragma once
// A text label in the game's font, white and centred by default, in a fixed-size box centred
// on the widget's origin. Like a text format that applies to text assigned from then on, the
// size, alignment, leading and line mode written here shape the next text assigned; text
// already shown keeps its look until text is assigned again.
#include <map>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextNode.h"

class TextField : public platform::DisplayObject {
 public:
  // The family every label uses.
  static constexpr const char* FONT_FAMILY = "MoolBoran";
  static constexpr uint32_t WHITE = 16777215;  // 0xFFFFFF

  // The look of the text: a font family, alignment, colour, size (stage units), leading.
  struct TextFormat {
    std::string font = FONT_FAMILY;
    platform::TextAlign align = platform::TextAlign::Center;
    uint32_t color = WHITE;
    double size = 60;
    double leading = 0;
    bool multiline = false;
  };

  // The box is width x height stage units; `text2` is not used.
  TextField(double width, double height, const std::string& text, const std::string& text2 = "",
            int fontSize = 60);

  const std::string& text() const { return _text; }
  void setText(const std::string& t);
  int fontSize() const { return _fontSize; }
  void setFontSize(int size);
  // Extra space between lines, stage units; may be negative.
  void setLeading(int leading);
  const std::string& hAlign() const { return _hAlign; }
  // "left" left-aligns; any other value is stored and changes nothing.
  void setHAlign(const std::string& align);
  // Several lines, broken only at line breaks in the text.
  void setMultiline(bool m);

  const TextFormat& textFormat() const { return _format; }
  const std::shared_ptr<platform::TextNode>& field() const { return _field; }

  // The TrueType file of a font family: the one registered for it, else the game's font as
  // the build carries it (WICKFEN_BUILD_FONT_DIR), else empty.
  static void registerFont(const std::string& family, const std::string& path);
  static std::string fontFile(const std::string& family);

 private:
  std::shared_ptr<platform::TextNode> _field;
  TextFormat _format;
  std::string _text;
  int _fontSize;
  std::string _hAlign;

  static std::map<std::string, std::string>& fonts();
};
