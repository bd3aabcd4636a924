// Random play on the real game, from many save files: taps at active widgets (often the tile a
// player who knows the answer would pick), taps anywhere, Back presses and waits, with the game's
// invariants checked after every one. A short run here; `make soak` runs a long one, and either
// prints its seed, which TESELAS_SOAK_SEED gives back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "puzzle/LevelTable.h"

namespace {

using teselas::testing::TestGame;

std::optional<std::string> randomSave(std::mt19937_64& random) {
  auto number = [&] { return std::to_string(static_cast<long>(random() % 70) - 3); };
  switch (random() % 8) {
    case 0:
      return std::nullopt;
    case 1:
      return "[niveles]\nmonedas = 250\n";
    case 2:
      return "[niveles]\nactual = 2.6\nmonedas = 150.7\n";
    case 3:
      return "[niveles]\nactual = " + std::to_string(55 + random() % 7) + "\nmonedas = 5500\n";
    case 4: {
      std::string garbage;
      for (int i = 0; i < 200; ++i) garbage += static_cast<char>(random());
      return garbage + "\n[niveles]\nactual = " + number() + "\n";
    }
    default:
      return "[niveles]\nactual = " + number() + "\nmonedas = " + std::to_string(100 * (1 + random() % 60)) + "\n";
  }
}

// A stored value the game could have written: a level of the table, a count of coins.
std::optional<double> inRange(std::optional<double> v, double low, double high) {
  if (v && *v >= low && *v <= high && *v == static_cast<long>(*v)) return v;
  return std::nullopt;
}

struct Soak {
  explicit Soak(std::uint64_t seed) : random(seed) {}

  // One thing a player does.
  void act(TestGame& g) {
    rt::World& world = g.world;
    const unsigned roll = random() % 100;
    if (roll < 25) {
      std::vector<rt::Widget*> tappable;
      for (rt::Widget* w : world.widgets())
        if (w->active && w->visible) tappable.push_back(w);
      if (tappable.empty()) return g.frames();
      const rt::Rect box = world.imageBox(*tappable[random() % tappable.size()]);
      g.tap({box.left + box.width * (random() % 100) / 100.0, box.top + box.height * (random() % 100) / 100.0});
    } else if (roll < 60) {
      if (!tapNextLetter(g)) g.frames();
    } else if (roll < 77) {
      g.tap({static_cast<double>(random() % 481), static_cast<double>(random() % 801)});
    } else if (roll < 80) {
      g.holdBack(1 + static_cast<int>(random() % 3));
    } else {
      g.frames(1 + static_cast<int>(random() % 40));
    }
  }

  // The visible tile holding the letter the first empty slot needs, as one who knows the answer.
  bool tapNextLetter(TestGame& g) {
    const teselas::GameState& s = g.state();
    const std::string word = teselas::str(s.Palabra);
    if (g.world.screenName() != "room1" || word.empty()) return false;
    std::vector<std::string> letters;  // the answer split into letters ("Ñ" is two bytes)
    for (size_t at = 0; at < word.size();) {
      const size_t n = (static_cast<unsigned char>(word[at]) & 0x80) ? 2 : 1;
      letters.push_back(word.substr(at, n));
      at += n;
    }
    for (int i = 1; i <= teselas::kSlots && i <= static_cast<int>(letters.size()); ++i) {
      if (teselas::num(s.PonerLetraEnContenedor[i]) != 0) continue;
      for (int k = 1; k <= teselas::kTiles; ++k) {
        rt::Widget* tile = g.world.first("L" + std::to_string(k));
        if (tile && tile->visible && tile->active && teselas::str(s.Letra[k]) == letters[i - 1]) {
          return g.tap("L" + std::to_string(k));
        }
      }
      return false;
    }
    return false;
  }

  // The invariants, after every event; the message says which broke.
  std::string broken(TestGame& g) {
    const teselas::GameState& s = g.state();
    std::set<int> inSlots;
    for (int i = 1; i <= teselas::kSlots; ++i) {
      const int k = static_cast<int>(teselas::num(s.ContenedorContieneLetra[i]));
      if (k <= 0) continue;
      if (!inSlots.insert(k).second) return "tile " + std::to_string(k) + " is in two slots";
      rt::Widget* tile = g.world.first("L" + std::to_string(k));
      if (tile && tile->visible)
        return "the letter of tile " + std::to_string(k) + " is on its visible tile and in slot " + std::to_string(i);
    }
    for (const char* key : {"actual", "monedas"}) {
      const bool level = key[0] == 'a';
      const std::optional<double> now = inRange(g.stored(key), level ? 1 : 0, level ? g.game().levels.size() : 1e15);
      std::optional<double>& before = level ? storedLevel : storedCoins;
      if (before && (!now || *now < *before))
        return std::string("the stored ") + key + " went down from " + std::to_string(*before);
      before = now;
    }
    return "";
  }

  std::mt19937_64 random;
  std::optional<double> storedLevel, storedCoins;
  long events = 0, runs = 0, solved = 0;
};

TEST(Soak, RandomPlayFromManySaveFilesKeepsTheGameConsistent) {
  const char* eventsText = std::getenv("TESELAS_SOAK_EVENTS");
  const char* seedText = std::getenv("TESELAS_SOAK_SEED");
  const long wanted = eventsText && *eventsText ? std::atol(eventsText) : 3000;
  const std::uint64_t seed = seedText && *seedText ? std::strtoull(seedText, nullptr, 10)
                             : eventsText          ? std::random_device{}()
                                                   : 20261223;
  Soak soak(seed);
  while (soak.events < wanted) {
    TestGame g(randomSave(soak.random));
    soak.storedLevel = soak.storedCoins = std::nullopt;
    ++soak.runs;
    g.enter("room2");
    ASSERT_EQ(soak.broken(g), "") << "seed " << seed << ", run " << soak.runs;
    // A run ends with the game, or after a while, as a player closes it.
    const long runEnd = soak.events + 50 + static_cast<long>(soak.random() % 2000);
    while (!g.world.ended() && soak.events < runEnd && soak.events < wanted) {
      const std::string screenBefore = g.world.screenName();
      soak.act(g);
      ++soak.events;
      if (screenBefore == "room1" && g.world.screenName() == "room3") ++soak.solved;
      const std::string fault = soak.broken(g);
      ASSERT_EQ(fault, "") << "seed " << seed << ", event " << soak.events << " on " << g.world.screenName();
    }
  }
  std::printf("soak: %ld events, %ld runs, %ld levels solved, seed %llu\n", soak.events, soak.runs, soak.solved,
              static_cast<unsigned long long>(seed));
  EXPECT_GT(soak.solved, 0) << "the soak never got past a level";
}

}  // namespace
