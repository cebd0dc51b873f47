// figureview: contact sheets of the game's figures, drawn by the game's own skeleton runtime
// on the headless backend, at the size the game shows them, over a world's dusk background.
//
// Build (after building wf_skeleton and wf_backend in build/figures):
//   B=build/figures
//   g++ -std=c++20 -O1 -I src -I tests/figures tools/figureview/figureview.cpp -o /tmp/figureview
//       $B/libwf_backend.a $B/libwf_skeleton.a $B/libwf_tween.a $B/libwf_audio.a
//       $B/libwf_store.a $B/libwf_display.a $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer)
// Run:
//   /tmp/figureview [--data data] [--figures DIR] [--out /tmp/figureview] [--world 1..5] [--pixel-scale 2]
//                   [--times 6] [--bounds] [--only ARMATURE] [--font FILE]
//
// For every armature of tests/figures/FigureTable.h it writes OUT/<armature>--<animation>.png:
// one row of cells, the animation sampled at --times evenly spaced times (a loop from 0 to
// just before its end, an animation that completes from 0 to its end), each cell labelled with
// its time; "setup" is the pose of a freshly built armature. Standing figures stand on a
// planet of diameter 160 of the chosen world. --bounds draws the collision circles (green) and
// click areas (yellow) the figure has to match. Then OUT/contact-<folder>.png stacks the rows
// of each figure set, each under a strip naming its file (ImageMagick).
//
// --scene T (repeatable) draws OUT/sceneW-tT.png instead: a mock 800 x 480 play screen of
// world W with the heroine, creatures and items at their game scales, animated to time T.
#include "FigureTable.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr double STAGE_W = 1800, STAGE_H = 640;
constexpr double PLANET_D = 160;

struct Options {
  std::string data = "data";
  std::string figures;  // default: <data>/figures
  std::string out = "/tmp/figureview";
  std::string only;
  std::string font;
  int world = 1;
  double pixelScale = 2;
  int times = 6;
  bool bounds = false;
  std::vector<double> scene;  // times of mock play screens to draw instead of contact sheets
};

std::string fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

void run(const std::string& cmd) {
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "figureview: failed: %s\n", cmd.c_str());
}

struct Row {
  std::string animation;  // empty: the setup pose
  std::vector<double> times;
};

std::vector<Row> rowsFor(const figures::FigureUse& use, const Armature& sample, int count) {
  std::vector<Row> rows{{"", {0}}};
  auto add = [&](const std::string& name, bool loops) {
    const AnimationData* a = sample.data().animation(name);
    if (!a) return;
    Row r{name, {}};
    for (int i = 0; i < count; ++i) {
      double t = loops ? a->duration * i / count : a->duration * i / std::max(1, count - 1);
      r.times.push_back(t);
    }
    rows.push_back(r);
  };
  for (const auto& n : use.loops) add(n, true);
  for (const auto& n : use.completes) add(n, false);
  return rows;
}

std::shared_ptr<Armature> posed(const ArmatureFactory& f, const std::string& name, const Row& row, double t) {
  auto a = f.buildArmature(name);
  if (a && !row.animation.empty()) {
    a->animation().gotoAndPlay(row.animation, 0);
    // Advance in engine-sized steps, as the game does.
    double left = t;
    while (left > 1e-9) {
      double step = std::min(0.016, left);
      a->advanceTime(step);
      left -= step;
    }
  }
  return a;
}

std::shared_ptr<DisplayObject> background(const Options& o) {
  auto root = std::make_shared<DisplayObject>();
  std::string path = o.data + "/art/world" + std::to_string(o.world) + "bg1FHD.svg";
  auto pic = Graphics::current()->loadPicture(path, o.pixelScale * STAGE_H / 480);
  double s = STAGE_H / pic->height;
  for (double x = 0; x < STAGE_W; x += pic->width * s) {
    auto b = std::make_shared<Bitmap>(pic);
    b->setScale(s);
    b->setX(x);
    root->addChild(b);
  }
  return root;
}

std::shared_ptr<DisplayObject> planetUnder(const Options& o, double x, double y) {
  static std::map<std::string, std::shared_ptr<BitmapData>> cache;
  std::string path = o.data + "/art/FHDLand" + std::to_string(o.world) + ".svg";
  auto& pic = cache[path];
  if (!pic) pic = Graphics::current()->loadPicture(path, o.pixelScale * PLANET_D / 300);
  auto b = std::make_shared<Bitmap>(pic);
  b->setScale(PLANET_D / pic->width);
  b->setPosition(x - PLANET_D / 2, y);
  return b;
}

void renderFigure(HeadlessBackend& hb, const Options& o, const ArmatureFactory& factory,
                  const figures::FigureUse& use, std::vector<std::string>& files) {
  auto sample = factory.buildArmature(use.armature);
  if (!sample) {
    std::fprintf(stderr, "figureview: %s has no armature %s\n", use.folder.c_str(), use.armature.c_str());
    return;
  }
  for (const Row& row : rowsFor(use, *sample, o.times)) {
    // The union of the figure's bounds over the row's times, in stage units at game scale.
    Rect box{};
    bool first = true;
    for (double t : row.times) {
      auto a = posed(factory, use.armature, row, t);
      Rect b = a->display()->getBounds(a->display().get());
      b = {b.x * use.scale, b.y * use.scale, b.width * use.scale, b.height * use.scale};
      if (first) box = b;
      double x0 = std::min(box.x, b.x), y0 = std::min(box.y, b.y);
      double x1 = std::max(box.x + box.width, b.x + b.width), y1 = std::max(box.y + box.height, b.y + b.height);
      box = {x0, y0, x1 - x0, y1 - y0};
      first = false;
    }
    for (const auto& c : use.circles) {
      box = {std::min(box.x, c.x - c.r), std::min(box.y, c.y - c.r),
             std::max(box.x + box.width, c.x + c.r) - std::min(box.x, c.x - c.r),
             std::max(box.y + box.height, c.y + c.r) - std::min(box.y, c.y - c.r)};
    }
    if (use.clickWidth > 0) {
      double x0 = std::min(box.x, -use.clickWidth / 2), y0 = std::min(box.y, -use.clickHeight / 2);
      double x1 = std::max(box.x + box.width, use.clickWidth / 2), y1 = std::max(box.y + box.height, use.clickHeight / 2);
      box = {x0, y0, x1 - x0, y1 - y0};
    }
    const double pad = 14, label = o.font.empty() ? 0 : 12;
    double below = use.standing ? std::max(box.y + box.height, 0.0) + 24 : box.y + box.height;
    double cellW = std::max(box.width + 2 * pad, 60.0);
    double cellH = (below - box.y) + 2 * pad + label;
    int perRow = std::max(1, static_cast<int>(STAGE_W / cellW));
    int cells = std::min(perRow, static_cast<int>(row.times.size()));
    if (cellH > STAGE_H) std::fprintf(stderr, "figureview: %s is taller than the stage\n", use.armature.c_str());

    Stage& stage = hb.stage();
    stage.removeChildren();
    stage.addChild(background(o));
    // Planets first, each under its cell's figure: neighbouring planets overlap.
    if (use.standing)
      for (int i = 0; i < cells; ++i) stage.addChild(planetUnder(o, i * cellW + pad - box.x, pad + label - box.y));
    std::vector<std::shared_ptr<Armature>> keep;
    for (int i = 0; i < cells; ++i) {
      double t = row.times[i];
      double ox = i * cellW + pad - box.x;
      double oy = pad + label - box.y;
      auto a = posed(factory, use.armature, row, t);
      a->display()->setScale(use.scale);
      a->display()->setPosition(ox, oy);
      stage.addChild(a->display());
      keep.push_back(a);
      if (o.bounds) {
        auto s = std::make_shared<Shape>();
        for (const auto& c : use.circles) {
          s->lineStyle(1, 0x40ff60, 0.9);
          s->drawCircle(ox + c.x, oy + c.y, c.r);
        }
        if (use.clickWidth > 0) {
          s->lineStyle(1, 0xffe040, 0.9);
          s->drawRect(ox - use.clickWidth / 2, oy - use.clickHeight / 2, use.clickWidth, use.clickHeight);
        }
        s->lineStyle(1, 0xffffff, 0.8);
        s->moveTo(ox - 3, oy);
        s->lineTo(ox + 3, oy);
        s->moveTo(ox, oy - 3);
        s->lineTo(ox, oy + 3);
        stage.addChild(s);
      }
      if (!o.font.empty()) {
        auto text = std::make_shared<TextNode>();
        TextStyle st;
        st.font = o.font;
        st.size = 10;
        text->setStyle(st);
        text->setColor(0xffffff);
        text->setText(row.animation.empty() ? "setup" : "t " + fmt(t));
        text->setPosition(i * cellW + 3, 1);
        stage.addChild(text);
      }
    }
    hb.runFrames(1);
    std::string name = use.armature + "--" + (row.animation.empty() ? "setup" : row.animation);
    std::string full = o.out + "/full.png";
    hb.screenshot(full);
    std::string file = o.out + "/" + name + ".png";
    int pw = static_cast<int>(std::ceil(cells * cellW * o.pixelScale));
    int ph = static_cast<int>(std::ceil(cellH * o.pixelScale));
    run("convert '" + full + "' -crop " + std::to_string(pw) + "x" + std::to_string(ph) + "+0+0 +repage '" +
        file + "'");
    files.push_back(file);
    stage.removeChildren();
  }
}


// A mock play screen (800 x 480) of the chosen world at time t: the far and near backgrounds,
// three planets, the heroine running on the first with her arrow, a wolf, a rabbit and a
// shadow on the others, flowers, an apple, the dust of a landing and the hanging and flying
// creatures, each at the scale and place the game gives it (camera scale 1).
void renderScene(HeadlessBackend& hb, const Options& o, const std::map<std::string, std::shared_ptr<ArmatureFactory>>& f,
                 double t) {
  Stage& stage = hb.stage();
  stage.removeChildren();
  auto pic = [&](const std::string& name, double scale) {
    return Graphics::current()->loadPicture(o.data + "/art/" + name + ".svg", o.pixelScale * scale);
  };
  auto far = std::make_shared<Bitmap>(pic("world" + std::to_string(o.world) + "bg1FHD", 1));
  stage.addChild(far);
  auto nearData = pic("world" + std::to_string(o.world) + "bg2FHD", 1);
  auto nearPic = std::make_shared<Bitmap>(nearData);
  nearPic->setY(480 - nearData->height);
  stage.addChild(nearPic);
  struct PlanetAt {
    double x, y, d;
  };
  const PlanetAt planets[] = {{170, 330, 160}, {430, 215, 110}, {655, 340, 200}};
  for (const auto& p : planets) {
    for (const char* layer : {"FHDLeafsBG", "FHDLand"}) {
      double size = std::string(layer) == "FHDLand" ? 300 : 400;
      auto b = std::make_shared<Bitmap>(pic(layer + std::to_string(o.world), p.d / 300));
      b->setScale(p.d / 300);
      b->setPosition(p.x - size / 2 * p.d / 300, p.y - size / 2 * p.d / 300);
      stage.addChild(b);
    }
  }
  std::vector<std::shared_ptr<Armature>> keep;
  auto put = [&](const std::string& set, const std::string& name, const std::string& anim, double scale, double x,
                 double y, double rotation, bool left, double time) {
    auto a = f.at(set)->buildArmature(name);
    if (!a) return a;
    if (!anim.empty()) {
      a->animation().gotoAndPlay(anim, 0);
      for (double left_ = time; left_ > 1e-9; left_ -= 0.016) a->advanceTime(std::min(0.016, left_));
    }
    auto holder = std::make_shared<DisplayObject>();
    holder->setPosition(x, y);
    holder->setRotation(rotation);
    a->display()->setScale(scale);
    if (left) a->display()->setScaleX(-scale);
    holder->addChild(a->display());
    stage.addChild(holder);
    keep.push_back(a);
    return a;
  };
  auto onPlanet = [&](const PlanetAt& p, double angle, double lift) {
    double r = p.d / 2 + lift, rad = angle * 3.14159265358979 / 180;
    return std::pair<double, double>{p.x + r * std::sin(rad), p.y - r * std::cos(rad)};
  };
  auto [rx, ry] = onPlanet(planets[1], 35, 0);
  put("red", "conejo", "conejo-idle", 1.2, rx, ry, 35, false, t);
  auto [wx, wy] = onPlanet(planets[2], -35, 0);
  put("red", "wolf", "wolf-idle", 0.6, wx, wy, -35, true, t);
  auto [gx, gy] = onPlanet(planets[2], 30, 0);
  put("red", "velisse.sombra", "run-velisse.sombra", 0.4, gx, gy, 30, false, t);
  for (auto [x, y] : {std::pair{300.0, 150.0}, {335.0, 120.0}, {560.0, 150.0}})
    put("red", "flor", "idle-flor", 1.8, x, y, 0, false, t + x / 100);
  put("red", "apple", "", 1.0, 520, 90, 0, false, 0);
  put("red", "bat", "bat-idle", 1.0, 290, 300, 0, true, t);
  put("red", "tarantula", "tarantulaidle", 0.8, 520, 300, 0, false, t);
  put("red", "wasp", "waspidle", 0.8, 760, 150, 0, true, t);
  put("red", "nube", "idle", 1.0, 440, 60, 0, true, t);
  put("red", "crow", "crowidle", 0.6, 600, 210, 20, false, t);
  auto [hx, hy] = onPlanet(planets[0], -25, 1);
  auto [ax, ay] = onPlanet(planets[0], -25 + 7, 51);
  auto arrow = put("red", "arrow", "", 0.6, ax, ay, -25 + 10, false, 0);
  if (arrow) arrow->display()->setAlpha(0.7);
  put("red", "Velisse", "run-velisse", 0.8, hx, hy, -25, false, t);
  auto [dx, dy] = onPlanet(planets[0], -25, 0);
  auto dust = put("red", "polvo", "polvo", 0.8, dx, dy, -25, false, std::fmod(t, 0.8) * 0.5);
  if (dust) dust->display()->setAlpha(1 - std::fmod(t, 0.8) / 0.8);
  hb.runFrames(1);
  std::string full = o.out + "/full.png";
  hb.screenshot(full);
  std::string file = o.out + "/scene" + std::to_string(o.world) + "-t" + fmt(t) + ".png";
  run("convert '" + full + "' -crop " + std::to_string(static_cast<int>(800 * o.pixelScale)) + "x" +
      std::to_string(static_cast<int>(480 * o.pixelScale)) + "+0+0 +repage '" + file + "'");
  std::printf("%s\n", file.c_str());
  stage.removeChildren();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "figureview: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--data") o.data = next();
    else if (a == "--out") o.out = next();
    else if (a == "--figures") o.figures = next();
    else if (a == "--world") o.world = std::stoi(next());
    else if (a == "--pixel-scale") o.pixelScale = std::stod(next());
    else if (a == "--times") o.times = std::stoi(next());
    else if (a == "--bounds") o.bounds = true;
    else if (a == "--only") o.only = next();
    else if (a == "--font") o.font = next();
    else if (a == "--scene") o.scene.push_back(std::stod(next()));
    else {
      std::fprintf(stderr, "usage: figureview [--data DIR] [--figures DIR] [--out DIR] [--world N] [--pixel-scale S] "
                           "[--times N] [--bounds] [--only ARMATURE] [--font FILE] [--scene T]...\n");
      return 2;
    }
  }
  fs::create_directories(o.out);
  HeadlessBackend hb(static_cast<int>(STAGE_W * o.pixelScale), static_cast<int>(STAGE_H * o.pixelScale), STAGE_W,
                     STAGE_H);
  std::map<std::string, std::vector<std::string>> files;
  std::map<std::string, std::shared_ptr<ArmatureFactory>> factories;
  for (const auto& set : figures::figureSets()) {
    std::string dir = (o.figures.empty() ? o.data + "/figures" : o.figures) + "/" + set.folder;
    try {
      factories[set.folder] = ArmatureFactory::load(dir + "/sheet.svg", dir + "/atlas.json", dir + "/skeleton.json");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "figureview: %s\n", e.what());
    }
  }
  if (!o.scene.empty()) {
    if (!factories.count("red")) return 1;
    for (double t : o.scene) renderScene(hb, o, factories, t);
    fs::remove(o.out + "/full.png");
    return 0;
  }
  for (const auto& set : figures::figureSets()) {
    if (!factories.count(set.folder)) continue;
    for (const auto& use : figures::figureUses()) {
      if (use.folder != set.folder || (!o.only.empty() && use.armature != o.only)) continue;
      renderFigure(hb, o, *factories[set.folder], use, files[set.folder]);
    }
  }
  fs::remove(o.out + "/full.png");
  for (const auto& [folder, list] : files) {
    if (list.empty()) continue;
    // Each row under a strip naming its file, the rows stacked.
    std::string cmd = "convert -background '#1b1626'";
    for (const auto& f : list) {
      std::string name = fs::path(f).filename().string();
      cmd += " \\( '" + f + "' -gravity NorthWest -splice 0x20 -fill white -pointsize 15 -annotate +6+2 '" + name +
             "' -splice 0x6 \\)";
    }
    cmd += " -gravity NorthWest -append '" + o.out + "/contact-" + folder + ".png'";
    run(cmd);
    std::printf("%s/contact-%s.png (%zu rows)\n", o.out.c_str(), folder.c_str(), list.size());
  }
  return 0;
}
