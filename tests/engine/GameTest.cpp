// The game root: the fixed-step loop, state switching, resets, the seeded generator and
// focus handling, driven through a stage and a host timer the tests control.
#include "EngineTestSupport.h"

#include "engine/QBUtils.h"
#include "platform/display/Shape.h"

#include <stdexcept>

namespace {

// States are created and destroyed by the game root, so their records live outside them and
// survive a switch. GameTest::SetUp clears both.
std::vector<std::string> gLog;
int gUpdates = 0;

// Logs its life cycle and counts fixed steps. update() and destroy() pass on to QBState, which the
// tests with added members rely on. onStageAtCreate starts true, so reading false proves that
// create() ran and found no stage.
class RecordingState : public QBState {
 public:
  explicit RecordingState(std::string l = "initial") : label(std::move(l)) {}
  void create() override {
    gLog.push_back("create:" + label);
    onStageAtCreate = stage() != nullptr;
  }
  void update() override {
    ++gUpdates;
    QBState::update();
  }
  void destroy() override {
    gLog.push_back("destroy:" + label);
    QBState::destroy();
  }
  void onFocus() override { gLog.push_back("focus:" + label); }
  void onFocusLost() override { gLog.push_back("focusLost:" + label); }
  std::string label;
  bool onStageAtCreate = true;
};

// A type of its own, so that a reset can be seen to rebuild the type switched to rather than the
// initial one.
class OtherState : public RecordingState {
 public:
  OtherState() : RecordingState("other") {}
};

class UnregisteredState : public RecordingState {
 public:
  UnregisteredState() : RecordingState("unregistered") {}
};

// Runs a callable in its update hook.
class Hook : public QBBasic {
 public:
  explicit Hook(std::function<void()> f) : fn(std::move(f)) {}
  void update() override { fn(); }
  std::function<void()> fn;
};

class GameTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    gLog.clear();
    gUpdates = 0;
  }
  void startGame(unsigned stepRate = 60, unsigned frameRate = 60) {
    makeGame([] { return std::make_shared<RecordingState>(); }, stepRate, frameRate);
    frame(0);  // the first attached frame starts the loop; steps begin at the next one
  }
  // Counts steps through the global counter, so the result also holds when the state is replaced
  // within the frame.
  int stepsIn(uint64_t ms) {
    int before = gUpdates;
    frame(ms);
    return gUpdates - before;
  }
  std::shared_ptr<RecordingState> current() {
    return std::dynamic_pointer_cast<RecordingState>(QBGlobals::state());
  }
};

// The step is 1000 / rate cut to whole milliseconds, so 60 steps a second give 16 ms and a true
// rate of 1000 / 16 = 62.5. The bank starts with one full step. In the last case the cap equals
// the 33 ms step, so one step can still be paid for.
TEST_F(GameTest, StepLengthAndCapFollowTheRates) {
  struct Case {
    unsigned stepRate, frameRate, step, cap;
    double framerate;
  };
  for (const Case& c :
       {Case{60, 60, 16, 32, 62.5}, Case{60, 30, 16, 65, 62.5}, Case{30, 60, 33, 33, 1000.0 / 33}}) {
    SCOPED_TRACE(testing::Message() << c.stepRate << " steps, " << c.frameRate << " fps");
    game = std::make_shared<QBGame>(800, 480, nullptr, c.stepRate, c.frameRate);
    EXPECT_EQ(game->stepMs(), c.step);
    EXPECT_EQ(game->maxAccumulation(), c.cap);
    EXPECT_EQ(game->accumulator(), static_cast<int>(c.step));
    EXPECT_DOUBLE_EQ(QBGlobals::framerate(), c.framerate);
  }
}

TEST_F(GameTest, BuildingTheRootEmptiesTheFactoryCacheFirst) {
  int resets = 0;
  // A dummy address that is only compared, never dereferenced. The hook replaces it with whatever
  // root is registered when the cache is emptied.
  QBGame* gameAtReset = reinterpret_cast<QBGame*>(1);
  QBGlobals::resetFactoryCacheHook = [&] {
    ++resets;
    gameAtReset = QBGlobals::game();
  };
  game = std::make_shared<QBGame>(800, 480, nullptr);
  EXPECT_EQ(resets, 1);
  EXPECT_NE(gameAtReset, game.get());  // before the root is registered
  EXPECT_EQ(QBGlobals::game(), game.get());
  EXPECT_EQ(game->getChildAt(0), game->debugSprite);
  EXPECT_FALSE(game->debugSprite->mouseEnabled());
  EXPECT_FALSE(game->debugSprite->mouseChildren());
}

// Each gap is added to the bank, the bank is cut to the cap, and whole 16 ms steps are taken from
// it. At 60 fps the first 100 ms gap makes 16 + 100 = 116, cut to 32: two steps, nothing left. At
// 30 fps it is cut to 65: four steps and 1 ms over.
TEST_F(GameTest, StepsPerFrameAndCarriedRemainder) {
  struct Case {
    const char* name;
    unsigned frameRate;
    std::vector<uint64_t> gaps;
    std::vector<int> steps;
    int remainder;
  };
  const Case cases[] = {
      {"first frame spends the initial bank", 60, {0}, {1}, 0},
      {"a long gap is cut to two steps", 60, {100}, {2}, 0},
      {"10 ms on an empty bank runs nothing", 60, {100, 10}, {2, 0}, 10},
      {"the remainder completes a later step", 60, {100, 10, 10}, {2, 0, 1}, 4},
      {"6 ms banked plus 10 ms make one step", 60, {100, 6, 10}, {2, 0, 1}, 0},
      {"steady 16 ms frames", 60, {16, 16, 16}, {2, 1, 1}, 0},
      {"the 30 fps cap is 65 ms", 30, {100}, {4}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row needs a fresh root with a full bank, so the fixture is set up and torn down by
    // hand inside the framework's own calls. TearDown must therefore cope with a game that is
    // already gone.
    SetUp();
    startGame(60, c.frameRate);
    std::vector<int> steps;
    for (uint64_t gap : c.gaps) steps.push_back(stepsIn(gap));
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(game->accumulator(), c.remainder);
    TearDown();
  }
}

// Whole milliseconds make the gaps 16 or 17 ms. In 24 frames 400 ms pass, which is 25 steps of 16
// ms, so one frame in that span must run two.
TEST_F(GameTest, SteadySixtyFramesPerSecondDoublesAboutOnceInTwentyFourFrames) {
  startGame();
  auto timeOf = [](uint64_t i) { return i * 1000 / 60; };  // a millisecond timer at 60 Hz
  host.now = 0;
  int doubles = 0, total = 0;
  for (uint64_t i = 1; i <= 241; ++i) {
    int n = stepsIn(timeOf(i) - host.now);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 2);
    // The first frame also spends the initial bank and always runs two steps, so it is left out of
    // the totals.
    if (i > 1) {
      total += n;
      doubles += n == 2;
    }
  }
  EXPECT_EQ(total, 250);  // 4000 ms of 16 ms steps after the first frame
  EXPECT_EQ(doubles, 10);
}

TEST_F(GameTest, NothingRunsUntilTheRootIsAttached) {
  // A rate unlike the root's 30 shows that the stage is changed when the loop starts, not when the
  // root is built.
  stage->setFrameRate(24);
  game = std::make_shared<QBGame>(
      800, 480, [] { return std::make_shared<RecordingState>(); }, 60, 30);
  EXPECT_EQ(QBGlobals::stage(), nullptr);
  EXPECT_EQ(QBGlobals::displayFramerate(), 0);
  frame(16);
  frame(16);
  EXPECT_EQ(gUpdates, 0);
  EXPECT_TRUE(gLog.empty());

  stage->addChild(game);
  frame(16);  // starts the loop, runs no step yet
  EXPECT_EQ(gUpdates, 0);
  EXPECT_EQ(QBGlobals::stage(), stage.get());
  EXPECT_EQ(stage->frameRate(), 30);
  EXPECT_EQ(QBGlobals::displayFramerate(), 30);
  frame(16);
  EXPECT_EQ(gLog, std::vector<std::string>{"create:initial"});
  EXPECT_EQ(gUpdates, 2);  // the initial bank of one step plus 16 ms
}

// Time scale changes the length of a step, not the number of steps: at 0.5 a 16 ms frame still
// runs one step, which hands 0.008 s to the animation clock. The first frame runs two steps and so
// gives two entries.
TEST_F(GameTest, UpdateSetsElapsedAndAdvancesTheAnimationClock) {
  std::vector<double> clock;
  QBGlobals::animationClock = [&](double s) { clock.push_back(s); };
  startGame();
  frame(16);
  ASSERT_EQ(clock.size(), 2u);
  EXPECT_DOUBLE_EQ(QBGlobals::elapsed, 0.016);
  QBGlobals::timeScale = 0.5;
  frame(16);
  EXPECT_DOUBLE_EQ(QBGlobals::elapsed, 0.008);
  EXPECT_EQ(clock, (std::vector<double>{0.016, 0.016, 0.008}));
}

TEST_F(GameTest, SwitchCreatesBeforeAttachingAndKeepsTheDebugLayerOnTop) {
  startGame();
  frame(16);
  auto first = current();
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->onStageAtCreate);
  // The state sits directly beneath the debug layer, which stays the last child so that its
  // drawings cover the state.
  EXPECT_EQ(game->getChildIndex(first.get()), game->numChildren() - 2);
  EXPECT_EQ(game->getChildAt(game->numChildren() - 1), game->debugSprite);

  // Left on the debug layer to show that a switch empties it; drawings of the old state must not
  // stay over the new one.
  game->debugSprite->addChild(std::make_shared<platform::DisplayObject>());
  QBGlobals::switchState(std::make_shared<RecordingState>("next"));
  frame(16);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(game->debugSprite->numChildren(), 0);
  EXPECT_EQ(current()->label, "next");
  EXPECT_EQ(game->getChildAt(game->numChildren() - 1), game->debugSprite);
  EXPECT_EQ(gLog, (std::vector<std::string>{"create:initial", "destroy:initial", "create:next"}));
}

TEST_F(GameTest, TheScreenReadyHookBelongsToItsRootAndGoesWithIt) {
  int ready = 0;
  game = std::make_shared<QBGame>(
      800, 480, [] { return std::make_shared<RecordingState>(); }, 60, 60, [&ready] { ++ready; });
  stage->addChild(game);
  frame(0);
  frame(16);
  EXPECT_EQ(ready, 1) << "after the initial state is set up";
  QBGlobals::switchState(std::make_shared<RecordingState>("next"));
  frame(16);
  EXPECT_EQ(ready, 2);

  // A later root (the gallery after the game, a test's own) runs only what it was given.
  game->removeFromParent();
  game.reset();
  makeGame([] { return std::make_shared<RecordingState>(); });
  frame(0);
  frame(16);
  QBGlobals::switchState(std::make_shared<RecordingState>("other"));
  frame(16);
  EXPECT_EQ(current()->label, "other");
  EXPECT_EQ(ready, 2);
}

// Requests overwrite each other until a step begins. The state "a" is dropped without create() or
// destroy(), so a state must not count on destroy() to release what its constructor took.
TEST_F(GameTest, OnlyTheLastRequestOfAStepTakesEffect) {
  startGame();
  frame(16);
  auto initial = current();
  QBGlobals::switchState(std::make_shared<RecordingState>("a"));
  QBGlobals::switchState(std::make_shared<RecordingState>("b"));
  frame(16);
  EXPECT_EQ(gLog, (std::vector<std::string>{"create:initial", "destroy:initial", "create:b"}));

  // Asking for the state already running is ignored: it is neither destroyed nor created again.
  QBGlobals::switchState(QBGlobals::state());
  frame(16);
  EXPECT_EQ(gLog.size(), 3u);
}

// The first step puts the initial state in place of any earlier request, so a switch only counts
// once the first step has run.
TEST_F(GameTest, ARequestBeforeTheFirstStepLosesToTheInitialState) {
  makeGame([] { return std::make_shared<RecordingState>(); });
  QBGlobals::switchState(std::make_shared<RecordingState>("early"));
  frame(0);
  frame(16);
  EXPECT_EQ(gLog, std::vector<std::string>{"create:initial"});
  EXPECT_EQ(current()->label, "initial");
}

// A request is carried out at the start of the next step. The second hook still runs after the
// first has asked for the switch, and the new state gets its first update in the same step that
// installs it.
TEST_F(GameTest, ASwitchRequestedMidStepLetsTheOldStateFinishTheStep) {
  startGame();
  frame(16);
  auto old = current();
  int laterMemberRuns = 0;
  old->add(std::make_shared<Hook>([] { QBGlobals::switchState(std::make_shared<RecordingState>("next")); }));
  old->add(std::make_shared<Hook>([&] { ++laterMemberRuns; }));
  EXPECT_EQ(stepsIn(16), 1);
  EXPECT_EQ(laterMemberRuns, 1);
  EXPECT_EQ(current(), old);
  EXPECT_EQ(stepsIn(16), 1);
  EXPECT_EQ(current()->label, "next");
  EXPECT_EQ(laterMemberRuns, 1);
}

TEST_F(GameTest, ResetGameBuildsAFreshInitialStateWithANewSeed) {
  startGame();
  frame(16);
  auto before = current();
  // Changed beforehand so that the return to 1 can be seen. The scripted source makes the new seed
  // predictable and shows that it is drawn from the platform's random source.
  QBGlobals::timeScale = 3;
  platform::setRandomSource(std::make_shared<ScriptedRandom>(std::vector<double>{0.25}));
  QBGlobals::resetGame();
  frame(16);
  EXPECT_NE(current(), before);
  EXPECT_EQ(current()->label, "initial");
  EXPECT_EQ(QBGlobals::timeScale, 1);
  EXPECT_EQ(QBGlobals::globalSeed, 0.25);
  EXPECT_EQ(gLog, (std::vector<std::string>{"create:initial", "destroy:initial", "create:initial"}));
}

// A reset needs a way to build the state's type again. The initial state can be rebuilt, and
// switching with a pointer to the concrete type is enough for that type; a pointer to plain
// QBState hides it.
TEST_F(GameTest, ResetStateRemakesTheCurrentStatesType) {
  startGame();
  frame(16);
  auto initial = current();
  QBGlobals::resetState();
  frame(16);
  EXPECT_NE(current(), initial);
  EXPECT_EQ(current()->label, "initial");

  // A state switched to by its own type can be reset without registering it.
  QBGlobals::switchState(std::make_shared<OtherState>());
  frame(16);
  auto other = current();
  QBGlobals::resetState();
  frame(16);
  EXPECT_NE(current(), other);
  EXPECT_NE(std::dynamic_pointer_cast<OtherState>(current()), nullptr);

  // One handed over as a plain state, of a type nobody registered, cannot.
  QBGlobals::switchState(std::shared_ptr<QBState>(std::make_shared<UnregisteredState>()));
  frame(16);
  // The error comes straight from the call, not from the next frame.
  EXPECT_THROW(QBGlobals::resetState(), std::logic_error);
}

// Each result is stored as the next seed, so equal seeds give equal sequences. srand() gives the
// same first value from 0.5, as it takes its seed as an argument.
TEST(SeededGenerator, FirstValuesFromOneHalf) {
  QBGlobals::globalSeed = 0.5;
  EXPECT_DOUBLE_EQ(QBGlobals::random(), 0.4999837900977506);
  EXPECT_DOUBLE_EQ(QBGlobals::random(), 0.3714503954963062);
  EXPECT_DOUBLE_EQ(QBGlobals::random(), 0.7479848483335156);
  EXPECT_DOUBLE_EQ(QBGlobals::globalSeed, 0.7479848483335156);
  EXPECT_DOUBLE_EQ(QBUtils::srand(0.5), 0.4999837900977506);
}

TEST(SeededGenerator, ShuffleDrawsIThenJ) {
  // From 0.5 the draws are 0.49998 (i = 2 of 5) and 0.37145 (j = 1).
  QBGlobals::globalSeed = 0.5;
  std::vector<int> v{0, 1, 2, 3, 4};
  // One round is one swap: i = trunc(0.49998 x 5) = 2 and j = trunc(0.37145 x 5) = 1, so the 2 and
  // the 1 change places. The vector is changed in place and returned by reference.
  EXPECT_EQ(&QBGlobals::shuffle(v, 1), &v);
  EXPECT_EQ(v, (std::vector<int>{0, 2, 1, 3, 4}));
  QBGlobals::shuffle(v, 0);
  EXPECT_EQ(v, (std::vector<int>{0, 2, 1, 3, 4}));
}

TEST(SeededGenerator, GetRandomPicksWithinTheRange) {
  std::vector<int> five{10, 11, 12, 13, 14};
  for (int i = 0; i < 50; ++i) {
    // A length of 10 from index 2 runs past the end and is cut to the three elements left, so only
    // 12, 13 or 14 can come out.
    const int* p = QBGlobals::getRandom(&five, 2, 10);
    ASSERT_NE(p, nullptr);
    EXPECT_GE(*p, 12);
  }
  QBGlobals::globalSeed = 0.5;
  EXPECT_EQ(*QBGlobals::getRandom(&five, 1, 2), 11);  // 1 + trunc(0.49998 * 2)
  std::vector<int> empty;
  // A pick that fails must leave the seed alone, or every later draw in a seeded run would shift.
  double seed = QBGlobals::globalSeed;
  EXPECT_EQ(QBGlobals::getRandom(&empty), nullptr);
  EXPECT_EQ(QBGlobals::getRandom(&five, 7), nullptr);
  EXPECT_EQ(QBGlobals::getRandom(static_cast<std::vector<int>*>(nullptr)), nullptr);
  EXPECT_EQ(QBGlobals::globalSeed, seed);  // nothing to pick draws nothing
}

class FocusTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Installed after the base SetUp has saved the real hook, which TearDown puts back; the lambda
    // holds this fixture and must not outlive it.
    QBGlobals::animationTimeScale = [this](double s) { animationScale = s; };
    startGame(60, 60);
    // Creates the initial state, which the focus calls need as their receiver, and leaves the bank
    // empty: 16 + 16 ms pay for exactly two steps.
    frame(16);
  }
  double animationScale = 1;
};

TEST_F(FocusTest, LossMutesSlowsAndLetsTheStateReact) {
  stage->deactivate();
  EXPECT_TRUE(platform::SoundManager::instance().muted());
  EXPECT_DOUBLE_EQ(animationScale, 0.01);
  EXPECT_EQ(host.pointerShows, 1);
  EXPECT_EQ(stage->frameRate(), 10);
  EXPECT_EQ(gLog.back(), "focusLost:initial");
  // The loop keeps stepping: a 100 ms frame is cut to two steps.
  EXPECT_EQ(stepsIn(100), 2);

  // An odd tween speed set while unfocused shows that regaining focus sets it to 1 rather than
  // leaving it as found.
  platform::Tweens::setTimeScale(0.25);
  stage->activate();
  EXPECT_FALSE(platform::SoundManager::instance().muted());
  EXPECT_DOUBLE_EQ(animationScale, 1);
  EXPECT_EQ(platform::Tweens::timeScale(), 1);
  EXPECT_EQ(stage->frameRate(), 60);
  EXPECT_EQ(gLog.back(), "focus:initial");
}

TEST_F(FocusTest, ARestingRateIsShownWhileFocusedAndItsLongerFramesKeepEveryStep) {
  // Rates and frame lengths: a resting 20 fps gives 50 ms frames, each three steps (the bank's
  // cap widens with the rate), as many a second as at 60.
  game->setRestingFramerate(20);
  EXPECT_EQ(stage->frameRate(), 20);
  EXPECT_EQ(game->focusedFramerate(), 20u);
  int steps = 0;
  // Every 50 ms frame pays for three steps and carries 2 ms more, so now and then a frame runs
  // four. Over 1000 ms that makes 62 x 16 = 992, with 8 ms left.
  for (int i = 0; i < 20; ++i) steps += stepsIn(50);
  EXPECT_EQ(steps, 62) << "1000 ms of 16 ms steps, the remainder carried";

  // Focus loss shows 10 fps and keeps its own cap, as without a resting rate; regaining focus
  // goes back to the resting rate, not to the full one.
  stage->deactivate();
  EXPECT_EQ(stage->frameRate(), 10);
  // The first frame after the change is not checked, since it may still cover an interval begun at
  // the old rate; the next one must obey the 32 ms cap.
  stepsIn(100);
  EXPECT_EQ(stepsIn(100), 2);
  stage->activate();
  EXPECT_EQ(stage->frameRate(), 20);
  stepsIn(50);

  // The full rate again: the first frame still brings a resting interval and keeps its steps;
  // after it the full rate's cap holds.
  game->setRestingFramerate(0);
  EXPECT_EQ(stage->frameRate(), 60);
  // The remainder is read instead of assumed, because it decides between three and four steps: 50
  // ms alone gives three, and 14 ms or more carried gives a fourth.
  const int carried = game->accumulator();
  EXPECT_EQ(stepsIn(50), (carried + 50) / 16);
  EXPECT_EQ(stepsIn(50), 2);

  // A rate above the full one is no rest; a state switch ends any request.
  game->setRestingFramerate(120);
  EXPECT_EQ(stage->frameRate(), 60);
  game->setRestingFramerate(15);
  QBGlobals::switchState(std::make_shared<OtherState>());
  stepsIn(16);
  EXPECT_EQ(gLog.back(), "create:other");
  EXPECT_EQ(game->restingFramerate(), 0u);
  EXPECT_EQ(stage->frameRate(), 60);
}

// The exit runs on the tween clock, so the test advances that clock directly: 299.5 s is too
// early, 300.5 s is past the limit. FakeHost only counts exits, which lets the test check that
// there is no second one.
TEST_F(FocusTest, ExitComesThreeHundredSecondsAfterLoss) {
  stage->deactivate();
  platform::Tweens::advance(299.5);
  EXPECT_EQ(host.exits, 0);
  platform::Tweens::advance(1);
  EXPECT_EQ(host.exits, 1);
  platform::Tweens::advance(1000);
  EXPECT_EQ(host.exits, 1);
}

// Each loss schedules its own delayed exit without replacing the earlier one, so regaining focus
// has to cancel them all, not just the latest.
TEST_F(FocusTest, OneRegainCancelsEveryPendingExit) {
  stage->deactivate();
  stage->deactivate();
  EXPECT_EQ(platform::Tweens::activeCount(), 2u);
  platform::Tweens::advance(299);
  stage->activate();
  platform::Tweens::advance(1000);
  EXPECT_EQ(host.exits, 0);
  EXPECT_EQ(platform::Tweens::activeCount(), 0u);
}

// The exits are due at 300 s and 400 s. At 301 s the first one runs and cancels the other, so
// nothing more happens at 601 s.
TEST_F(FocusTest, TwoLossesWithoutRegainExitOnce) {
  stage->deactivate();
  platform::Tweens::advance(100);
  stage->deactivate();
  platform::Tweens::advance(201);  // the first exit falls due and cancels the second
  EXPECT_EQ(host.exits, 1);
  platform::Tweens::advance(300);
  EXPECT_EQ(host.exits, 1);
}

// The pending exit is counted among the active tweens, yet killAll() spares it. Otherwise a level
// ending in the background would leave the program running for good.
TEST_F(FocusTest, StoppingEveryTweenKeepsThePendingExit) {
  // A level's end (or a cutscene's) stops every tween and delayed call of the game at once.
  stage->deactivate();
  platform::Tweens::killAll();
  platform::Tweens::advance(301);
  EXPECT_EQ(host.exits, 1);

  // Regaining focus still cancels it.
  stage->deactivate();
  platform::Tweens::killAll();
  stage->activate();
  platform::Tweens::advance(301);
  EXPECT_EQ(host.exits, 1);
}

TEST_F(FocusTest, APendingExitDiesWithTheRoot) {
  stage->deactivate();
  // Both the stage and the fixture hold the root, so both references must go before it is
  // destroyed. The delayed call must then drop out instead of reaching a dead root.
  game->removeFromParent();
  game = nullptr;
  platform::Tweens::advance(400);
  EXPECT_EQ(host.exits, 0);
}

// By default each drawing becomes a new child and is returned. With the last argument false it
// goes into the target itself, whose own alpha is then changed. That needs a Shape: a plain
// DisplayObject gives null.
TEST_F(GameTest, DebugDrawingsGoIntoANewChildOrTheTargetItself) {
  auto target = std::make_shared<platform::DisplayObject>();
  auto circle = QBGlobals::drawCircle(target, 10, 0x55555555, 0.4);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->parent(), target.get());
  EXPECT_FALSE(circle->empty());
  EXPECT_DOUBLE_EQ(circle->alpha(), 0.4);
  auto bounds = circle->contentBounds();
  EXPECT_NEAR(bounds.x + bounds.width / 2, 0, 1e-9);  // centred on the origin

  auto rect = QBGlobals::drawRectangle(target, 30, 20);
  EXPECT_EQ(target->numChildren(), 2);
  // Unlike the circle, the rectangle is not centred: it reaches at least 30 units to the right of
  // the origin, its full width.
  EXPECT_GE(rect->contentBounds().right(), 30);

  auto own = std::make_shared<platform::Shape>();
  EXPECT_EQ(QBGlobals::drawLine(own, 0, 0, 5, 5, 0x55555555, 0.5, 0x777777, false), own);
  EXPECT_EQ(own->numChildren(), 0);
  EXPECT_FALSE(own->empty());
  EXPECT_DOUBLE_EQ(own->alpha(), 0.5);
  EXPECT_EQ(QBGlobals::drawCircle(target, 3, 0x55555555, 1, 0x777777, false), nullptr);
}

}  // namespace
