// Groups: slot reuse, growth, bounded recycling, the update pass's rules, searches, counts,
// sorting and the bulk operations.
#include "engine/QBGlobals.h"
#include "engine/QBGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Shared log of hook calls in the order they happen, each entry a hook name, a colon and the
// member's label. It outlives a single test, so it has to be emptied before a new sequence is
// compared.
std::vector<std::string> gTrace;

// None of these overrides calls the base class. In particular destroy() only counts and logs, so
// the flags of a destroyed Member stay readable afterwards.
class Member : public QBBasic {
 public:
  explicit Member(std::string n = "m") : label(std::move(n)) {}
  void preUpdate() override { gTrace.push_back("pre:" + label); }
  void update() override {
    gTrace.push_back("update:" + label);
    // Runs after the log entry, so an update that removes its own member or destroys the group is
    // still recorded.
    if (onUpdate) onUpdate();
  }
  void postUpdate() override { gTrace.push_back("post:" + label); }
  void destroy() override {
    ++destroyed;
    gTrace.push_back("destroy:" + label);
  }
  std::string label;
  std::function<void()> onUpdate;
  int destroyed = 0;
};

// A second type, needed to tell a recycle that filters by type from one that does not.
class OtherMember : public QBBasic {};

std::shared_ptr<Member> member(const std::string& label) { return std::make_shared<Member>(label); }

// Keeps the entries that start with "update:" and cuts those 7 characters off, so "update:a"
// becomes "a" and the pre, post and destroy entries drop out.
std::vector<std::string> updatesOnly() {
  std::vector<std::string> out;
  for (const auto& t : gTrace)
    if (t.rfind("update:", 0) == 0) out.push_back(t.substr(7));
  return out;
}

class GroupTest : public ::testing::Test {
 protected:
  void SetUp() override { gTrace.clear(); }
};

// A maximum of 0 means no limit, so the slots grow 1, 2, 4, 8. With a maximum of 3 the step from 2
// to 4 is cut to 3, and the fourth and fifth adds change neither the slots nor the length.
TEST_F(GroupTest, AddGrowsByDoublingAndStopsAtTheMaximum) {
  struct Case {
    unsigned maxSize;
    std::vector<size_t> slotCounts;  // after each add
    std::vector<int> lengths;
  };
  for (const Case& c :
       {Case{0, {1, 2, 4, 4, 8}, {1, 2, 3, 4, 5}}, Case{3, {1, 2, 3, 3, 3}, {1, 2, 3, 3, 3}}}) {
    SCOPED_TRACE(c.maxSize);
    QBGroup g(c.maxSize);
    for (size_t i = 0; i < c.slotCounts.size(); ++i) {
      auto m = member("m");
      EXPECT_EQ(g.add(m), m);
      EXPECT_EQ(g.members.size(), c.slotCounts[i]);
      EXPECT_EQ(g.length, c.lengths[i]);
    }
  }
  QBGroup full(1);
  full.add(member("a"));
  auto extra = member("b");
  EXPECT_EQ(full.add(extra), extra);  // returned, not stored
  EXPECT_EQ(full.members[0]->toString(), "Member");
  EXPECT_NE(full.members[0], extra);
}

TEST_F(GroupTest, AddReusesTheLowestEmptySlotAndIgnoresDuplicates) {
  QBGroup g;
  std::vector<std::shared_ptr<Member>> m;
  // Four adds fill the 4 slots exactly, so a duplicate that was stored by mistake would show up as
  // growth to 8.
  for (int i = 0; i < 4; ++i) m.push_back(g.add(member(std::to_string(i))));
  EXPECT_EQ(g.add(m[2]), m[2]);
  EXPECT_EQ(g.length, 4);
  EXPECT_EQ(g.members.size(), 4u);

  // Without the splice flag, remove() only empties the slot and leaves length at 4. That is why
  // the next add can land in slot 1 without changing the length.
  EXPECT_EQ(g.remove(m[1]), m[1]);
  EXPECT_EQ(g.members[1], nullptr);
  EXPECT_EQ(g.getFirstNull(), 1);
  auto fifth = g.add(member("4"));
  EXPECT_EQ(g.members[1], fifth);
  EXPECT_EQ(g.length, 4);
  EXPECT_EQ(g.getFirstNull(), -1);
  EXPECT_EQ(g.remove(m[1]), nullptr);  // no longer held
}

TEST_F(GroupTest, SpliceRemovalShiftsLaterMembersDown) {
  QBGroup g;
  auto a = g.add(member("a")), b = g.add(member("b")), c = g.add(member("c"));
  // The second argument asks for a splice: the slot itself goes, so length drops from 3 to 2.
  EXPECT_EQ(g.remove(a, true), a);
  EXPECT_EQ(g.length, 2);
  EXPECT_EQ(g.members[0], b);
  EXPECT_EQ(g.members[1], c);
  // Taking a member out does not destroy it; that stays with whoever still holds it.
  EXPECT_EQ(a->destroyed, 0);
}

TEST_F(GroupTest, ReplaceUsesTheOldMembersSlot) {
  QBGroup g;
  auto a = g.add(member("a")), b = g.add(member("b"));
  auto n = member("n");
  EXPECT_EQ(g.replace(a, n), n);
  EXPECT_EQ(g.members[0], n);
  // Since a is no longer held there is no slot to reuse, so the new member is not stored and null
  // comes back.
  EXPECT_EQ(g.replace(a, member("x")), nullptr);
  EXPECT_EQ(g.members[1], b);
}

TEST_F(GroupTest, BoundedRecycleHandsOutSlotsInTurnWhateverTheirFlags) {
  QBGroup g(2);
  // While the group has room, each typed call creates a member, even though the earlier ones could
  // be handed out.
  auto first = g.recycle<Member>();
  auto second = g.recycle<Member>();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  first->kill();
  second->active = false;
  std::vector<std::shared_ptr<QBBasic>> got;
  // Once full, the group walks its slots in a circle: slot 0, slot 1, then slot 0 again. Dead or
  // inactive members are handed out like the rest.
  for (int i = 0; i < 3; ++i) got.push_back(g.recycle());
  EXPECT_EQ(got, (std::vector<std::shared_ptr<QBBasic>>{first, second, first}));
  EXPECT_FALSE(first->alive);  // recycling never revives

  QBGroup untyped(2);
  // With no type given the group cannot create anything, so the empty group returns null and stays
  // empty.
  EXPECT_EQ(untyped.recycle(), nullptr);
  EXPECT_EQ(untyped.length, 0);
}

TEST_F(GroupTest, UnboundedRecycleReusesAnAvailableMemberOfTheType) {
  QBGroup g;
  auto a = g.add(member("a"));
  // a still exists and is therefore not available, which forces a new member into the second slot.
  auto made = g.recycle<Member>();
  ASSERT_TRUE(made);
  EXPECT_NE(made, a);
  EXPECT_EQ(g.length, 2);

  auto other = g.add(std::make_shared<OtherMember>());
  other->kill();
  EXPECT_EQ(g.recycle(), other);  // no type: any member that does not exist
  a->kill();
  // Recycling leaves exists false, so the caller has to revive the member. Until then the same one
  // is found again, as the getFirstAvailable() calls below show.
  EXPECT_EQ(g.recycle<Member>(), a);
  EXPECT_FALSE(a->exists);
  EXPECT_EQ(g.length, 3);
  EXPECT_EQ(g.getFirstAvailable<Member>(), a);
  EXPECT_EQ(g.getFirstAvailable(), a);
}

TEST_F(GroupTest, UpdateRunsTheThreeHooksPerMemberInSlotOrder) {
  QBGroup g;
  g.add(member("a"));
  auto skipped = g.add(member("b"));
  g.add(member("c"));
  skipped->active = false;
  g.update();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"pre:a", "update:a", "post:a", "pre:c", "update:c", "post:c"}));
  EXPECT_EQ(g.countLiving(), 3);  // inactive members still count
  // Switching active back on leaves exists as the only reason for the skip in the second pass.
  skipped->active = true;
  skipped->exists = false;
  gTrace.clear();
  g.update();
  EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"a", "c"}));
}

// The pass goes by slot index and reads the current length at each step. After b's update the
// slots are b, c, d and the next index is 2, which is d.
TEST_F(GroupTest, UpdatePassFollowsAddsAndSpliceRemovals) {
  QBGroup g;
  auto a = g.add(member("a")), b = g.add(member("b")), c = g.add(member("c"));
  auto d = member("d");
  // b splices a away: c moves into b's slot and is skipped this pass; b appends d, which runs.
  b->onUpdate = [&] {
    g.remove(a, true);
    g.add(d);
  };
  g.update();
  EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"a", "b", "d"}));
  gTrace.clear();
  b->onUpdate = nullptr;
  g.update();
  EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(GroupTest, AMemberMayRemoveItselfOrDestroyTheGroupDuringUpdate) {
  QBGroup g;
  auto a = g.add(member("a"));
  g.add(member("b"));
  // A shared pointer captured in a's own callback would make a keep itself alive, and the
  // expired() check could not succeed.
  std::weak_ptr<Member> watch = a;
  a->onUpdate = [&g, watch] { g.remove(watch.lock()); };
  a = nullptr;  // the group held the only reference
  // The running callback is stored inside the member it removes, so the pass itself must hold the
  // member until its hooks are done. The slot is emptied, not spliced, so b still gets its turn.
  g.update();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"a", "b"}));

  QBGroup h;
  auto x = h.add(member("x"));
  h.add(member("y"));
  // Destroying the group empties it in the middle of the pass, so y is not updated.
  x->onUpdate = [&] { h.destroy(); };
  std::weak_ptr<Member> watchX = x;
  x = nullptr;
  gTrace.clear();
  h.update();
  EXPECT_EQ(updatesOnly(), std::vector<std::string>{"x"});
  EXPECT_EQ(gTrace.back(), "post:x");  // its last hook still ran on a live object
  EXPECT_EQ(h.length, 0);
  EXPECT_TRUE(watchX.expired());

  // A member that takes a later one out: the later one is not updated and is freed after
  // the pass.
  QBGroup k;
  auto first = k.add(member("first"));
  std::weak_ptr<Member> second = k.add(member("second"));
  // Replacing with null empties the slot ahead of the pass, while the group held the only lasting
  // reference to that member.
  first->onUpdate = [&] { k.replace(second.lock(), nullptr); };
  gTrace.clear();
  k.update();
  EXPECT_EQ(updatesOnly(), std::vector<std::string>{"first"});
  EXPECT_TRUE(second.expired());
}

TEST_F(GroupTest, SearchesAndCountsSkipEmptySlots) {
  QBGroup g;
  // -1 means there is no member at all, while 0 means there are members but none that match.
  EXPECT_EQ(g.countLiving(), -1);
  EXPECT_EQ(g.countDead(), -1);
  EXPECT_EQ(g.getFirstExtant(), nullptr);

  auto a = g.add(member("a"));
  a->kill();
  EXPECT_EQ(g.countLiving(), 0);
  EXPECT_EQ(g.countDead(), 1);
  EXPECT_EQ(g.getFirstAlive(), nullptr);
  EXPECT_EQ(g.getFirstDead(), a);

  auto b = g.add(member("b"));
  auto c = g.add(member("c"));
  c->alive = false;  // dead but existing
  EXPECT_EQ(g.getFirstExtant(), b);
  EXPECT_EQ(g.getFirstAlive(), b);
  EXPECT_EQ(g.countLiving(), 1);
  // The count goes by alive alone: a was killed and c only lost its flag, yet both count as dead.
  EXPECT_EQ(g.countDead(), 2);

  for (auto& m : {std::shared_ptr<QBBasic>(a), std::shared_ptr<QBBasic>(b), std::shared_ptr<QBBasic>(c)})
    g.remove(m);
  EXPECT_EQ(g.countLiving(), -1);  // every slot empty
  EXPECT_EQ(g.getFirstNull(), 0);
}

TEST_F(GroupTest, GetRandomMayPickAnEmptySlot) {
  QBGroup g;
  auto a = g.add(member("a"));
  auto b = g.add(member("b"));
  g.remove(a);
  QBGlobals::globalSeed = 0.5;  // first draw 0.49998: slot 0 of 2
  EXPECT_EQ(g.getRandom(), nullptr);
  // The seed is set again so that this draw does not depend on the one before. A start index of 1
  // leaves slot 1 as the only choice.
  QBGlobals::globalSeed = 0.5;
  EXPECT_EQ(g.getRandom(1), b);
}

TEST_F(GroupTest, SortOrdersByAPropertyEitherWay) {
  QBGroup g;
  for (double y : {30.0, 10.0, 20.0}) {
    auto m = g.add(member(std::to_string(static_cast<int>(y))));
    m->setY(y);
    // x is the negative of y, so an ascending sort by x must give the same order as a descending
    // sort by y.
    m->setX(-y);
  }
  // The cast is valid because the group holds nothing but Member objects and has no empty slot
  // below length.
  auto labels = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < g.length; ++i) out.push_back(static_cast<Member&>(*g.members[i]).label);
    return out;
  };
  g.sort();
  EXPECT_EQ(labels(), (std::vector<std::string>{"10", "20", "30"}));
  g.sort("y", QBGroup::DESCENDING);
  EXPECT_EQ(labels(), (std::vector<std::string>{"30", "20", "10"}));
  g.sort("x");
  EXPECT_EQ(labels(), (std::vector<std::string>{"30", "20", "10"}));
  g.sort([](const QBBasic& b) { return -b.y(); }, QBGroup::ASCENDING);
  EXPECT_EQ(labels(), (std::vector<std::string>{"30", "20", "10"}));
  EXPECT_THROW(g.sort("colour"), std::logic_error);

  // Keys that are not numbers must not break the sort (they go last).
  QBGroup many;
  // Every third y is NaN, 22 of the 64, which leaves 42 numbers. NaN compares false with
  // everything, so a plain less-than would break the strict ordering that std::sort requires.
  for (int i = 0; i < 64; ++i) many.add(member(std::to_string(i)))->setY(i % 3 ? 63 - i : NAN);
  many.sort();
  int numbers = 0;
  for (int i = 0; i < many.length; ++i) {
    double y = many.members[i]->y();
    if (std::isnan(y)) continue;
    ++numbers;
    // Fails as soon as a NaN sits before a number, because i then runs ahead of the count.
    EXPECT_EQ(i, numbers - 1);  // every number comes before every NaN
    if (i > 0) {
      EXPECT_LT(many.members[i - 1]->y(), y);
    }
  }
  EXPECT_EQ(numbers, 42);
}

TEST_F(GroupTest, BulkOperationsRecurseIntoMemberGroups) {
  QBGroup outer;
  auto inner = std::make_shared<QBGroup>();
  auto a = outer.add(member("a"));
  outer.add(inner);
  auto b = inner->add(member("b"));

  outer.setAll("alpha", 0.5);
  EXPECT_DOUBLE_EQ(a->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(b->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(inner->alpha(), 1);  // a group passes the call on and is not touched

  // With recursion off, the value is set on the direct members themselves, so inner gets it and b
  // does not.
  outer.setAll("x", 7, false);
  EXPECT_EQ(inner->x(), 7);
  EXPECT_EQ(b->x(), 0);

  outer.callAll("kill");
  EXPECT_FALSE(a->alive);
  EXPECT_FALSE(b->alive);
  EXPECT_TRUE(inner->alive);
  // Only the direct members are revived, so b inside inner stays dead.
  outer.callAll("revive", false);
  EXPECT_TRUE(a->alive);
  EXPECT_FALSE(b->alive);

  EXPECT_THROW(outer.setAll("nothing", 1), std::logic_error);
  EXPECT_THROW(outer.callAll("explode"), std::logic_error);
}

TEST_F(GroupTest, ShrinkingTheMaximumDestroysTheCutMembers) {
  QBGroup g;
  std::vector<std::shared_ptr<Member>> m;
  for (int i = 0; i < 4; ++i) m.push_back(g.add(member(std::to_string(i))));
  // Slots 2 and 3 are cut and their members destroyed. The vector m keeps them alive so that their
  // counters can still be read.
  g.setMaxSize(2);
  EXPECT_EQ(g.members.size(), 2u);
  EXPECT_EQ(g.length, 2);
  EXPECT_EQ(m[1]->destroyed, 0);
  EXPECT_EQ(m[2]->destroyed, 1);
  EXPECT_EQ(m[3]->destroyed, 1);
  // Raising the maximum allocates nothing; slots are added only when a member needs one.
  g.setMaxSize(10);
  EXPECT_EQ(g.members.size(), 2u);
}

TEST_F(GroupTest, KillDestroyAndClear) {
  QBGroup g;
  auto a = g.add(member("a"));
  auto b = g.add(member("b"));
  // b stays alive but does not exist, which separates kill(), which passes it over, from
  // destroy(), which still reaches it.
  b->exists = false;
  g.kill();
  EXPECT_FALSE(a->alive);
  EXPECT_TRUE(b->alive);  // only existing members are killed
  EXPECT_FALSE(g.alive);
  EXPECT_FALSE(g.exists);

  // A display child that is not a member; destroy() has to detach it as well as emptying the
  // slots.
  auto shown = std::make_shared<platform::DisplayObject>();
  g.addChild(shown);
  g.destroy();
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(b->destroyed, 1);
  EXPECT_TRUE(g.members.empty());
  EXPECT_EQ(g.numChildren(), 0);
  EXPECT_EQ(shown->parent(), nullptr);

  QBGroup h;
  auto c = h.add(member("c"));
  // Unlike destroy(), clear() lets go of the members without destroying or killing them.
  h.clear();
  EXPECT_EQ(h.length, 0);
  EXPECT_TRUE(h.members.empty());
  EXPECT_EQ(c->destroyed, 0);
  EXPECT_TRUE(c->alive);
}

TEST(Basic, FlagsAndName) {
  QBBasic b;
  EXPECT_TRUE(b.visible());
  EXPECT_EQ(b.ID, -1);
  b.kill();
  EXPECT_FALSE(b.alive);
  EXPECT_FALSE(b.exists);
  EXPECT_TRUE(b.visible());  // kill neither hides nor detaches
  b.revive();
  EXPECT_TRUE(b.alive && b.exists);
  EXPECT_EQ(QBGroup().toString(), "QBGroup");
}

}  // namespace
