#pragma once
// Which chapters the player has been told are open, so the world selection can announce one
// that opened since (by any level's completion). Kept for the run only: the game starts with
// every chapter open in the saved record counted as told (Main, after loading it).
#include <cstdint>

class ChapterNews {
 public:
  // Every chapter open now counts as told.
  static void rememberOpen();
  // The furthest chapter (world index) open now that has not been told, or -1. The first
  // call of a run that made no rememberOpen() counts what is open as told and answers -1.
  static int newlyOpen();
  // Forgets everything (tests).
  static void reset();

 private:
  static uint32_t _told;
  static bool _known;
};
