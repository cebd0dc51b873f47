#pragma once
// A texture atlas: named regions of one atlas image, each ready to show as a BitmapData.
// Its description is a "wickfen-atlas" document, version 1 (docs/figure-format.md).
#include "platform/display/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct AtlasRegion {
  std::string name;
  Rect rect;  // in sheet units, from the sheet's top-left corner
};

// The parsed description. Sheet units are the units in which the sheet was authored (its
// pixels when it was painted, its user units when it is an SVG).
struct AtlasDescription {
  std::string source;  // file path or label, for errors
  std::string name;
  double width = 0;  // the whole sheet, sheet units
  double height = 0;
  double scale = 1;  // sheet units per skeleton unit
  std::vector<AtlasRegion> regions;

  // Throws FigureError naming the source and the element at fault.
  static AtlasDescription parse(std::string_view text, const std::string& source);
  // The file parsed; parsed once per process while its bytes stay the same (see
  // ParsedFigureFiles).
  static AtlasDescription load(const std::string& path);
  // How many loads parsed their file.
  static int parsedFiles();
};

class TextureAtlas {
 public:
  // `image` shows the whole sheet (any pixel size: regions are mapped onto it in proportion).
  // `scale` multiplies the description's scale: a region of w sheet units is shown
  // w / (description scale × scale) skeleton units wide.
  TextureAtlas(std::shared_ptr<BitmapData> image, AtlasDescription description, double scale = 1);
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Loads the sheet through Graphics::current(), rasterizing an SVG sheet for the renderer's
  // pixel scale. Throws FigureError for a bad description, std::runtime_error when the image
  // cannot be loaded or no renderer is installed.
  static std::shared_ptr<TextureAtlas> load(const std::string& imagePath, const std::string& descriptionPath,
                                            double scale = 1);

  const std::string& name() const { return _name; }
  const std::string& source() const { return _source; }
  double scale() const { return _scale; }  // the product of both scales
  const std::shared_ptr<BitmapData>& image() const { return _image; }
  // The region shown at its size in skeleton units, shared by every bitmap that shows it;
  // null when the atlas has no region of that name.
  std::shared_ptr<BitmapData> region(std::string_view name) const;
  bool hasRegion(std::string_view name) const { return region(name) != nullptr; }

 private:
  std::string _name;
  std::string _source;
  double _scale;
  std::shared_ptr<BitmapData> _image;
  std::unordered_map<std::string, std::shared_ptr<BitmapData>> _regions;
};

}  // namespace platform
