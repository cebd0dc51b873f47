/*
 * Reads an atlas description, a sheet size with named rectangles, and cuts one loaded image into a
 * BitmapData for each region. Three units meet here: sheet units in the description, skeleton
 * units for a region's size, and texture pixels for the part of the texture it shows. Loading
 * takes the description first, because its scale decides the density asked for when the image is
 * loaded.
 */
#include "platform/skeleton/TextureAtlas.h"

#include "platform/display/Graphics.h"
#include "platform/skeleton/FigureError.h"
#include "platform/skeleton/FigureFile.h"
#include "platform/skeleton/FigureJson.h"

#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace platform {

using figure::Field;

namespace {
constexpr double MAX_SHEET = 1 << 16;  // sheet units
}

AtlasDescription AtlasDescription::parse(std::string_view text, const std::string& source) {
  figure::Json doc = figure::parseDocument(text, source);
  Field root(doc, source, "");
  figure::checkHeader(root, "wickfen-atlas", 1);
  root.allowOnly({"format", "version", "name", "width", "height", "scale", "regions"});

  AtlasDescription d;
  d.source = source;
  d.name = root.string("name");
  d.width = root.number("width", 1e-6, MAX_SHEET);
  d.height = root.number("height", 1e-6, MAX_SHEET);
  d.scale = root.number("scale", 1, 1e-6, 1e6);
  std::unordered_set<std::string> names;
  for (const Field& raw : root.member("regions").elements()) {
    AtlasRegion r;
    r.name = raw.string("name");
    Field f = raw.named(r.name);
    f.allowOnly({"name", "x", "y", "width", "height"});
    if (!names.insert(r.name).second) f.fail("repeats the region name \"" + r.name + "\"");
    r.rect.x = f.number("x", 0, d.width);
    r.rect.y = f.number("y", 0, d.height);
    r.rect.width = f.number("width", 0, d.width);
    r.rect.height = f.number("height", 0, d.height);
    // The ranges above let 0 through, so an empty region is refused here.
    if (r.rect.width <= 0 || r.rect.height <= 0) f.fail("must have a width and a height greater than 0");
    // Position and size can each fit while their sum does not: on a sheet 100 wide, x 80 and width
    // 30 end at 110.
    if (r.rect.right() > d.width || r.rect.bottom() > d.height) f.fail("reaches outside the sheet");
    d.regions.push_back(std::move(r));
  }
  return d;
}

namespace {
// Descriptions are cached by value and read() returns its own copy, so TextureAtlas::load can move
// from what it gets without emptying the cache.
ParsedFigureFiles<AtlasDescription>& parsedAtlases() {
  static ParsedFigureFiles<AtlasDescription> files;
  return files;
}
}  // namespace

AtlasDescription AtlasDescription::load(const std::string& path) {
  return parsedAtlases().read(path, [](std::string_view text, const std::string& source) {
    return parse(text, source);
  });
}

int AtlasDescription::parsedFiles() { return parsedAtlases().parses(); }

TextureAtlas::TextureAtlas(std::shared_ptr<BitmapData> image, AtlasDescription description, double scale)
    : _name(std::move(description.name)),
      _source(std::move(description.source)),
      _scale(description.scale * scale),
      _image(std::move(image)) {
  if (!_image || !_image->texture) throw std::invalid_argument("TextureAtlas needs an image with a texture");
  // Written as a negation so that NaN, for which the comparison is false, is refused too.
  if (!(scale > 0) || !std::isfinite(scale))
    throw std::invalid_argument("TextureAtlas scale must be greater than 0");
  // The part of the sheet the texture holds, in sheet units: all of it, or what a trimmed
  // image kept.
  Rect held{0, 0, description.width, description.height};
  if (!_image->drawn.isEmpty() && _image->width > 0 && _image->height > 0) {
    // Converts the image's own units to sheet units. With a sheet 200 wide and an image 100 wide,
    // sx is 2, so a drawn part at x 10, 50 wide, is held as x 20, 100 wide.
    const double sx = description.width / _image->width, sy = description.height / _image->height;
    held = {_image->drawn.x * sx, _image->drawn.y * sy, _image->drawn.width * sx, _image->drawn.height * sy};
  }
  // Texture pixels per sheet unit, on each axis.
  const double px = _image->region.width / held.width;
  const double py = _image->region.height / held.height;
  for (const AtlasRegion& r : description.regions) {
    auto data = std::make_shared<BitmapData>();
    // The size comes from the full rectangle even where the image was trimmed, so trimming does
    // not change how large a region counts.
    data->width = r.rect.width / _scale;
    data->height = r.rect.height / _scale;
    const Rect shown = r.rect.intersected(held);
    // A region wholly in the trimmed-off part keeps its entry and size but is given no texture.
    if (!shown.isEmpty()) {
      data->texture = _image->texture;
      // Measured from the held part's corner, not the sheet's. If 50 texture pixels hold 100 sheet
      // units from x 20, px is 0.5, and a region at x 40, 30 wide, starts 10 pixels in and spans
      // 15.
      data->region = {_image->region.x + (shown.x - held.x) * px, _image->region.y + (shown.y - held.y) * py,
                      shown.width * px, shown.height * py};
      // Set just when part of the region was cut off, and relative to the region's own corner: x
      // 10 with the held part starting at 20 gives an offset of 10 / _scale.
      if (shown.width < r.rect.width || shown.height < r.rect.height)
        data->drawn = {(shown.x - r.rect.x) / _scale, (shown.y - r.rect.y) / _scale, shown.width / _scale,
                       shown.height / _scale};
    }
    _regions.emplace(r.name, std::move(data));
  }
}

std::shared_ptr<TextureAtlas> TextureAtlas::load(const std::string& imagePath,
                                                 const std::string& descriptionPath, double scale) {
  AtlasDescription d = AtlasDescription::load(descriptionPath);
  Graphics* g = Graphics::current();
  if (!g) throw std::runtime_error(imagePath + ": no renderer to load the atlas image");
  // Shown at armature scale 1, one sheet unit covers pixelScale / (sheet units per skeleton
  // unit) window pixels; rasterize an SVG sheet at that density.
  double pixelsPerUnit = g->pixelScale() / (d.scale * scale);
  // A density that is not above 0, as from a negative scale, becomes 1 for the load; the
  // constructor then refuses that scale.
  auto image = g->loadPicture(imagePath, pixelsPerUnit > 0 ? pixelsPerUnit : 1);
  return std::make_shared<TextureAtlas>(std::move(image), std::move(d), scale);
}

// Null means an unknown name; a region that was trimmed away whole is still found.
std::shared_ptr<BitmapData> TextureAtlas::region(std::string_view name) const {
  auto it = _regions.find(std::string(name));
  return it == _regions.end() ? nullptr : it->second;
}

}  // namespace platform
