#pragma once
// An ordered list of QBBasic members, updated once per step in slot order. Empty slots are
// reused before the slot array grows, and it grows by doubling. Membership is independent of
// the display tree: adding a member attaches nothing, and removing one detaches nothing.
//
// Update pass rules: slots 0 .. length-1 are visited with `length` read afresh each turn, so
// members added during the pass are updated in it; a splice removal at or before the slot
// being updated shifts the rest down and so skips one member in that pass.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/QBBasic.h"

class QBGroup : public QBBasic {
 public:
  static constexpr int ASCENDING = -1;
  static constexpr int DESCENDING = 1;

  using Ptr = std::shared_ptr<QBBasic>;

  // The slots in update order; the slot count is the capacity, null marks an empty slot.
  std::vector<Ptr> members;
  // One past the highest slot that `add` has filled.
  int length = 0;

  explicit QBGroup(unsigned maxSize = 0);
  ~QBGroup() override;

  QBGroup* asGroup() override { return this; }
  const QBGroup* asGroup() const override { return this; }

  void update() override;
  void preUpdate() override {}
  // Destroys the members, forgets every slot and detaches (does not destroy) the display
  // children.
  void destroy() override;
  // Kills the existing members, then the group itself.
  void kill() override;

  unsigned maxSize() const { return _maxSize; }
  // 0 means unbounded. A smaller maximum than the slot count destroys and drops the members
  // of the slots beyond it.
  void setMaxSize(unsigned size);

  // Stores the member in the first empty slot, or a new one; returns it. A member already
  // present is returned unchanged; a full bounded group returns it without storing it.
  Ptr add(Ptr member);
  template <class T>
  std::shared_ptr<T> add(std::shared_ptr<T> member) {
    add(Ptr(member));
    return member;
  }

  // Reuses or creates a member (never revives it). A bounded group that is full hands out
  // its slots in turn whatever their members' flags; the typed form gives null when the
  // member handed out is not a T.
  Ptr recycle();
  template <class T>
  std::shared_ptr<T> recycle() {
    return std::dynamic_pointer_cast<T>(recycleImpl(&isA<T>, &makeA<T>));
  }

  // Empties the member's slot, or with `splice` takes the slot out (later members move down
  // and `length` drops by one). Null when the member is not held.
  Ptr remove(const Ptr& member, bool splice = false);
  // Puts `newMember` into `oldMember`'s slot; null when `oldMember` is not held.
  Ptr replace(const Ptr& oldMember, Ptr newMember);

  // Reorders slots 0 .. length-1 by a named numeric property ("x", "y", "rotation",
  // "scaleX", "scaleY", "alpha", "ID", "exists", "active", "alive", "visible"). ASCENDING
  // puts smaller values first; ties keep no guaranteed order; empty slots go last. Throws
  // std::logic_error for an unknown name.
  void sort(const std::string& index = "y", int order = ASCENDING);
  // The same with any numeric key.
  void sort(const std::function<double(const QBBasic&)>& key, int order = ASCENDING);

  // Sets a named property (the names `sort` knows; flags are true for non-zero values) on
  // every member of slots 0 .. length-1; with `recurse` a member group passes the call on to
  // its own members instead. Throws std::logic_error for an unknown name.
  void setAll(const std::string& name, double value, bool recurse = true);
  // Calls "destroy", "preUpdate", "update", "postUpdate", "kill" or "revive" on every member
  // in the same way. Throws std::logic_error for an unknown name.
  void callAll(const std::string& name, bool recurse = true);
  // Either with any operation on a member.
  void forAll(const std::function<void(QBBasic&)>& fn, bool recurse = true);

  // Searches over slots 0 .. length-1; null when nothing matches.
  Ptr getFirstAvailable();  // the first member that does not exist
  template <class T>
  std::shared_ptr<T> getFirstAvailable() {
    return std::static_pointer_cast<T>(firstAvailable(&isA<T>));
  }
  // The first empty slot of the whole slot array, or -1.
  int getFirstNull() const;
  Ptr getFirstExtant() const;
  Ptr getFirstAlive() const;
  Ptr getFirstDead() const;
  // -1 when every slot is empty.
  int countLiving() const;
  int countDead() const;
  // A slot's member picked with the seeded generator (null for an empty slot); count 0 means
  // `length`.
  Ptr getRandom(unsigned start = 0, unsigned count = 0) const;
  // Forgets every member without destroying, killing or detaching it.
  void clear();

 protected:
  unsigned _maxSize = 0;
  unsigned _marker = 0;
  // Property name of the current sort; empty when none.
  std::string _sortIndex;
  int _sortOrder = ASCENDING;

 private:
  using TypeTest = bool (*)(const QBBasic&);
  using Maker = Ptr (*)();
  template <class T>
  static bool isA(const QBBasic& b) {
    return dynamic_cast<const T*>(&b) != nullptr;
  }
  template <class T>
  static Ptr makeA() {
    return std::make_shared<T>();
  }
  // Keeps a member that the group lets go of during an update pass alive until the pass
  // ends, so that hooks may remove members (themselves included) without one being freed
  // while its own hook runs. Code that writes `members` directly during a pass must keep
  // what it overwrites alive itself.
  void releaseAfterPass(Ptr member);
  Ptr recycleImpl(TypeTest test, Maker make);
  Ptr firstAvailable(TypeTest test) const;
  int slotOf(const QBBasic* member) const;

  int _passDepth = 0;
  std::vector<Ptr> _releasedInPass;
};
