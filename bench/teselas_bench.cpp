// Prints every speed and memory figure of the game against a floor measured in the same run: a bare
// SDL2 program opening the same 480 x 800 window (teselas_floor), and the same textures drawn from memory
// on the same renderer. Needs a display (tools/bench.sh starts Xvfb).
//   teselas_bench                         all figures
//   teselas_bench walk ASSETS SAVE CACHE  resident kB after each level of the table (run as a child)
//   teselas_bench rounds ASSETS SAVE CACHE  screen changes only, over and over (to profile them)
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/WindowBench.h"
#include "puzzle/LevelTable.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::median;

extern char** environ;

namespace {

constexpr int kStartPairs = 15;
constexpr int kFramePairs = 300;
constexpr int kChangeRounds = 8;
constexpr double kFrameAt60 = 1000.0 / 60;  // a change slower than this drops a frame at 60 Hz

fs::path self() { return fs::read_symlink("/proc/self/exe"); }

// Starts a program with extra environment variables, its output thrown away.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  vars.insert(vars.end(), env.begin(), env.end());
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);
  dup2(null, 2);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

// Wall milliseconds of one whole run.
double timedRun(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  const auto t0 = Clock::now();
  const pid_t pid = spawn(args, env);
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "bench: %s failed\n", args[0].c_str());
  return ms;
}

double cpuSeconds(pid_t pid) {
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return 0;
  char buf[4096];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
  const char* p = std::strrchr(buf, ')');
  if (!p) return 0;
  unsigned long utime = 0, stime = 0;
  std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Still {
  double cpuPercent = 0;
  long rssKb = 0;
};

// A program left alone in its window: CPU over a few seconds once it has settled, and its memory.
Still still(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  const pid_t pid = spawn(args, env);
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const double c0 = cpuSeconds(pid);
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(5000));
  const double c1 = cpuSeconds(pid);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  Still s{100 * (c1 - c0) / wall, bench::residentKb("VmRSS:", pid)};
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return s;
}

const char* holds(bool ok) { return ok ? "holds" : "NOT MET"; }

// A still menu, left alone in its window (the game asleep, waiting for input), against the bare
// window program, in turn; returns the floor's figures.
Still stillFigure(const std::vector<std::string>& gameRun, const std::string& floor, const std::string& xdg) {
  std::vector<double> game, bare;
  Still last;
  for (int i = 0; i < 3; ++i) {
    game.push_back(still(gameRun, {xdg}).cpuPercent);
    last = still({floor}, {});
    bare.push_back(last.cpuPercent);
  }
  const double g = median(game), b = median(bare);
  std::printf(
      "| CPU while the menu is still (median of 3 x 5 s) | %.2f %% of a core | %.2f %% (draws once, waits) | +%.2f points "
      "| <= 5 %% | %s |\n",
      g, b, g - b, holds(g <= 5));
  return last;
}

int walk(const fs::path& assets, const fs::path& save, const fs::path& cache) {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // as the program's main() sets it
#endif
  bench::WindowBench b(assets, save, cache);
  for (long kb : b.walkLevels(teselas::LevelTable::load(assets / "levels.ini").size())) std::printf("%ld\n", kb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "walk") return walk(argv[2], argv[3], argv[4]);
  if (argc == 5 && std::string(argv[1]) == "rounds") {
    bench::WindowBench b(argv[2], argv[3], argv[4]);
    for (int i = 0; i < 20; ++i)
      for (const bench::ChangeFigure& c : b.changes(1, kChangeRounds))
        if (i == 19) std::printf("%s: median %.2f ms\n", c.what.c_str(), median(c.ms));
    return 0;
  }
  const fs::path bin = self().parent_path();
  const bool stillOnly = argc == 2 && std::string(argv[1]) == "still";
  if (stillOnly) argc = 1;
  const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(TESELAS_ASSETS_BUILD_DIR);
  const std::string game = (bin / "teselas").string(), floor = (bin / "teselas_floor").string();
  const std::string atFirstFrame = "LD_PRELOAD=" + (bin / "libteselas_first_present.so").string();
  const fs::path work = fs::temp_directory_path() / ("teselas-bench-" + std::to_string(getpid()));
  const fs::path save = work / "save", cache = work / "cache";
  fs::create_directories(save);
  const std::string xdg = "XDG_CACHE_HOME=" + cache.string();
  std::printf("| figure | Teselas | floor | ratio | goal | |\n|---|---|---|---|---|---|\n");
  if (stillOnly) {
    stillFigure({game, "--save-dir", save.string()}, floor, xdg);
    fs::remove_all(work);
    return 0;
  }

  // Start to first frame: whole runs ended at the first present, game and bare window in turn.
  // The first run fills the raster cache as a player's first start does; it is shown apart.
  const std::vector<std::string> gameRun = {game, "--save-dir", save.string()};
  double cold = timedRun(gameRun, {atFirstFrame, xdg});
  std::vector<double> starts, floors, ratios;
  for (int i = 0; i < kStartPairs; ++i) {
    starts.push_back(timedRun(gameRun, {atFirstFrame, xdg}));
    floors.push_back(timedRun({floor}, {atFirstFrame}));
    ratios.push_back(starts.back() / floors.back());
  }
  const double startRatio = median(ratios);
  std::printf(
      "| process start to first frame, window (raster cache filled) | %.0f ms | %.0f ms | %.2f x | <= 1.2 x | %s |\n",
      median(starts), median(floors), startRatio, holds(startRatio <= 1.2));
  std::printf(
      "| process start to first frame, window, very first run (empty raster cache) | %.0f ms | %.0f ms | %.2f x | - | "
      "|\n",
      cold, median(floors), cold / median(floors));

  {
    // A first run through the levels fills the disk cache as a player's earlier games did.
    bench::WindowBench(assets, save, cache).changes(1, kChangeRounds);
  }
  {
    // In-process figures: a fresh window on a filled disk cache, as a later start of the game sees it.
    bench::WindowBench b(assets, save, cache);
    const bench::StartParts& p = b.start();
    std::printf(
        "| start, in-process parts | assets %.1f ms, window and renderer %.1f ms, fonts %.1f ms, game set-up %.1f ms, "
        "first frame %.1f ms | | | | |\n",
        p.assets, p.window, p.canvas, p.game, p.firstFrame);
    double steady = 0;
    for (const bench::FrameFigure& f : b.frames(kFramePairs)) {
      if (f.screen.rfind("level", 0) == 0) steady = f.game;
      std::printf("| one frame, uncapped: %s | %.2f ms | %.2f ms | %.2f x | <= 1.1 x | %s |\n", f.screen.c_str(),
                  f.game, f.floor, f.ratio, holds(f.ratio <= 1.1));
    }
    for (const bench::ChangeFigure& c : b.changes(1, kChangeRounds)) {
      if (c.ms.empty()) continue;
      const double m = median(c.ms), worst = *std::max_element(c.ms.begin(), c.ms.end());
      std::printf(
          "| a screen change: %s (median, worst of %zu) | %.2f ms, %.2f ms | a steady frame: %.2f ms | %.2f x, %.2f x "
          "| median <= 2 frames, worst <= 16.7 ms | %s |\n",
          c.what.c_str(), c.ms.size(), m, worst, steady, m / steady, worst / steady,
          holds(m <= 2 * steady && worst <= kFrameAt60));
    }
  }
  {
    // The same changes on an empty disk cache: images first seen are rasterised then.
    const fs::path empty = work / "empty-cache";
    bench::WindowBench b(assets, save, empty);
    const double steady = median([&] {
      std::vector<double> v;
      for (const bench::FrameFigure& f : b.frames(60))
        if (f.screen.rfind("level", 0) == 0) v.push_back(f.game);
      return v;
    }());
    fs::remove_all(empty);
    for (const bench::ChangeFigure& c : b.changes(40, kChangeRounds)) {
      if (c.ms.empty()) continue;
      const double m = median(c.ms), worst = *std::max_element(c.ms.begin(), c.ms.end());
      std::printf(
          "| a screen change, empty raster cache: %s (median, worst) | %.2f ms, %.2f ms | %.2f ms | %.2f x, %.2f x | - "
          "| |\n",
          c.what.c_str(), m, worst, steady, m / steady, worst / steady);
    }
  }

  const Still bare = stillFigure(gameRun, floor, xdg);

  // Memory through every level in a window, against the bare window program's.
  const int levels = teselas::LevelTable::load(assets / "levels.ini").size();
  std::vector<long> kb;
  {
    const std::string cmd =
        "'" + self().string() + "' walk '" + assets.string() + "' '" + save.string() + "' '" + cache.string() + "'";
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
      long v = 0;
      while (std::fscanf(pipe, "%ld", &v) == 1) kb.push_back(v);
      pclose(pipe);
    }
  }
  if (static_cast<int>(kb.size()) == levels && levels >= 45) {
    // Flat: the second half of the walk adds nothing once the bounded caches have filled.
    const long peak = *std::max_element(kb.begin(), kb.end());
    const long growth = *std::max_element(kb.begin() + 30, kb.end()) - kb[30];
    const double overMiB = (peak - bare.rssKb) / 1024.0;
    std::printf(
        "| memory over all %d levels, window (after level 1 / 10 / 20 / 31 / 45 / %d) | %.1f / %.1f / %.1f / %.1f / "
        "%.1f / %.1f MiB, peak %.1f MiB | %.1f MiB | +%.1f MiB | flat, <= floor + 40 MiB | %s |\n",
        levels, levels, kb[0] / 1024.0, kb[9] / 1024.0, kb[19] / 1024.0, kb[30] / 1024.0, kb[44] / 1024.0,
        kb.back() / 1024.0, peak / 1024.0, bare.rssKb / 1024.0, overMiB, holds(growth <= 2048 && overMiB <= 40));
  } else {
    std::printf("| memory over all %d levels | the level walk failed | | | | |\n", levels);
  }
  fs::remove_all(work);
  return 0;
}
