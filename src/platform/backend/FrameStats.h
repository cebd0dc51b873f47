#pragma once
// What a run cost, for `--frame-stats`: wall time, the frames run and drawn, their rate, the
// process's CPU time (every thread, so a software GL's rasterizer threads count too) as a
// share of one core, and the textures held at the end and at most.
#include <cstdint>
#include <string>

namespace platform {

class FrameStats {
 public:
  // Starts the clocks.
  FrameStats();
  // One line: "frame stats: 600 frames, 598 drawn in 10.02 s (59.7 drawn/s), CPU 113 % of a
  // core, textures 21.4 MiB (peak 30.1 MiB)". A negative `drawn` (a backend that draws only
  // for screenshots) leaves the drawn figures out.
  std::string line(int frames, int drawn) const;

 private:
  double _startWallS;
  double _startCpuS;
};

}  // namespace platform
