/*
 * Times frames from one start to the next into a histogram and a short list of the longest, then
 * formats them with wall time, CPU time and texture memory. The frame figures sit in one clock
 * shared by the whole process, which constructing a FrameStats empties; the start times belong to
 * the object.
 */
#include "platform/backend/FrameStats.h"

#include <sys/resource.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/backend/SdlGraphics.h"

namespace platform {

namespace {

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// Frame times counted in tenths of a millisecond up to 250 ms, the longer ones in the last
// count: the median in a fixed room however long the game runs.
constexpr int kTenthsCounted = 2500;

struct FrameClock {
  // Negative until a first frame has started, as that start has no earlier one to measure from.
  double lastS = -1;
  int frames = 0;
  std::vector<FrameStats::Longest> longest;  // the longest few, longest first
  std::vector<int> tenths = std::vector<int>(kTenthsCounted + 1, 0);
  int timed = 0;
};
constexpr size_t kLongestKept = 3;
FrameClock frameClock;

}  // namespace

void FrameStats::frameStarted() {
  const double now = wallSeconds();
  FrameClock& c = frameClock;
  if (c.lastS >= 0) {
    // The interval ending now belongs to the frame before: at the second start, frames is 1 and
    // the time is frame 0's.
    const FrameStats::Longest f{(now - c.lastS) * 1000, c.frames - 1};
    // The strict comparison puts a tie behind the earlier frame, and drops it when the list is
    // full and no kept time is shorter.
    auto at = std::find_if(c.longest.begin(), c.longest.end(), [&](const auto& l) { return l.ms < f.ms; });
    if (at != c.longest.end() || c.longest.size() < kLongestKept) c.longest.insert(at, f);
    if (c.longest.size() > kLongestKept) c.longest.pop_back();
    // Capped before the cast so the index stays in range: 18.64 ms counts in slot 186, 300 ms in
    // slot 2500.
    ++c.tenths[static_cast<size_t>(std::min(f.ms * 10, static_cast<double>(kTenthsCounted)))];
    ++c.timed;
  }
  c.lastS = now;
  ++c.frames;
}

std::vector<FrameStats::Longest> FrameStats::longest() { return frameClock.longest; }

double FrameStats::medianMs() {
  const FrameClock& c = frameClock;
  if (c.timed == 0) return 0;
  int below = 0;
  for (size_t t = 0; t < c.tenths.size(); ++t) {
    below += c.tenths[t];
    // Stops at the slot holding the middle frame: of five timed, the third, as 2 * 3 >= 5. Slot
    // 186 answers its midpoint, 18.65 ms.
    if (2 * below >= c.timed) return (static_cast<double>(t) + 0.5) / 10;
  }
  return kTenthsCounted / 10.0;
}

FrameStats::FrameStats() : _startWallS(wallSeconds()), _startCpuS(cpuSeconds()) { frameClock = {}; }

std::string FrameStats::line(int frames, int drawn) const {
  const double wall = wallSeconds() - _startWallS;
  const double cpu = cpuSeconds() - _startCpuS;
  const SdlTexture::Held& held = SdlTexture::held();
  constexpr double MiB = 1024.0 * 1024.0;
  char buf[256];
  if (drawn >= 0) {
    std::snprintf(buf, sizeof buf,
                  "frame stats: %d frames, %d drawn in %.2f s (%.1f drawn/s), CPU %.0f %% of a core, "
                  "textures %.1f MiB (peak %.1f MiB)",
                  frames, drawn, wall, wall > 0 ? drawn / wall : 0.0, wall > 0 ? 100 * cpu / wall : 0.0,
                  held.bytes / MiB, held.peakBytes / MiB);
  } else {
    std::snprintf(buf, sizeof buf,
                  "frame stats: %d frames in %.2f s, CPU %.0f %% of a core, textures %.1f MiB (peak %.1f MiB)",
                  frames, wall, wall > 0 ? 100 * cpu / wall : 0.0, held.bytes / MiB, held.peakBytes / MiB);
  }
  // Copied out because buf is reused for each part that follows.
  std::string out = buf;
  if (frameClock.timed > 0) {
    std::snprintf(buf, sizeof buf, ", median frame %.1f ms", medianMs());
    out += buf;
  }
  const char* lead = ", longest frames ";
  for (const Longest& l : frameClock.longest) {
    std::snprintf(buf, sizeof buf, "%s%.0f ms (frame %d)", lead, l.ms, l.frame);
    out += buf;
    lead = ", ";
  }
  return out;
}

}  // namespace platform
