#pragma once
// The base of everything the engine updates: a display node with the engine's life-cycle
// flags and the per-step hooks. A group (QBGroup) calls preUpdate, update and postUpdate of
// each member that exists and is active, once per step.
#include <string>

#include "platform/display/DisplayObject.h"

class QBGroup;
class QBObject;

class QBBasic : public platform::DisplayObject {
 public:
  // Display scale that armature objects multiply into their armature's scale; set once at
  // start-up.
  static double SCALE_MULTIPLIER;

  // Free for the owner's use.
  int ID = -1;
  // Groups skip members that do not exist or are not active.
  bool exists = true;
  bool active = true;
  // Living: counted, recycled, and (for moving objects) colliding.
  bool alive = true;

  QBBasic();

  // Releases what the object holds.
  virtual void destroy() {}
  virtual void preUpdate() {}
  virtual void update() {}
  virtual void postUpdate() {}
  // Clears (sets) both `alive` and `exists`; neither hides nor detaches the node.
  virtual void kill();
  virtual void revive();
  // The class name without its namespace.
  virtual std::string toString() const;

  // Cheap type tests for the per-step dispatch (null when the object is not one).
  virtual QBGroup* asGroup() { return nullptr; }
  virtual const QBGroup* asGroup() const { return nullptr; }
  virtual QBObject* asObject() { return nullptr; }
  virtual const QBObject* asObject() const { return nullptr; }
};
