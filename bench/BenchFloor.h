#pragma once
// The floor of fill (FloorBench.cpp): what one frame of one full-screen blended quad costs at
// a size, with its present, measured now (the median of five runs of 20 frames): a benchmark
// measures it right after its own frames, on the machine as busy as they found it.
namespace benchfloor {

double screenMs(int width, int height);

}  // namespace benchfloor
