#pragma once

#include "runtime/World.h"

namespace teselas {

class LevelTable;

// Every image, font and sound the game names must be in the assets folder: a missing one stops the
// start with the file's name (rt::AssetError) rather than leaving a hole in a screen. Runs once every
// widget type is defined.
void checkAssets(const rt::World& world, const LevelTable& levels);

}  // namespace teselas
