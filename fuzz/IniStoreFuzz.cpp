// One input is the whole of niveles.ini. The game's reads and saves over it must hold these:
// the values read are finite whole numbers; a save, then a fresh read, gives back what was saved;
// a second save of the same values changes no byte; no temporary file is left in the folder.
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "runtime/IniFileStore.h"
#include "state/ProgressStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of our own, in memory where the system has one, so that a save's fsync costs nothing.
const fs::path& folder() {
  static const fs::path dir = [] {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "teselas-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

[[noreturn]] void broken(const char* property, const std::string& detail) {
  std::fprintf(stderr, "property broken: %s (%s)\n", property, detail.c_str());
  std::abort();
}

std::string fileText() {
  std::ifstream in(folder() / "niveles.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool whole(double v) { return std::isfinite(v) && v == std::trunc(v); }

struct Loaded {
  double level, coins;
};

Loaded load(bool writeBack) {
  rt::IniFileStore files(folder());
  teselas::ProgressStore store(files);
  teselas::GameState state;
  store.LoadLevel(state, writeBack);
  store.LoadCoins(state);
  return {teselas::num(state.Nivel), teselas::num(state.Monedas)};
}

void save(Loaded values) {
  rt::IniFileStore files(folder());
  teselas::ProgressStore store(files);
  teselas::GameState state;
  store.LoadLevel(state, true);
  store.LoadCoins(state);
  state.Nivel = values.level;
  state.Monedas = values.coins;
  store.SaveProgress(state);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The store's messages about odd files would drown the fuzzer's own output.
  std::cerr.rdbuf(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = folder() / "niveles.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);

  const Loaded first = load(true);
  if (!whole(first.level) || !whole(first.coins))
    broken("values read are whole numbers", std::to_string(first.level) + " " + std::to_string(first.coins));

  const Loaded next{first.level + 1, first.coins + 100};
  save(next);
  const Loaded again = load(false);
  if (again.level != next.level || again.coins != next.coins)
    broken("a save is read back", std::to_string(again.level) + " " + std::to_string(again.coins));

  const std::string saved = fileText();
  save(next);
  if (fileText() != saved) broken("a second save changes nothing", saved + "\n----\n" + fileText());

  for (const auto& entry : fs::directory_iterator(folder()))
    if (entry.path().filename() != "niveles.ini") broken("no temporary file is left", entry.path().string());
  return 0;
}
