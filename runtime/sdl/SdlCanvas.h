#pragma once

#include <memory>

#include "runtime/Assets.h"
#include "runtime/Canvas.h"

namespace rt {

// An offscreen canvas of the 480 x 800 view at the given pixel scale, drawn by the same code as the
// window. Throws AssetError naming a file that cannot be loaded.
std::unique_ptr<Canvas> makeOffscreenCanvas(const AssetCatalog& assets, double scale = 1);

}  // namespace rt
