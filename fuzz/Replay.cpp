// Runs the fuzz target without the fuzzer, for the test suite: every seed as it is, then mutations of
// them (bytes flipped, cut, doubled, spliced) from a fixed random seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Loads every corpus file into memory, then hands the strings one at a time to the linked fuzz
// target, first unchanged and then as edited copies. The target's return value is ignored: a
// broken property has to end the process itself, as an abort does, so reaching the closing message
// means that every input passed.
extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string mutated(std::vector<std::string> const& seeds, std::mt19937& random) {
  std::string s = seeds[random() % seeds.size()];
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    // May equal the size, which insert and erase accept as the end; only the overwrite below has
    // to check for it.
    const std::size_t at = s.empty() ? 0 : random() % (s.size() + 1);
    switch (random() % 5) {
      case 0:
        if (at < s.size()) s[at] = static_cast<char>(random());
        break;
      case 1:
        // Fourteen characters and the literal's closing zero make 15, so a NUL byte can go in as
        // well.
        s.insert(at, 1, "[]=;#\"\r\n \t0.-e"[random() % 15]);
        break;
      case 2:
        s.erase(at, random() % 8);
        break;
      case 3:
        s.insert(at, s.substr(0, random() % 32));
        break;
      default: {
        const std::string& other = seeds[random() % seeds.size()];
        // The + 1 keeps the modulus above zero for an empty seed; an offset equal to the size
        // splices in nothing.
        s.insert(at, other.substr(random() % (other.size() + 1)));
      }
    }
  }
  return s;
}

}  // namespace

// teselas_fuzz_replay CORPUS_DIR [MUTATIONS]
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [MUTATIONS]\n", argv[0]);
    return 64;
  }
  LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An empty corpus fails the run, and mutated() relies on this since it takes remainders by the
  // seed count.
  if (seeds.empty()) return 1;
  for (const std::string& s : seeds) run(s);
  const long mutations = argc > 2 ? std::atol(argv[2]) : 2000;
  std::mt19937 random(11);
  for (long i = 0; i < mutations; ++i) run(mutated(seeds, random));
  std::printf("%zu seeds and %ld mutations hold every property\n", seeds.size(), mutations);
  return 0;
}
