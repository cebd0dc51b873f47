#pragma once
// The play screen's parallax layers: the one-picture armature of a world's background
// (ResourceData::worldBackground), far (layer 1) or near (layer 2).
#include <memory>

class QBArmature;

// World 1 to 5, layer 1 or 2. A world without the picture gives an empty armature object.
std::shared_ptr<QBArmature> makeWorldBackground(int world, int layer);
