// teselas in a browser: the page calls main once its assets index is fetched, then one frame of the
// run per 1/60 s step of its animation loop.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "app/App.h"
#include "runtime/AssetIndex.h"
#include "runtime/IniFileStore.h"
#include "runtime/SaveFiles.h"
#include "runtime/web/WebAds.h"
#include "runtime/web/WebPlatform.h"
#include "runtime/web/WebSaveFiles.h"

extern "C" {
char* tw_index_text();  // the assets index the page fetched, malloc'd
void tw_started(void* run);
void tw_events(const char* lines);
void tw_fail(const char* message);
}

namespace {

// One game in the page: the run and the event lines it writes, handed to the page after each frame.
struct PageRun {
  std::string events;  // lines not yet handed over
  std::unique_ptr<teselas::App> app;
  rt::WebSaveFiles* saves = nullptr;  // the run's, whose outcomes come between frames
  std::string dump;

  void flushEvents() {
    if (events.empty()) return;
    tw_events(events.c_str());
    events.clear();
  }
};

teselas::Backend webBackend(PageRun& run, const rt::GameProfile& profile, rt::AdService& ads) {
  teselas::Backend b;
  char* index = tw_index_text();
  const std::string text = index ? index : "";
  std::free(index);
  b.assets =
      std::make_unique<rt::AssetCatalog>(rt::AssetCatalog::load(rt::IndexedAssets("assets", text, "assets/index.txt")));
  auto saves = std::make_unique<rt::WebSaveFiles>(profile.folder);
  run.saves = saves.get();
  b.saveFiles = std::move(saves);
  b.ini = std::make_unique<rt::IniFileStore>(*b.saveFiles);
  b.platform = std::make_unique<rt::WebPlatform>(*b.assets, profile, *b.ini, ads);
  return b;
}

}  // namespace

extern "C" {

// One frame of the run; 0 once the game is over.
EMSCRIPTEN_KEEPALIVE int teselas_frame(PageRun* run) {
  bool going = false;
  try {
    // Saves that reached storage (or failed) since the last frame are reported before this one.
    if (run->saves) run->saves->poll();
    going = run->app->frame();
  } catch (const std::exception& e) {
    tw_fail(e.what());
  }
  run->flushEvents();
  return going ? 1 : 0;
}

// Whether the screen is still and no input waits: the page may stop its frame loop until input comes.
EMSCRIPTEN_KEEPALIVE int teselas_asleep(PageRun* run) { return run->app->asleep() ? 1 : 0; }

// Whether something changed outside the game while it slept (a save ended): it must wake.
// The saves that ended are taken in first, as a frame would, or the game would not see them.
EMSCRIPTEN_KEEPALIVE int teselas_stirred(PageRun* run) {
  if (run->saves) run->saves->poll();
  return run->app->stirred() ? 1 : 0;
}

// Counts frames the page's loop slept through as run.
EMSCRIPTEN_KEEPALIVE void teselas_skip(PageRun* run, double frames) {
  run->app->skipStillFrames(static_cast<long>(frames));
}

// The state event now, as JSON text: the same object the desktop's `dump` writes.
EMSCRIPTEN_KEEPALIVE const char* teselas_dump(PageRun* run) {
  teselas::EventLog([run](const std::string& line) {
    run->dump = line;
  }).write(run->app->framesRun(), "state", run->app->state());
  return run->dump.c_str();
}

}  // extern "C"

int main() {
  auto run = std::make_unique<PageRun>();
  try {
    teselas::RunIo io;
    io.events = [page = run.get()](const std::string& line) { page->events += line + "\n"; };
    auto backend = [page = run.get()](const teselas::Options&, const rt::GameProfile& profile, rt::AdService& ads) {
      return webBackend(*page, profile, ads);
    };
    run->app =
        std::make_unique<teselas::App>(teselas::Options{}, std::move(io), backend, std::make_unique<rt::WebAds>());
  } catch (const std::exception& e) {
    tw_fail(e.what());
    return 0;
  }
  run->flushEvents();
  // The run lives as long as the page.
  tw_started(run.release());
  return 0;
}
