#pragma once
// What a run cost, for `--frame-stats`: wall time, the frames run and drawn, their rate, the
// process's CPU time (every thread, so a software GL's rasterizer threads count too) as a
// share of one core, and the textures held at the end and at most.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class FrameStats {
 public:
  // Starts the clocks (the longest frames counted from here).
  FrameStats();
  // One line: "frame stats: 600 frames, 598 drawn in 10.02 s (59.7 drawn/s), CPU 113 % of a
  // core, textures 21.4 MiB (peak 30.1 MiB)". A negative `drawn` (a backend that draws only
  // for screenshots) leaves the drawn figures out.
  std::string line(int frames, int drawn) const;

  // Every frame's start, as the backends run them (runFramePhases): the longest times from one
  // frame's start to the next's are what stalls cost the player. The line then ends with the
  // three longest: "longest frames 120 ms (frame 42), 40 ms (frame 3), 17 ms (frame 9)".
  static void frameStarted();
  struct Longest {
    double ms = 0;
    int frame = 0;  // the frame that took it, counted from 0
  };
  static std::vector<Longest> longest();
  // The median time from one frame's start to the next's, ms (to a tenth; 0 before two
  // frames): what a frame costs when the machine is shared, the frames held up by other
  // programs left aside. The line gives it before the longest frames: "median frame 18.6 ms".
  static double medianMs();

 private:
  double _startWallS;
  double _startCpuS;
};

}  // namespace platform
