#pragma once
// The loading of the game's data before its first screen, in slices between frames: every
// shipped picture is checked (present, an SVG with a size), those of the first screens are
// rasterized, every figure's factory is built, every sound's file is found and the credits text
// is read. The first fault stops the load with a message that names the file.
//
//   GameDataLoad load;                   // lists the work
//   while (!load.done() && !load.failed()) load.step(8);   // a frame's slice: 8 ms of work
//   load.fraction();                     // 0..1, for the loading bar
#include <functional>
#include <string>
#include <vector>

class GameDataLoad {
 public:
  struct Task {
    std::string what;           // the file it reads, for messages
    std::function<void()> run;  // throws std::exception naming the file on a fault
  };

  // The pictures rasterized ahead, for the screens that show first (those not shipped are
  // skipped).
  static const std::vector<std::string>& firstScreenPictures();
  // The pictures this build ships, by catalogue entry name.
  static const std::vector<std::string>& shippedPictures();

  // The game's own load list.
  GameDataLoad();
  // Any list, for tests.
  explicit GameDataLoad(std::vector<Task> tasks);

  // Runs tasks until `budgetMs` of real time has gone (at least one task), or the list ends,
  // or one fails.
  void step(double budgetMs);
  // Tasks done over all tasks (1 for an empty list).
  double fraction() const;
  bool done() const { return _next >= _tasks.size(); }
  bool failed() const { return !_error.empty(); }
  // The fault that stopped the load, naming the file; empty while none.
  const std::string& error() const { return _error; }
  size_t taskCount() const { return _tasks.size(); }

 private:
  std::vector<Task> _tasks;
  size_t _next = 0;
  std::string _error;
};
