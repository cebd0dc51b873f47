/*
 * Builds a display tree under one root, starts endless tweens on the planet, girl and star, and
 * attaches the root to the stage. The returned struct keeps handles to the moving and clickable
 * parts, and also holds the tap count that the star's click handler updates. Loading needs a
 * current renderer, so one must exist before the scene is built.
 */
#include "platform/backend/DemoScene.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "platform/tween/Tween.h"

#include <stdexcept>

namespace platform {

namespace {

std::shared_ptr<Bitmap> picture(const std::string& dataDir, const std::string& name) {
  Graphics* g = Graphics::current();
  if (!g) throw std::runtime_error("demo scene: no renderer to load " + name);
  return std::make_shared<Bitmap>(g->loadPicture(dataDir + "/demo/" + name, g->pixelScale()));
}

// A picture inside a holder whose origin is the picture's centre, so it turns and scales
// about that centre.
std::shared_ptr<DisplayObject> centred(std::shared_ptr<Bitmap> bmp, double x, double y) {
  auto holder = std::make_shared<DisplayObject>();
  // Shifts the picture by half its size so that its middle falls on the holder's origin, then
  // moves only the holder.
  bmp->setPosition(-bmp->width() / 2, -bmp->height() / 2);
  holder->addChild(bmp);
  holder->setPosition(x, y);
  return holder;
}

// Repeats for ever, back and forth when `yoyo`.
TweenOptions forever(Ease ease, bool yoyo) {
  TweenOptions o;
  o.ease = ease;
  o.repeat = -1;
  o.yoyo = yoyo;
  return o;
}

std::shared_ptr<TextNode> label(const std::string& font, const std::string& text, double size, uint32_t color,
                                double y) {
  // Centred across the stage unless the caller narrows the box.
  auto t = std::make_shared<TextNode>();
  t->setStyle({.font = font, .size = size, .align = TextAlign::Center});
  t->setText(text);
  t->setColor(color);
  t->setBoxSize(800, 0);
  t->setY(y);
  t->setMouseEnabled(false);
  return t;
}

}  // namespace

std::shared_ptr<DemoScene> buildDemoScene(Stage& stage, const std::string& dataDir,
                                          const std::string& fontPath) {
  auto scene = std::make_shared<DemoScene>();
  scene->root = std::make_shared<DisplayObject>();
  DisplayObject& root = *scene->root;

  auto sky = picture(dataDir, "sky.svg");
  sky->setMouseEnabled(false);
  root.addChild(sky);

  // The moon: a vector disc in a soft halo.
  scene->moon = std::make_shared<Shape>();
  Shape& moon = *scene->moon;
  // Discs are drawn from the largest down, with radii 52, 40 and 30, so the faint halo layers
  // overlap behind the solid moon.
  moon.beginFill(0xFFF4D0, 0.06);
  moon.drawCircle(0, 0, demo::MOON_RADIUS + 22);
  moon.beginFill(0xFFF4D0, 0.1);
  moon.drawCircle(0, 0, demo::MOON_RADIUS + 10);
  moon.beginFill(0xFBEFC4, 1);
  moon.drawCircle(0, 0, demo::MOON_RADIUS);
  moon.beginFill(0xE9DDB0, 1);
  moon.drawCircle(-9, -6, 6);
  moon.drawCircle(8, 9, 4);
  moon.endFill();
  moon.setPosition(demo::MOON_X, demo::MOON_Y);
  moon.setMouseEnabled(false);
  root.addChild(scene->moon);

  scene->planet = centred(picture(dataDir, "planet.svg"), demo::PLANET_X, demo::PLANET_Y);
  root.addChild(scene->planet);
  // A full turn at linear speed ends on the angle it began with, so the repeat shows no jump.
  Tween::to(scene->planet, 16, {{Prop::Rotation, rel(360)}}, forever(Ease::Linear, false));

  scene->girl = picture(dataDir, "girl.svg");
  // Centres the girl over the planet with her picture's lower edge at y = 340 - 104 + 3 = 239,
  // three units below the planet's top, so that no gap shows.
  scene->girl->setPosition(demo::PLANET_X - scene->girl->width() / 2,
                           demo::PLANET_Y - demo::PLANET_RADIUS - scene->girl->height() + 3);
  root.addChild(scene->girl);
  Tween::to(scene->girl, 0.45, {{Prop::Y, rel(-10)}}, forever(Ease::SineInOut, true));

  scene->star = centred(picture(dataDir, "star.svg"), demo::STAR_X, demo::STAR_Y);
  scene->star->setButtonMode(true);
  root.addChild(scene->star);
  Tween::to(scene->star, 1.2, {{Prop::Scale, 1.15}}, forever(Ease::SineInOut, true));
  // A strong pointer here would make a cycle, with the scene owning the star, the star its
  // listener and the listener the scene. Because it is weak, the caller must keep the returned
  // scene or taps do nothing.
  std::weak_ptr<DemoScene> weak = scene;
  scene->star->addEventListener(EventType::Click, [weak](Event&) {
    auto s = weak.lock();
    if (!s) return;
    ++s->starTaps;
    // Odd taps tint the star at strength 0.7 and even ones set it back to 0.
    s->star->setTint(demo::STAR_TAP_TINT, s->starTaps % 2 ? 0.7 : 0);
  });

  scene->title = label(fontPath, "Wickfen", 64, 0xFFF1DC, 40);
  root.addChild(scene->title);
  root.addChild(label(fontPath, "a little girl, a red cape and a sky full of planets", 20, 0xF6C9DC, 122));
  auto hint = label(fontPath, "tap the star", 16, 0xE8D8F0, demo::STAR_Y + 48);
  // A box 200 wide starting 100 left of the star keeps the centred hint beneath it, from x = 70 to
  // 270.
  hint->setBoxSize(200, 0);
  hint->setX(demo::STAR_X - 100);
  root.addChild(hint);

  // Attached last, so a picture that fails to load throws before the stage has been changed.
  stage.addChild(scene->root);
  return scene;
}

}  // namespace platform
