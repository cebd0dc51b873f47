// Geometry values and the math helpers: rounding rules, the velocity step, the fast sine's
// rotation and angle, colours, the time and money texts, line tests and MathUtils.
#include "EngineTestSupport.h"

#include "engine/QBGroup.h"
#include "engine/QBRect.h"
#include "engine/QBUtils.h"
#include "utils/MathUtils.h"

#include <cmath>

namespace {

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5) would give
// -2. The last case lies beyond the 32-bit integer range, so the results must not pass through an
// int.
TEST(Utils, FloorCeilRound) {
  struct Case {
    double v, floor, ceil, round;
  };
  for (const Case& c : {Case{-2.5, -3, -2, -3}, Case{2.5, 2, 3, 3}, Case{-1.2, -2, -1, -1}, Case{3, 3, 3, 3},
                        Case{-3, -3, -3, -3}, Case{0.2, 0, 1, 0}, Case{-0.2, -1, 0, 0},
                        Case{1.5e10 + 0.5, 1.5e10, 1.5e10 + 1, 1.5e10 + 1}}) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(QBUtils::floor(c.v), c.floor);
    EXPECT_EQ(QBUtils::ceil(c.v), c.ceil);
    EXPECT_EQ(QBUtils::round(c.v), c.round);
  }
  EXPECT_EQ(QBUtils::bound(5, 0, 3), 3);
  EXPECT_EQ(QBUtils::bound(-1, 0, 3), 0);
  EXPECT_EQ(QBUtils::abs(-2), 2);
}

TEST(Utils, ComputeVelocity) {
  // The velocity step takes its time from this global, so it must be set before the calls; the
  // expected values below hold for 0.016 only.
  QBGlobals::elapsed = 0.016;
  struct Case {
    double v, a, d, max, result;
  };
  // Drag takes 100 * 0.016 = 1.6 off the speed and stops at zero: 5 becomes 3.4, but 1 becomes 0,
  // not -0.6. Acceleration adds 1000 * 0.016 = 16, so 50 reaches 66 unless the maximum of 60 cuts
  // it. The last case shows that the maximum also holds with neither acceleration nor drag.
  for (const Case& c : {Case{5, 0, 100, 10000, 3.4}, Case{1, 0, 100, 10000, 0}, Case{-5, 0, 100, 10000, -3.4},
                        Case{-1, 0, 100, 10000, 0}, Case{50, 1000, 0, 60, 60}, Case{-50, -1000, 0, 60, -60},
                        Case{50, 1000, 0, 10000, 66}, Case{0, 0, 0, 5, 0}, Case{80, 0, 0, 60, 60}}) {
    SCOPED_TRACE(testing::Message() << c.v << " " << c.a << " " << c.d << " " << c.max);
    EXPECT_NEAR(QBUtils::computeVelocity(c.v, c.a, c.d, c.max), c.result, 1e-12);
  }
}

TEST(Utils, RotatePointWithTheFastSine) {
  QBPoint p = QBUtils::rotatePoint(0, 100, 0, 0, 90);
  EXPECT_NEAR(p.x, -100, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  // Against the exact rotation (-x cos t - y sin t, x sin t - y cos t), within the
  // approximation's error.
  for (double angle : {0.0, 30.0, 45.0, 135.0, -60.0, 179.0, 450.0, -270.0, 725.0}) {
    SCOPED_TRACE(angle);
    const double t = angle * M_PI / 180, x = 30, y = 40;
    QBPoint q;
    // This overload fills the caller's point and returns that same object, hence the comparison of
    // addresses.
    EXPECT_EQ(&QBUtils::rotatePoint(x, y, 0, 0, angle, q), &q);
    EXPECT_NEAR(q.x, -x * std::cos(t) - y * std::sin(t), 0.1);
    EXPECT_NEAR(q.y, x * std::sin(t) - y * std::cos(t), 0.1);
  }
  // 450 is a full turn plus 90, so both calls must agree far more closely than the approximation's
  // own error: angles beyond one turn have to be wrapped first.
  QBPoint a = QBUtils::rotatePoint(0, 100, 0, 0, 450), b = QBUtils::rotatePoint(0, 100, 0, 0, 90);
  EXPECT_NEAR(a.x, b.x, 1e-6);
  // The pivot enters as written: dx = x - px, dy = py + y.
  QBPoint pv = QBUtils::rotatePoint(10, 0, 5, 5, 0);
  // Here dx = 10 - 5 = 5 and dy = 5 + 0 = 5, which the formula above turns into (-5, -5) at angle
  // 0. The expected point lies a further -5 in x and +5 in y from there.
  EXPECT_NEAR(pv.x, -10, 1e-6);
  EXPECT_NEAR(pv.y, 0, 1e-6);
  EXPECT_NEAR(QBUtils::fastSin(M_PI / 6), 0.5, 0.002);
}

// Angles are in degrees with 0 pointing up (negative y) and growing clockwise, so right is 90 and
// left is -90.
TEST(Utils, GetAngle) {
  struct Case {
    double x2, y2, angle, tolerance;
  };
  // The exact angle to (3, 7) is about 156.8. The expected 153.0 pins the approximation, which is
  // linear between the diagonals: 135 + 45 * (7 - 3) / (7 + 3) = 153. Two equal points must give 0
  // with no tolerance.
  for (const Case& c :
       {Case{0, 0, 0, 0}, Case{-10, 10, -135, 1e-5}, Case{0, -5, 0, 1e-5}, Case{5, 0, 90, 1e-5},
        Case{0, 5, 180, 1e-5}, Case{-5, 0, -90, 1e-5}, Case{5, -5, 45, 1e-5}, Case{3, 7, 153.0, 0.05}}) {
    SCOPED_TRACE(testing::Message() << c.x2 << ", " << c.y2);
    // Straight down may come out as 180 or -180.
    EXPECT_NEAR(std::remainder(QBUtils::getAngleXY(0, 0, c.x2, c.y2) - c.angle, 360), 0, c.tolerance);
  }
  EXPECT_NEAR(QBUtils::getAngle(QBPoint(1, 1), QBPoint(11, 1)), 90, 1e-5);
  EXPECT_DOUBLE_EQ(QBUtils::getDistance(QBPoint(0, 0), QBPoint(3, 4)), 5);
}

TEST(Utils, DistanceBelowAgreesWithTheSquareRootAtTheBoundary) {
  // The fixed seed repeats the same points on each run, so the index printed by a failure can be
  // reproduced.
  platform::SeededRandom rng(99);
  int near = 0;
  for (int i = 0; i < 20000; ++i) {
    double x1 = rng.next() * 200 - 100, y1 = rng.next() * 200 - 100;
    double angle = rng.next() * 2 * M_PI, limit = rng.next() * 50;
    // Points within a few ulps of the circle of radius `limit`, and some far from it.
    double r = limit * (1 + (rng.next() - 0.5) * (i % 2 ? 1e-15 : 0.5));
    double x2 = x1 + r * std::cos(angle), y2 = y1 + r * std::sin(angle);
    // The comparison with the true distance is the reference. Comparing squares can round
    // differently this close to the circle, and the two answers must still be identical.
    bool exact = QBUtils::getDistanceXY(x1, y1, x2, y2) < limit;
    ASSERT_EQ(QBUtils::isDistanceBelow(x1, y1, x2, y2, limit), exact) << i;
    near += i % 2;
  }
  EXPECT_GT(near, 0);
  EXPECT_FALSE(QBUtils::isDistanceBelow(0, 0, 0, 0, 0));
  // A negative limit needs its own check, since squaring it would turn -1 into 1 and let distance
  // 0 pass.
  EXPECT_FALSE(QBUtils::isDistanceBelow(0, 0, 0, 0, -1));
  EXPECT_TRUE(QBUtils::isDistanceBelow(0, 0, 3, 4, 5.000001));
  EXPECT_FALSE(QBUtils::isDistanceBelow(0, 0, 3, 4, 5));
}

TEST(Utils, TimeTicksArrayAndMoneyTexts) {
  EXPECT_EQ(QBUtils::formatTime(65.5), "1:05");
  EXPECT_EQ(QBUtils::formatTime(65.5, true), "1:05.50");
  // Seconds and hundredths are both padded to two digits; without that, .07 would read as .7.
  EXPECT_EQ(QBUtils::formatTime(600.07, true), "10:00.07");
  EXPECT_EQ(QBUtils::formatTime(0), "0:00");
  // The arguments are a start and an end in milliseconds: (2500 - 1000) / 1000 = 1.5. Trailing
  // zeros are dropped, as in "3s".
  EXPECT_EQ(QBUtils::formatTicks(1000, 2500), "1.5s");
  EXPECT_EQ(QBUtils::formatTicks(0, 16), "0.016s");
  EXPECT_EQ(QBUtils::formatTicks(0, 3000), "3s");

  std::vector<int> nums{1, 2, 3};
  EXPECT_EQ(QBUtils::formatArray(&nums), "1, 2, 3");
  std::vector<double> reals{1.5, -2};
  EXPECT_EQ(QBUtils::formatArray(&reals), "1.5, -2");
  std::vector<std::string> words;
  EXPECT_EQ(QBUtils::formatArray(&words), "");
  EXPECT_EQ(QBUtils::formatArray(static_cast<std::vector<int>*>(nullptr)), "");
  std::vector<std::shared_ptr<QBBasic>> objects{std::make_shared<QBGroup>(), nullptr};
  // Objects are written by class name, and a null element keeps its place in the list as the word
  // null.
  EXPECT_EQ(QBUtils::formatArray(&objects), "QBGroup, null");

  struct Money {
    double amount;
    bool decimals, english;
    const char* text;
  };
  // The last flag swaps the roles of comma and point. Inner groups keep their zeros (1,001,001),
  // while an amount below one has no zero before the separator (.50).
  for (const Money& m :
       {Money{1234567.891, true, true, "1,234,567.89"}, Money{1234567.891, true, false, "1.234.567,89"},
        Money{1000, true, true, "1,000.00"}, Money{12.07, true, true, "12.07"}, Money{7, false, true, "7"},
        Money{0.5, true, true, ".50"}, Money{0, true, true, ".00"}, Money{1001001, false, true, "1,001,001"},
        Money{-5.5, true, true, "-5.50"}}) {
    SCOPED_TRACE(m.text);
    EXPECT_EQ(QBUtils::formatMoney(m.amount, m.decimals, m.english), m.text);
  }
}

TEST(Utils, Colours) {
  EXPECT_EQ(QBUtils::makeColor(255, 128, 0), 0xFFFF8000u);
  // Each colour channel keeps its low eight bits: 257 becomes 1 and 515 becomes 3. An alpha of 0.5
  // is a fraction, and 127.5 is cut to 0x7F.
  EXPECT_EQ(QBUtils::makeColor(257, 0, 512 + 3, 0.5), 0x7F010003u);
  // An alpha above 1 is taken as a byte value instead of a fraction, so 200 becomes 0xC8.
  EXPECT_EQ(QBUtils::makeColor(1, 2, 3, 200), 0xC8010203u);
  struct Hsb {
    double h, s, v;
    uint32_t color;
  };
  for (const Hsb& c : {Hsb{0, 1, 1, 0xFFFF0000}, Hsb{120, 1, 1, 0xFF00FF00}, Hsb{240, 1, 1, 0xFF0000FF},
                       Hsb{360, 1, 1, 0xFFFF0000}, Hsb{60, 1, 1, 0xFFFFFF00}, Hsb{300, 1, 1, 0xFFFF00FF},
                       Hsb{0, 0, 0.5, 0xFF7F7F7F}}) {
    SCOPED_TRACE(c.h);
    EXPECT_EQ(QBUtils::makeColorFromHSB(c.h, c.s, c.v), c.color);
    // Grey has no hue to read back, and 360 gives the same red as 0, so neither can make the round
    // trip.
    if (c.s > 0 && c.h < 360) {
      auto hsb = QBUtils::getHSB(c.color);
      EXPECT_NEAR(hsb[0], c.h, 1e-9);
      EXPECT_NEAR(hsb[1], 1, 1e-9);
      EXPECT_NEAR(hsb[2], 1, 1e-9);
      EXPECT_NEAR(hsb[3], 1, 1e-9);
    }
  }
  auto wrapped = QBUtils::getHSB(0x80FF0080);
  // Red is the largest channel and blue exceeds green, so the raw hue is 60 * (0 - 128) / 255,
  // about -30.1, and wraps to about 329.9.
  EXPECT_NEAR(wrapped[0], 360 - 60 * 128.0 / 255, 1e-9);
  EXPECT_NEAR(wrapped[3], 128.0 / 255, 1e-9);
  // Black has a largest channel of 0, so saturation must be answered as 0 without dividing by it.
  EXPECT_EQ(QBUtils::getHSB(0)[1], 0);
  auto rgba = QBUtils::getRGBA(0x80FF8000);
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[1], 128);
  EXPECT_EQ(rgba[2], 0);
  EXPECT_NEAR(rgba[3], 128.0 / 255, 1e-12);
}

TEST(Utils, ClassNames) {
  QBGroup g;
  platform::DisplayObject node;
  EXPECT_EQ(QBUtils::getClassName(g), "QBGroup");
  EXPECT_EQ(QBUtils::getClassName(node), "platform.DisplayObject");
  EXPECT_EQ(QBUtils::getClassName(node, true), "DisplayObject");
  const QBBasic& asBasic = g;
  EXPECT_EQ(QBUtils::getClassName(asBasic), "QBGroup");  // the dynamic type
  EXPECT_TRUE(QBUtils::compareClassNames(asBasic, g));
  EXPECT_FALSE(QBUtils::compareClassNames(QBBasic(), g));

  EXPECT_FALSE(QBUtils::getClass("NoSuchType"));
  QBUtils::registerClass<QBGroup>();
  // Lookup by name yields a factory, which has to be registered first; an unknown name gives an
  // empty one that tests false.
  auto make = QBUtils::getClass("QBGroup");
  ASSERT_TRUE(make);
  auto made = make();
  EXPECT_NE(made->asGroup(), nullptr);
}

TEST(Utils, LinesAndRectangles) {
  // A negative distance counts as a fraction of the line's length: -0.5 of 10 moves the point 5
  // along.
  QBPoint m = QBUtils::movePointOnLine(0, 0, 10, 0, -0.5);
  EXPECT_EQ(m.x, 5);
  EXPECT_EQ(m.y, 0);
  EXPECT_EQ(QBUtils::movePointOnLine(2, 3, 10, 0, 0).x, 2);

  // The circle's centre is 3 away from the line, so radius 3 just touches, and touching counts as
  // a hit.
  EXPECT_TRUE(QBUtils::checkLineVSCircleIntersection(0, 0, 10, 0, 5, 3, 3));
  EXPECT_FALSE(QBUtils::checkLineVSCircleIntersection(0, 0, 10, 0, 5, 3, 2.99));
  EXPECT_FALSE(QBUtils::checkLineVSCircleIntersection(0, 0, 1, 0, 5, 0, 3.9));  // end clamps
  EXPECT_TRUE(QBUtils::checkLineVSCircleIntersection(0, 0, 1, 0, 5, 0, 4));
  EXPECT_FALSE(QBUtils::checkLineVSCircleIntersection(5, 0, 5, 0, 5, 0, 3));  // zero length
  EXPECT_EQ(QBUtils::dotProduct(1, 2, 3, 4), 11);

  QBRect r(0, 0, 10, 10);
  // Rectangles that only share an edge do not overlap, unlike the touching circle above.
  EXPECT_FALSE(r.overlaps(QBRect(10, 0, 5, 5)));
  EXPECT_TRUE(r.overlaps(QBRect(9.5, 0, 5, 5)));
  EXPECT_FALSE(r.overlaps(QBRect(0, -5, 5, 5)));
  EXPECT_TRUE(r.overlaps(QBRect(-4, -4, 5, 5)));
  EXPECT_EQ(QBRect(1, 2, 3, 4).right(), 4);
  EXPECT_EQ(QBRect(1, 2, 3, 4).bottom(), 6);

  QBPoint a(1, 2), b;
  EXPECT_EQ(&a.copyTo(b), &b);
  EXPECT_EQ(b.y, 2);
  platform::Point pp;
  a.copyToPlatform(pp);
  EXPECT_EQ(pp.x, 1);
  EXPECT_EQ(&b.make().copyFromPlatform(platform::Point{7, 8}), &b);
  EXPECT_EQ(b.x, 7);
  QBRect rc;
  platform::Rect pr{1, 2, 3, 4};
  EXPECT_EQ(rc.copyFromPlatform(pr).height, 4);
}

class LinesOnTheDebugLayer : public EngineFixture {};

TEST_F(LinesOnTheDebugLayer, CrossingLinesAreMarkedAndAnsweredFalse) {
  makeGame(nullptr);
  // The answer is false even though the lines cross; the crossing shows only as a marker added to
  // the debug layer, which is why a game must exist first.
  EXPECT_FALSE(QBUtils::checkLinesIntersection(0, 0, 10, 10, 0, 10, 10, 0));
  ASSERT_EQ(game->debugSprite->numChildren(), 1);
  auto marker = game->debugSprite->getChildAt(0);
  EXPECT_DOUBLE_EQ(marker->x(), 5);
  EXPECT_DOUBLE_EQ(marker->y(), 5);
  EXPECT_FALSE(QBUtils::checkLinesIntersection(0, 0, 10, 0, 0, 1, 10, 1));  // parallel
  EXPECT_EQ(game->debugSprite->numChildren(), 1);
}

class UnseededRandom : public ::testing::Test {
 protected:
  void use(std::vector<double> values) {
    platform::setRandomSource(std::make_shared<ScriptedRandom>(std::move(values)));
  }
  // The random source is global, so the scripted one is removed after each test to keep its values
  // out of later tests.
  void TearDown() override { platform::setRandomSource(nullptr); }
};

TEST_F(UnseededRandom, MathUtilsGetRandomRoundsHalfUp) {
  struct Case {
    double min, max, r, result;
  };
  // The result moves in whole steps from the minimum, which may itself be a fraction: 0.25 * 2 =
  // 0.5 rounds up to one step, giving 2.5, while 0.24 * 2 = 0.48 stays at 1.5.
  for (const Case& c :
       {Case{1.5, 3.5, 0.24, 1.5}, Case{1.5, 3.5, 0.25, 2.5}, Case{1.5, 3.5, 0.74, 2.5},
        Case{1.5, 3.5, 0.75, 3.5}, Case{0, 3, 0.16, 0}, Case{0, 3, 0.17, 1}, Case{0, 3, 0.99, 3}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.r);
    use({c.r});
    EXPECT_EQ(MathUtils::getRandom(c.min, c.max), c.result);
  }
}

TEST_F(UnseededRandom, ShuffleAndPickUseThePlatformSource) {
  const double seed = QBGlobals::globalSeed;
  // The two draws pick the indices to swap: 0.0 * 3 gives 0 and 0.99 * 3 = 2.97 gives 2, so one
  // swap exchanges the first and last elements.
  use({0.0, 0.99});
  std::vector<int> v{0, 1, 2};
  QBUtils::shuffle(v, 1);
  EXPECT_EQ(v, (std::vector<int>{2, 1, 0}));
  use({0.5});
  EXPECT_EQ(*QBUtils::getRandom(&v), 1);
  std::vector<int> none;
  EXPECT_EQ(QBUtils::getRandom(&none), nullptr);
  // The global seed must be untouched, since these draws come from the platform source; using the
  // seeded sequence here would shift its later values.
  EXPECT_EQ(QBGlobals::globalSeed, seed);
}

TEST(MathUtilsTest, FacingAnglesAndArrangements) {
  EXPECT_NEAR(MathUtils::rotateTowards(0, 0, 1, 0), 90, 1e-12);
  EXPECT_NEAR(MathUtils::rotateTowards(0, 0, 0, -1), 0, 1e-12);
  EXPECT_NEAR(MathUtils::rotateAway(0, 0, 1, 0), -90, 1e-12);
  EXPECT_NEAR(MathUtils::radiansToDegrees(MathUtils::degreesToRadians(33)), 33, 1e-12);

  std::vector<std::shared_ptr<platform::DisplayObject>> nodes;
  for (int i = 0; i < 4; ++i) nodes.push_back(std::make_shared<platform::DisplayObject>());
  nodes[1] = nullptr;  // skipped, still takes its place
  // Four places are spaced 90 degrees apart from angle 0, counting the null one. The last node
  // therefore sits at 270 degrees, at y = 50 - 10 = 40.
  MathUtils::arrangeDisplayObjectInCircle(QBPoint(100, 50), 10, 0, nodes);
  EXPECT_NEAR(nodes[0]->x(), 110, 1e-9);
  EXPECT_NEAR(nodes[2]->x(), 90, 1e-9);
  EXPECT_NEAR(nodes[3]->y(), 40, 1e-9);

  std::vector<std::shared_ptr<QBBasic>> arc{std::make_shared<QBBasic>(), std::make_shared<QBBasic>(),
                                            std::make_shared<QBBasic>()};
  // Both ends of the arc are occupied, so three elements are spaced by half of it: 0, 90 and 180
  // degrees.
  MathUtils::arrangeBaseElementInArc(QBPoint(0, 0), 10, 0, M_PI, arc);
  EXPECT_NEAR(arc[0]->x(), 10, 1e-9);
  EXPECT_NEAR(arc[1]->y(), 10, 1e-9);
  EXPECT_NEAR(arc[2]->x(), -10, 1e-9);
  std::vector<std::shared_ptr<QBBasic>> single{std::make_shared<QBBasic>()};
  // A lone element has no gap to divide the arc by and takes the start angle, here a quarter turn,
  // which puts it at y = 10.
  MathUtils::arrangeDisplayObjectInArc(QBPoint(0, 0), 10, M_PI / 2, M_PI, single);
  EXPECT_NEAR(single[0]->y(), 10, 1e-9);
}

}  // namespace
