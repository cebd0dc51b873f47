#pragma once
// Keeps the one progress record in force and moves it to and from the local persistent store
// (slot "wickfen5", keys level_apples, level_flowers, level_rabbits, each an array of 72
// integers). Read once at start-up; written only when a level is completed.
#include <string>

#include "plugins/GameStats.h"

class SharedObjectSaver {
 public:
  // The one saver of the program (null before one is built or after it is gone).
  static SharedObjectSaver* REFERENCE;
  // The record in force, read and changed in place by the screens.
  static GameStats DATA;

  // Name of the slot in the store.
  const std::string soname = "wickfen5";

  // Becomes REFERENCE and puts a fresh record in force.
  SharedObjectSaver();
  ~SharedObjectSaver();
  SharedObjectSaver(const SharedObjectSaver&) = delete;
  SharedObjectSaver& operator=(const SharedObjectSaver&) = delete;

  // Reads the slot. Without any of the three values (no slot, absent or null): a fresh record
  // and false, the first run. Otherwise the stored arrays, checked entry by entry, and true:
  // a missing or malformed array, a wrong length or a value out of range costs only the bad
  // entries (they take their fresh value), every level that the valid entries show was
  // reached stays open, and the first level is always open. Each repair is reported on
  // stderr, naming the file and the key. Writes nothing.
  bool loadData();
  // Puts a fresh record in force; writes nothing.
  void initData();
  // Writes the three arrays of DATA to the slot at once, merged with the record on disk (another
  // copy of the game may have saved meanwhile): DATA becomes the better of both, entry by entry,
  // and that is written. Levels before the last one reached are opened first, as loadData would.
  // False when the store refuses (the previous save stays as it was, DATA is kept, stderr and
  // the store's notice say so); the game goes on and the next save tries again. True too when
  // another copy holds the save folder's lock: the write then waits for it off the frame (the
  // store's queue), and what it finds on disk joins DATA at the next save.
  bool saveData();

  // The player's reset: a fresh record in force, written over the slot at once (not merged:
  // the progress on disk is what is being given up). False when the store refuses; the fresh
  // record stays in force either way.
  bool resetProgress();

  // Entry by entry the better of two records: apples and rabbits the maximum, the flower mark
  // the or, open levels the union.
  static GameStats merged(const GameStats& a, const GameStats& b);

  // The update at a level's completion on DATA (GameStats::recordCompletion), saved at once.
  // Returns what saveData returned.
  bool levelCompleted(int level, int apples, int rabbits, bool allFlowers);
};
