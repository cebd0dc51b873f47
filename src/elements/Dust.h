#pragma once
// The landing puff: one per level run, made at the heroine's first landing and replayed at
// each one after, at her landing angle on the planet's surface (half the planet's diameter from
// its centre). It takes part in no collision.
#include <memory>

#include "elements/BaseElement.h"

class Hero;
class Planet;

class Dust : public BaseElement {
 public:
  // Figure "polvo", scale 0.8, playing at half speed.
  std::shared_ptr<QBArmature> body() const { return _body; }

  Dust();

  // Base update, then the body's.
  void update() override;
  // Places the puff under her feet and plays it from the start, fading out over 0.8 s; a puff
  // still playing is cut short.
  void heroLanded(const Hero& hero, const Planet& planet);
  void destroy() override;

 private:
  std::shared_ptr<QBArmature> _body;
};
