#pragma once
// The floor of fill (FloorBench.cpp): what one frame of one full-screen blended quad costs at
// a size, with its present, measured once per size and run.
namespace benchfloor {

double screenMs(int width, int height);

}  // namespace benchfloor
