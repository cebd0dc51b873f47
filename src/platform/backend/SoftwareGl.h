#pragma once
// Mesa's software GL (llvmpipe), what draws where there is no GPU, rasterizes a frame on
// threads of its own, one a core by default. On a machine of few cores that leaves a frame
// waiting on a thread whose core was taken a while (by the game's own thread, the X server,
// another program), with the other core's thread done and idle; with twice as many threads
// the cores stay busy to the frame's end (at 1920 x 1080 on two shared cores, runs of frames
// that took 1.6 times as long as the rest went).
// The count is read once, when the GL driver starts: chooseSoftwareGlThreads goes before the
// first GL window or context is made. Other GL drivers ignore it.
namespace platform {

// The rasterizer threads for a process that may run on `cores` cores: twice as many from 2
// to 4 cores, else 0 (llvmpipe's own choice).
int softwareGlThreads(int cores);

// The cores this process may run on (its affinity), at least 1.
int usableCores();

// Sets LP_NUM_THREADS to softwareGlThreads(usableCores()) when that is not 0 and the
// environment does not already say.
void chooseSoftwareGlThreads();

}  // namespace platform
