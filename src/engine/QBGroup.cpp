/*
 * Keeps members in a slot array that may have gaps, and runs passes, searches, sorting and
 * recycling over it. Slots from `length` on are spare room left by growth, so most loops stop at
 * `length` and skip empty slots. Members may change the group during its own update: loops re-read
 * the bounds, and what leaves through the group's methods is parked in _releasedInPass until the
 * outermost pass ends. Adding and removing touch only the slots, not the display children; destroy
 * clears both.
 */
#include "engine/QBGroup.h"

#include "engine/QBGlobals.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

struct Property {
  const char* name;
  double (*get)(const QBBasic&);
  void (*set)(QBBasic&, double);
};

// Gives sort and setAll access to members by property name, with every value carried as a double.
// Flags read as 1 or 0 and any nonzero value sets them; ID drops its fraction, so 2.9 is stored as
// 2.
const Property kProperties[] = {
    {"x", [](const QBBasic& b) { return b.x(); }, [](QBBasic& b, double v) { b.setX(v); }},
    {"y", [](const QBBasic& b) { return b.y(); }, [](QBBasic& b, double v) { b.setY(v); }},
    {"rotation", [](const QBBasic& b) { return b.rotation(); },
     [](QBBasic& b, double v) { b.setRotation(v); }},
    {"scaleX", [](const QBBasic& b) { return b.scaleX(); }, [](QBBasic& b, double v) { b.setScaleX(v); }},
    {"scaleY", [](const QBBasic& b) { return b.scaleY(); }, [](QBBasic& b, double v) { b.setScaleY(v); }},
    {"alpha", [](const QBBasic& b) { return b.alpha(); }, [](QBBasic& b, double v) { b.setAlpha(v); }},
    {"ID", [](const QBBasic& b) { return static_cast<double>(b.ID); },
     [](QBBasic& b, double v) { b.ID = static_cast<int>(v); }},
    {"exists", [](const QBBasic& b) { return b.exists ? 1.0 : 0.0; },
     [](QBBasic& b, double v) { b.exists = v != 0; }},
    {"active", [](const QBBasic& b) { return b.active ? 1.0 : 0.0; },
     [](QBBasic& b, double v) { b.active = v != 0; }},
    {"alive", [](const QBBasic& b) { return b.alive ? 1.0 : 0.0; },
     [](QBBasic& b, double v) { b.alive = v != 0; }},
    {"visible", [](const QBBasic& b) { return b.visible() ? 1.0 : 0.0; },
     [](QBBasic& b, double v) { b.setVisible(v != 0); }},
};

const Property& findProperty(const std::string& name, const char* caller) {
  for (const Property& p : kProperties) {
    if (name == p.name) return p;
  }
  throw std::logic_error(std::string("QBGroup.") + caller + ": no property named \"" + name + "\"");
}

struct Operation {
  const char* name;
  void (*call)(QBBasic&);
};

const Operation kOperations[] = {
    {"destroy", [](QBBasic& b) { b.destroy(); }}, {"preUpdate", [](QBBasic& b) { b.preUpdate(); }},
    {"update", [](QBBasic& b) { b.update(); }},   {"postUpdate", [](QBBasic& b) { b.postUpdate(); }},
    {"kill", [](QBBasic& b) { b.kill(); }},       {"revive", [](QBBasic& b) { b.revive(); }},
};

}  // namespace

QBGroup::QBGroup(unsigned maxSize) : _maxSize(maxSize) {}

QBGroup::~QBGroup() = default;

void QBGroup::update() {
  // Index-based and re-reading the bounds each turn: members may add, remove or splice
  // while the pass runs. Members let go of meanwhile live on until the pass ends.
  struct Pass {
    QBGroup& g;
    explicit Pass(QBGroup& group) : g(group) { ++g._passDepth; }
    ~Pass() {
      // A member may update this group again from inside the pass; only the outermost pass may
      // release, since the outer loop still uses raw pointers.
      if (--g._passDepth > 0) return;
      while (!g._releasedInPass.empty()) {
        // Taken off the list before it dies, because its destructor may reach back into this group
        // and must not find the list half changed.
        Ptr last = std::move(g._releasedInPass.back());
        g._releasedInPass.pop_back();
      }
    }
  } pass(*this);
  // A member added during the pass is updated in the same pass if its slot lies after the current
  // one.
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    QBBasic* m = members[static_cast<size_t>(i)].get();
    // The flags are read once per member, so one that kills itself in preUpdate still gets update
    // and postUpdate in this step.
    if (!m || !m->exists || !m->active) continue;
    m->preUpdate();
    m->update();
    m->postUpdate();
  }
}

void QBGroup::releaseAfterPass(Ptr member) {
  // Outside a pass the parameter simply goes out of scope, and the member dies at once if this was
  // its last reference.
  if (member && _passDepth > 0) _releasedInPass.push_back(std::move(member));
}

void QBGroup::destroy() {
  // Taken out first, so that a member's destroy that reaches back into this group finds
  // it already empty.
  std::vector<Ptr> old;
  old.swap(members);
  const int n = std::min(length, static_cast<int>(old.size()));
  length = 0;
  for (int i = 0; i < n; ++i) {
    if (old[static_cast<size_t>(i)]) old[static_cast<size_t>(i)]->destroy();
  }
  // Needed when a member destroys the group from its own update: the pass is still running that
  // member's code.
  for (Ptr& m : old) releaseAfterPass(std::move(m));
  old.clear();
  removeChildren();
  _sortIndex.clear();
}

void QBGroup::kill() {
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    // Held strongly, since a member's kill may remove it from the group.
    Ptr m = members[static_cast<size_t>(i)];
    if (m && m->exists) m->kill();
  }
  QBBasic::kill();
}

void QBGroup::setMaxSize(unsigned size) {
  _maxSize = size;
  // Keeps the recycling position inside the new limit.
  if (_marker >= _maxSize) _marker = 0;
  if (_maxSize == 0 || members.empty() || _maxSize >= members.size()) return;
  // The surplus is cut off before any of it is destroyed, so a destroy that looks at the group
  // sees it already shortened. With 8 slots and a new limit of 4, slots 4 to 7 go.
  std::vector<Ptr> cut(members.begin() + _maxSize, members.end());
  members.resize(_maxSize);
  length = static_cast<int>(_maxSize);
  for (Ptr& m : cut) {
    if (m) m->destroy();
    releaseAfterPass(std::move(m));
  }
}

QBGroup::Ptr QBGroup::add(Ptr member) {
  if (!member) return member;
  if (slotOf(member.get()) >= 0) return member;
  // The first gap is filled before the array grows, so slot order need not be the order of adding.
  for (size_t i = 0; i < members.size(); ++i) {
    if (!members[i]) {
      members[i] = member;
      if (static_cast<int>(i) >= length) length = static_cast<int>(i) + 1;
      return member;
    }
  }
  const size_t count = members.size();
  if (_maxSize > 0) {
    // A full group hands the member back without storing it.
    if (count >= _maxSize) return member;
    // Capacity doubles up to the limit. With a limit of 6 an empty group grows through 1, 2, 4 and
    // 6 slots; the first slot comes from the count + 1 fallback below, since doubling 0 gives 0.
    members.resize(count * 2 <= _maxSize ? count * 2 : _maxSize);
  } else {
    members.resize(count * 2);
  }
  if (members.size() <= count) members.resize(count + 1);
  members[count] = member;
  length = static_cast<int>(count) + 1;
  return member;
}

QBGroup::Ptr QBGroup::recycle() { return recycleImpl(nullptr, nullptr); }

QBGroup::Ptr QBGroup::recycleImpl(TypeTest test, Maker make) {
  if (_maxSize > 0) {
    // Below the limit a new member is made, even if a dead one could be reused; without a maker
    // the answer is null.
    if (length < static_cast<int>(_maxSize)) return make ? add(make()) : nullptr;
    // At the limit the slots are handed out in turn, whether or not the member is still in use:
    // with a limit of 3 the marker runs 0, 1, 2, 0. The member comes back as it is, not revived.
    Ptr m = _marker < members.size() ? members[_marker] : nullptr;
    if (++_marker >= _maxSize) _marker = 0;
    return m;
  }
  if (Ptr m = firstAvailable(test)) return m;
  return make ? add(make()) : nullptr;
}

QBGroup::Ptr QBGroup::remove(const Ptr& member, bool splice) {
  int i = member ? slotOf(member.get()) : -1;
  if (i < 0) return nullptr;
  Ptr held = members[static_cast<size_t>(i)];
  if (splice) {
    // Closing the gap shifts later members down one slot. Without splice the slot is just emptied,
    // so the indices of running loops stay true and add can fill it later.
    members.erase(members.begin() + i);
    if (i < length) --length;
  } else {
    members[static_cast<size_t>(i)] = nullptr;
  }
  releaseAfterPass(held);
  return held;
}

QBGroup::Ptr QBGroup::replace(const Ptr& oldMember, Ptr newMember) {
  int i = oldMember ? slotOf(oldMember.get()) : -1;
  if (i < 0) return nullptr;
  // The new member takes over the slot, so its place in the update order is kept. A null one
  // leaves the slot empty.
  releaseAfterPass(std::move(members[static_cast<size_t>(i)]));
  members[static_cast<size_t>(i)] = newMember;
  return newMember;
}

void QBGroup::sort(const std::string& index, int order) {
  // Looked up first, so an unknown name throws before the remembered sort settings change.
  const Property& p = findProperty(index, "sort");
  _sortIndex = index;
  _sortOrder = order;
  sort([get = p.get](const QBBasic& b) { return get(b); }, order);
}

void QBGroup::sort(const std::function<double(const QBBasic&)>& key, int order) {
  if (order == 0) return;  // every pair compares equal
  // Only slots in use are sorted. Members with equal keys may change places, as std::sort is not
  // stable.
  const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), members.size());
  std::sort(members.begin(), members.begin() + static_cast<long>(n), [&](const Ptr& a, const Ptr& b) {
    // Two empty slots compare as equal, which std::sort requires.
    if (!a || !b) return a && !b;  // empty slots last
    double ka = key(*a), kb = key(*b);
    // Keys that are not numbers go last, so that the ordering stays strict and weak.
    if (std::isnan(ka) || std::isnan(kb)) return !std::isnan(ka) && std::isnan(kb);
    return order < 0 ? ka < kb : ka > kb;  // ASCENDING: smaller keys first
  });
}

void QBGroup::forAll(const std::function<void(QBBasic&)>& fn, bool recurse) {
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    Ptr m = members[static_cast<size_t>(i)];
    if (!m) continue;
    // A nested group is replaced by its members and is not passed to fn itself: setAll("exists",
    // 0, true) leaves the nested group's own flag as it was.
    if (recurse && m->asGroup())
      m->asGroup()->forAll(fn, recurse);
    else
      fn(*m);
  }
}

void QBGroup::setAll(const std::string& name, double value, bool recurse) {
  // Resolved before the walk, so a wrong name throws even when the group is empty.
  auto set = findProperty(name, "setAll").set;
  forAll([set, value](QBBasic& b) { set(b, value); }, recurse);
}

void QBGroup::callAll(const std::string& name, bool recurse) {
  for (const Operation& op : kOperations) {
    if (name == op.name) {
      forAll([call = op.call](QBBasic& b) { call(b); }, recurse);
      return;
    }
  }
  throw std::logic_error("QBGroup.callAll: no operation named \"" + name + "\"");
}

QBGroup::Ptr QBGroup::getFirstAvailable() { return firstAvailable(nullptr); }

QBGroup::Ptr QBGroup::firstAvailable(TypeTest test) const {
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    const Ptr& m = members[static_cast<size_t>(i)];
    // Being available means not existing; `alive` is not consulted, and a null test accepts every
    // type.
    if (m && !m->exists && (!test || test(*m))) return m;
  }
  return nullptr;
}

int QBGroup::getFirstNull() const {
  // Covers the spare slots beyond `length` too, so the index may lie past the last member.
  for (size_t i = 0; i < members.size(); ++i) {
    if (!members[i]) return static_cast<int>(i);
  }
  return -1;
}

QBGroup::Ptr QBGroup::getFirstExtant() const {
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    const Ptr& m = members[static_cast<size_t>(i)];
    if (m && m->exists) return m;
  }
  return nullptr;
}

QBGroup::Ptr QBGroup::getFirstAlive() const {
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    const Ptr& m = members[static_cast<size_t>(i)];
    if (m && m->exists && m->alive) return m;
  }
  return nullptr;
}

QBGroup::Ptr QBGroup::getFirstDead() const {
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    const Ptr& m = members[static_cast<size_t>(i)];
    if (m && !m->alive) return m;
  }
  return nullptr;
}

int QBGroup::countLiving() const {
  // Stays -1 when no member is found, which tells an empty group from one whose members are all
  // dead (0).
  int count = -1;
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    const Ptr& m = members[static_cast<size_t>(i)];
    if (!m) continue;
    if (count < 0) count = 0;
    if (m->exists && m->alive) ++count;
  }
  return count;
}

int QBGroup::countDead() const {
  int count = -1;
  for (int i = 0; i < length && i < static_cast<int>(members.size()); ++i) {
    const Ptr& m = members[static_cast<size_t>(i)];
    if (!m) continue;
    if (count < 0) count = 0;
    // Looks at `alive` alone, while countLiving also wants `exists`; a living member that does not
    // exist is in neither count.
    if (!m->alive) ++count;
  }
  return count;
}

QBGroup::Ptr QBGroup::getRandom(unsigned start, unsigned count) const {
  // Limits the draw to `length` so that spare slots are not picked; a gap below it can still be
  // drawn and gives null.
  if (count == 0) count = static_cast<unsigned>(std::max(length, 0));
  const Ptr* p = QBGlobals::getRandom(&members, start, count);
  return p ? *p : nullptr;
}

void QBGroup::clear() {
  // Members are let go of without being destroyed, and the display children stay. A running pass
  // ends at its next bounds check.
  length = 0;
  for (Ptr& m : members) releaseAfterPass(std::move(m));
  members.clear();
}

int QBGroup::slotOf(const QBBasic* member) const {
  // Compares identity over the whole array. A null argument would match an empty slot, so callers
  // rule it out first.
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].get() == member) return static_cast<int>(i);
  }
  return -1;
}
