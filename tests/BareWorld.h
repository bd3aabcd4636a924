#pragma once
// A world with no game on it: an empty asset catalog that tests fill with the boxes they need, a store
// that keeps nothing, the desktop ad service and the headless backend. Tests define their own types.

#include <string>

#include "NoIni.h"
#include "runtime/DesktopAds.h"
#include "runtime/World.h"
#include "runtime/headless/HeadlessPlatform.h"

namespace teselas::testing {

struct BareWorld {
  BareWorld() : platform(assets, ini, ads), world(platform, assets) {}

  // An image of w x h view pixels with its origin at (ox, oy) and the given number of frames.
  void sprite(const std::string& name, double w, double h, double ox, double oy, int frames = 1) {
    rt::SpriteInfo info;
    info.name = name;
    info.width = w;
    info.height = h;
    info.originX = ox;
    info.originY = oy;
    info.frames.resize(frames);
    assets.addSprite(info);
  }
  // One frame with the input queued on the backend.
  void frame() {
    rt::FrameInput in;
    platform.pollInput(in);
    world.frame(in);
  }
  // A tap released at p, delivered in the frame that then runs.
  void tap(rt::Point p) {
    platform.queueTap(p);
    frame();
  }

  rt::AssetCatalog assets;
  NoIni ini;
  rt::DesktopAds ads;
  rt::HeadlessPlatform platform;
  rt::World world;
};

}  // namespace teselas::testing
