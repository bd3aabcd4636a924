// Rasterised images kept between screen visits (in memory, bounded) and between runs (on disk, named
// by the SVG's bytes and the pixel size, so never stale; a damaged file is drawn anew and rewritten).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "game/GameWiring.h"
#include "runtime/sdl/RasterCache.h"
#include "runtime/sdl/SdlCanvas.h"

namespace fs = std::filesystem;

namespace {

const rt::GameProfile kProfile = teselas::GameWiring::profile();

std::string square(const char* fill, int side = 40) {
  const std::string s = std::to_string(side);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\"><rect width=\"" + s +
         "\" height=\"" + s + "\" fill=\"" + fill + "\"/></svg>";
}

struct CacheFixture : ::testing::Test {
  CacheFixture() {
    fs::create_directories(dir / "assets/images");
    write("a", square("#ff0000"));
    write("b", square("#00ff00"));
    write("c", square("#0000ff"));
    std::ofstream(dir / "assets/fonts.ini") << "";
    assets = rt::AssetCatalog::load(dir / "assets");
  }
  void write(const std::string& name, const std::string& svg) {
    std::ofstream(dir / "assets/images" / (name + ".svg"), std::ios::binary) << svg;
  }
  // Draws one frame of the named sprites.
  void draw(rt::Canvas& c, std::initializer_list<const char*> sprites) {
    c.beginFrame();
    for (const char* s : sprites) {
      rt::SpriteDraw d;
      d.sprite = s;
      d.x = d.y = 100;
      c.drawSprite(d);
    }
    c.endFrame();
  }
  teselas::testing::TempDir temp;
  fs::path dir = temp.path();
  rt::AssetCatalog assets;
};

TEST(RasterKey, FollowsTheBytesAndThePixelSize) {
  const std::string red = square("#ff0000"), green = square("#00ff00");
  EXPECT_EQ(rt::rasterKey(red, 40, 40), rt::rasterKey(std::string(red), 40, 40));
  EXPECT_NE(rt::rasterKey(red, 40, 40), rt::rasterKey(green, 40, 40));
  EXPECT_NE(rt::rasterKey(red, 40, 40), rt::rasterKey(red, 80, 80));
  EXPECT_NE(rt::rasterKey(red, 40, 40).fileName(), rt::rasterKey(red, 40, 41).fileName());
}

TEST_F(CacheFixture, ImagesStayAcrossVisitsWithinTheirByteBound) {
  // Room for two 40 x 40 images: the third visit's image pushes out the least recently drawn one.
  rt::CanvasOptions options;
  options.imageBudget = 2 * 40 * 40 * 4;
  auto canvas = rt::SdlCanvas::offscreen(assets, kProfile, 1, options);
  draw(*canvas, {"a"});
  canvas->newScreenVisit();
  draw(*canvas, {"b"});
  canvas->newScreenVisit();
  draw(*canvas, {"a"});  // kept from the first visit
  EXPECT_EQ(canvas->rasterised(), 2);
  canvas->newScreenVisit();
  draw(*canvas, {"c"});  // b is the oldest now
  EXPECT_LE(canvas->imageBytes(), options.imageBudget);
  canvas->newScreenVisit();
  draw(*canvas, {"a"});
  EXPECT_EQ(canvas->rasterised(), 3);
  canvas->newScreenVisit();
  draw(*canvas, {"b"});
  EXPECT_EQ(canvas->rasterised(), 4);

  // A screen that needs more than the bound keeps all it draws for its visit.
  canvas->newScreenVisit();
  draw(*canvas, {"a", "b", "c"});
  draw(*canvas, {"a", "b", "c"});
  EXPECT_EQ(canvas->rasterised(), 5);
  EXPECT_EQ(canvas->imageBytes(), 3u * 40 * 40 * 4);
}

// Past its bound the disk cache drops the least recently used entries, a hit counting as a use, down
// to three quarters of the bound so that the next stores do not prune again at once.
TEST(RasterCacheFolder, PastItsBoundTheLeastRecentlyUsedEntriesGo) {
  teselas::testing::TempDir temp;
  const fs::path folder = temp.path() / "cache";
  auto image = [](std::uint32_t colour) {
    rt::RasterImage i;
    i.width = i.height = 8;
    i.pixels.assign(64, colour);
    return i;
  };
  auto key = [](int n) { return rt::rasterKey("image " + std::to_string(n), 8, 8); };
  auto file = [&](int n) { return folder / key(n).fileName(); };
  ASSERT_TRUE(rt::RasterCache(folder).store(key(0), image(0)));
  const std::uintmax_t entry = fs::file_size(file(0));
  const std::uintmax_t bound = 10 * entry;
  rt::RasterCache cache(folder, bound);

  // Ten entries fill the bound, each used a second after the one before, long ago.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (int n = 0; n < 10; ++n) {
    ASSERT_TRUE(cache.store(key(n), image(static_cast<std::uint32_t>(n))));
    fs::last_write_time(file(n), longAgo + std::chrono::seconds(n));
  }
  ASSERT_EQ(cache.load(key(0)).pixels.size(), 64u);  // the oldest is used again
  ASSERT_TRUE(cache.store(key(10), image(10)));      // one past the bound

  std::uintmax_t total = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) total += e.file_size();
  EXPECT_LE(total, bound / 4 * 3);
  EXPECT_TRUE(fs::exists(file(0))) << "used again just now";
  EXPECT_TRUE(fs::exists(file(10))) << "stored just now";
  EXPECT_TRUE(fs::exists(file(9)));
  EXPECT_FALSE(fs::exists(file(1))) << "the least recently used";
}

TEST_F(CacheFixture, TheDiskCacheServesTheNextRunAndIgnoresADamagedFile) {
  rt::CanvasOptions options;
  options.rasterCache = dir / "cache";
  {
    auto first = rt::SdlCanvas::offscreen(assets, kProfile, 1, options);
    draw(*first, {"a"});
    EXPECT_EQ(first->rasterised(), 1);
  }
  const fs::path entry = options.rasterCache / rt::rasterKey(square("#ff0000"), 40, 40).fileName();
  ASSERT_TRUE(fs::exists(entry));
  {
    auto second = rt::SdlCanvas::offscreen(assets, kProfile, 1, options);
    draw(*second, {"a"});
    EXPECT_EQ(second->rasterised(), 0);
  }

  const std::uintmax_t size = fs::file_size(entry);
  struct Damage {
    const char* what;
    std::function<void()> apply;
  };
  const Damage damages[] = {
      {"cut short", [&] { fs::resize_file(entry, size / 2); }},
      {"a pixel changed",
       [&] {
         std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(static_cast<std::streamoff>(size - 7));
         f.put('\x5a');
       }},
      {"not a cache file", [&] { std::ofstream(entry, std::ios::binary) << "garbage"; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    d.apply();
    EXPECT_TRUE(rt::RasterCache(options.rasterCache).load(rt::rasterKey(square("#ff0000"), 40, 40)).empty());
    auto canvas = rt::SdlCanvas::offscreen(assets, kProfile, 1, options);
    draw(*canvas, {"a"});
    ASSERT_TRUE(canvas->writePng((dir / "shot.png").string()));
    EXPECT_EQ(canvas->rasterised(), 1);
    // Rewritten whole, so the next run loads it again.
    const rt::RasterImage again = rt::RasterCache(options.rasterCache).load(rt::rasterKey(square("#ff0000"), 40, 40));
    ASSERT_EQ(again.pixels.size(), 40u * 40);
    EXPECT_EQ(again.pixels[0], 0xffff0000u);
  }

  // An edited file is another key: never the stale picture.
  write("a", square("#00ff00"));
  auto edited = rt::SdlCanvas::offscreen(assets, kProfile, 1, options);
  draw(*edited, {"a"});
  EXPECT_EQ(edited->rasterised(), 1);
}

// What else may lie in the cache folder: a FIFO or a link under an entry's name is no entry (and a
// FIFO does not hang the start), and pruning removes only the cache's own files.
TEST_F(CacheFixture, OnlyItsOwnRegularFilesAreEntriesAndOnlyThoseArePruned) {
  const fs::path folder = dir / "cache";
  fs::create_directories(folder);
  const rt::RasterKey red = rt::rasterKey(square("#ff0000"), 40, 40);
  const rt::RasterKey green = rt::rasterKey(square("#00ff00"), 40, 40);
  rt::RasterImage image{40, 40, std::vector<std::uint32_t>(40 * 40, 0xff00ff00u)};
  ASSERT_TRUE(rt::RasterCache(dir / "elsewhere").store(green, image));
  ASSERT_EQ(::mkfifo((folder / red.fileName()).c_str(), 0644), 0);
  fs::create_symlink(dir / "elsewhere" / green.fileName(), folder / green.fileName());

  // In a child, so that a load that waits on the FIFO fails the test instead of hanging it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rt::RasterCache cache(folder);
    ::_exit(cache.load(red).empty() && cache.load(green).empty() ? 0 : 1);
  }
  int status = -1;
  for (int waited = 0; waited < 500 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) ::usleep(10000);
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "loading an entry waited on a FIFO";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a FIFO or a link was read as an entry";

  // Room for one image: the second store prunes the older entry, and nothing that is not one.
  fs::remove(folder / red.fileName());
  fs::remove(folder / green.fileName());
  const std::string big(64 * 1024, 'x');
  const std::vector<std::string> foreign = {"notes.txt", "0123456789abcdef-1-2x3.png", red.fileName() + ".bak"};
  for (const std::string& name : foreign) std::ofstream(folder / name) << big;
  fs::create_symlink(dir / "elsewhere" / green.fileName(), folder / "0123456789abcdef-1-2x3.argb");
  rt::RasterCache small(folder, 10000);
  ASSERT_TRUE(small.store(red, image));
  EXPECT_TRUE(fs::exists(folder / red.fileName())) << "pruned for files that are not its own";
  fs::last_write_time(folder / red.fileName(), fs::last_write_time(folder / red.fileName()) - std::chrono::hours(1));
  ASSERT_TRUE(small.store(green, image));
  for (const std::string& name : foreign) EXPECT_TRUE(fs::exists(folder / name)) << name << " was pruned";
  EXPECT_TRUE(fs::is_symlink(folder / "0123456789abcdef-1-2x3.argb"));
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / green.fileName()));
  EXPECT_FALSE(fs::exists(folder / red.fileName())) << "its own older entry was kept";
  EXPECT_TRUE(fs::exists(folder / green.fileName()));
}

}  // namespace
