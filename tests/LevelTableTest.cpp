// The level table: the content rules over the whole table, a broken data file stopping start-up with
// the file, line, level and rule, the glyph table, the default letters and the picture rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "puzzle/LevelArt.h"
#include "puzzle/LevelTable.h"

namespace {

using teselas::LevelEntry;
using teselas::LevelTable;
using teselas::testing::TempDir;

// TESELAS_SOURCE_DIR is joined to the text after it at compile time, so it must expand to a string
// literal. The tests read the table in the source tree.
const std::filesystem::path kLevelsFile = TESELAS_SOURCE_DIR "/assets/levels.ini";

// Repeats are kept: DAVID gives A, D, D, I, V. The elements are one-character strings, not chars,
// so the bag has the same type and sort order as the tiles it is compared with. It splits by byte,
// which is right for the plain capitals A to Z.
std::multiset<std::string> letterBag(const std::string& word) {
  std::multiset<std::string> bag;
  for (char c : word) bag.insert(std::string(1, c));
  return bag;
}

// The rules every level of the table keeps, whatever the content.
TEST(LevelTable, TheWholeTableKeepsItsRules) {
  const LevelTable table = LevelTable::load(kLevelsFile);
  // An empty table would skip the loop below and then dereference a null entry at the last-level
  // check, so the test stops here.
  ASSERT_GT(table.size(), 0);
  // The three sets of tile numbers an end marker may blank: none, 2 to 12, or all twelve. They
  // match the values the loader's message allows for blank.
  const std::vector<std::vector<int>> blanks = {
      {}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  std::set<std::string> offered;
  for (int level = 1; level <= table.size(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const LevelEntry* e = table.find(level);
    // Stops the test because the entry is dereferenced next. It also shows that the numbering has
    // no gap between 1 and the table's size.
    ASSERT_NE(e, nullptr);
    if (e->endMarker) {
      EXPECT_NE(std::find(blanks.begin(), blanks.end(), e->blanked), blanks.end());
      continue;
    }
    // size() counts bytes, which equals letters as long as the next check, capitals A to Z only,
    // holds too.
    EXPECT_EQ(static_cast<int>(e->answer.size()), e->count);
    EXPECT_TRUE(std::all_of(e->answer.begin(), e->answer.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    std::multiset<std::string> tiles(e->letters.begin(), e->letters.end());
    for (const std::string& l : e->letters) {
      EXPECT_TRUE(l.size() == 1 && l[0] >= 'A' && l[0] <= 'Z') << l;
      EXPECT_LE(tiles.count(l), 3u) << l;
      offered.insert(l);
    }
    // Spelled without using a tile twice: the answer's letters, repeats counted, are among the twelve.
    const std::multiset<std::string> need = letterBag(e->answer);
    // std::includes needs both ranges sorted, which a multiset gives, and it respects counts:
    // DAVID needs two D, so tiles with a single D fail even though each of its letters appears.
    EXPECT_TRUE(std::includes(tiles.begin(), tiles.end(), need.begin(), need.end())) << e->answer;
    // An answer of 9 letters leaves 3 decoys and one of 3 leaves 9, so these bounds also hold the
    // answer's length to 3 to 9.
    const int decoys = 12 - e->count;
    EXPECT_GE(decoys, 3);
    EXPECT_LE(decoys, 9);
    EXPECT_TRUE(table.pictures().covers(level)) << "a puzzle has pictures";
  }
  // The set was filled from puzzles alone, since end markers leave the loop early. With each tile
  // checked as A to Z above, 26 distinct ones means the whole alphabet.
  EXPECT_EQ(offered.size(), 26u) << "every letter A to Z is offered somewhere";
  // The last level ends the game: play never runs past the table.
  EXPECT_TRUE(table.find(table.size())->endMarker);
  // Numbers outside the table or between two levels must find nothing. 2.5 would return level 2 if
  // the lookup dropped the fraction.
  for (double none : {0.0, -3.0, table.size() + 1.0, 2.5}) EXPECT_EQ(table.find(none), nullptr) << none;
}

// The seed's own numbers: levels 1 to 61, the end markers 21, 23, 32 and 61, its puzzles by letter
// count, its repeated answers. A new level changes these and nothing else.
TEST(LevelTable, TheSeedsOwnNumbersLevels1To61EndMarkers21_23_32_61) {
  const LevelTable table = LevelTable::load(kLevelsFile);
  EXPECT_EQ(table.size(), 61);
  const std::map<int, std::vector<int>> endMarkers = {{21, {}},
                                                      {23, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                                      {32, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                                      {61, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
  // Keyed by the number of letters in the answer. The levels in each list ascend because the loop
  // below visits them in that order, and the comparison depends on it. The lists hold 5 + 9 + 14 +
  // 13 + 5 + 7 + 4 = 57 puzzles, which with the four end markers makes 61.
  const std::map<int, std::vector<int>> levelsByCount = {
      {3, {5, 29, 36, 37, 43}},
      {4, {25, 35, 42, 46, 47, 48, 55, 56, 58}},
      {5, {1, 2, 3, 6, 9, 18, 27, 34, 40, 44, 50, 51, 54, 57}},
      {6, {4, 10, 14, 20, 26, 38, 39, 41, 49, 52, 53, 59, 60}},
      {7, {7, 8, 15, 17, 28}},
      {8, {11, 12, 19, 24, 31, 33, 45}},
      {9, {13, 16, 22, 30}},
  };
  std::map<int, std::vector<int>> byCount;
  std::map<int, std::vector<int>> markers;
  std::set<std::string> answers;
  int repeated = 0, puzzles = 0;
  for (int level = 1; level <= table.size(); ++level) {
    const LevelEntry* e = table.find(level);
    if (e->endMarker) {
      markers[level] = e->blanked;
      continue;
    }
    ++puzzles;
    byCount[e->count].push_back(level);
    // A set drops repeats, so it is smaller than the answer when some letter occurs twice: DAVID
    // has 5 letters but 4 distinct ones.
    if (std::set<char>(e->answer.begin(), e->answer.end()).size() < e->answer.size()) ++repeated;
    answers.insert(e->answer);
  }
  EXPECT_EQ(markers, endMarkers);
  EXPECT_EQ(puzzles, 57);
  EXPECT_EQ(byCount, levelsByCount);
  EXPECT_EQ(repeated, 36);
  // Two fewer than the 57 puzzles, because each of the two pairs below shares one answer.
  EXPECT_EQ(answers.size(), 55u);
  // Levels that share an answer must still offer different tiles, or the same puzzle would be
  // played twice.
  for (auto [a, b] : {std::pair{7, 28}, std::pair{18, 34}}) {
    EXPECT_EQ(table.find(a)->answer, table.find(b)->answer);
    EXPECT_NE(table.find(a)->letters, table.find(b)->letters);
  }
}

// The real file cut into its sections by name (the text before the first one under ""), in order,
// so that a case can replace one of them.
std::vector<std::pair<std::string, std::string>> realSections() {
  std::ifstream in(kLevelsFile);
  // The unnamed first section gives lines before any header a place to go, and keeps
  // sections.back() valid from the first line on.
  std::vector<std::pair<std::string, std::string>> sections{{"", ""}};
  for (std::string line; std::getline(in, line);) {
    // The header line starts a new section and is then added to that section's own text, so
    // joining the texts in order rebuilds the file. For "[5]" the bracket is at index 2, so one
    // character is taken: "5". getline drops the line break, so it is put back to keep line counts
    // right.
    if (line.starts_with("[")) sections.emplace_back(line.substr(1, line.find(']') - 1), "");
    sections.back().second += line + "\n";
  }
  return sections;
}

// The number of the real file's last level.
int lastLevel() {
  int last = 0;
  // Sections such as [pictures] and [books] do not start with a digit and are passed over, and the
  // empty name is tested first so that section[0] is a real character. Taking the maximum means
  // the order of sections in the file does not matter.
  for (const auto& [section, part] : realSections())
    if (!section.empty() && std::isdigit(static_cast<unsigned char>(section[0])))
      last = std::max(last, std::stoi(section));
  return last;
}

// The real file with one section's text replaced (empty: dropped), and how many lines come before it.
std::pair<std::string, int> withSection(const std::string& name, const std::string& body) {
  std::string text;
  // Stays -1 when no section has the name, which the check at the end reports.
  int linesBefore = -1;
  for (const auto& [section, part] : realSections()) {
    if (section == name) {
      linesBefore = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      text += body;
    } else {
      text += part;
    }
  }
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_GE(linesBefore, 0) << "no section [" << name << "]";
  return {text, linesBefore};
}

TEST(LevelTable, ABrokenDataFileNamesTheLevelAndTheRule) {
  struct Case {
    const char* name;
    std::string section;  // the section replaced
    std::string body;     // its new text; empty drops it
    std::string message;
    int line;  // the line of the body the message names; 0: the file alone
  };
  // Read from the file rather than written as 61 and 62, so the cases about the last level still
  // fit when the table grows.
  const std::string last = std::to_string(lastLevel()), next = std::to_string(lastLevel() + 1);
  const std::vector<Case> cases = {
      {"a level is missing", "5", "", "level 5: the section [5] is missing", 0},
      {"count is not the answer's length", "5", "[5]\ncount = 4\nanswer = NOE\nletters = A E O N P O T E B J G I\n",
       "level 5: the answer NOE has 3 letters but count is 4", 3},
      {"count is no number", "5", "[5]\ncount = tres\nanswer = NOE\nletters = A E O N P O T E B J G I\n",
       "level 5: count must be a whole number from 2 to 9", 2},
      {"count is a number with more after it", "5",
       "[5]\ncount = 3x\nanswer = NOE\nletters = A E O N P O T E B J G I\n",
       "level 5: count must be a whole number from 2 to 9", 2},
      {"the answer has small letters", "5", "[5]\ncount = 3\nanswer = Noe\nletters = A E O N P O T E B J G I\n",
       "level 5: the answer must be capital letters A to Z only", 3},
      {"eleven letters", "5", "[5]\ncount = 3\nanswer = NOE\nletters = A E O N P O T E B J G\n",
       "level 5: letters must be twelve letters", 4},
      {"thirteen letters", "5", "[5]\ncount = 3\nanswer = NOE\nletters = A E O N P O T E B J G I K\n",
       "level 5: letters must be twelve letters", 4},
      {"a letter of two characters", "5", "[5]\ncount = 3\nanswer = NOE\nletters = AE O N P O T E B J G I K\n",
       "level 5: letters must be twelve letters", 4},
      {"a letter four times", "5", "[5]\ncount = 3\nanswer = NOE\nletters = A E O N O O T O B J G I\n",
       "level 5: the letter O is offered more than three times", 4},
      {"the answer cannot be spelled", "5", "[5]\ncount = 3\nanswer = NOE\nletters = A E O P P O T E B J G I\n",
       "level 5: the answer NOE cannot be spelled from its letters", 4},
      {"a repeated answer letter offered once", "1",
       "[1]\ncount = 5\nanswer = DAVID\nletters = K X D P Q V T A B I C Z\n",
       "level 1: the answer DAVID cannot be spelled from its letters (D is short)", 4},
      {"too many decoys", "5", "[5]\ncount = 2\nanswer = NO\nletters = A E O N P O T E B J G I\n",
       "level 5: a puzzle needs 3 to 9 decoy letters", 2},
      {"a puzzle without letters", "5", "[5]\ncount = 3\nanswer = NOE\n", "level 5: a puzzle needs count, answer", 1},
      {"a puzzle without its picture in words", "5",
       "[5]\ncount = 3\nanswer = NOE\nletters = A E O N P O T E B J G I\npista = Génesis 6–9\n",
       "level 5: a puzzle needs descripcion", 1},
      {"a puzzle without its hint card's text", "5",
       "[5]\ncount = 3\nanswer = NOE\nletters = A E O N P O T E B J G I\ndescripcion = Un arca\n",
       "level 5: a puzzle needs pista", 1},
      {"an end marker with an unknown blank", "21", "[21]\nend = yes\nblank = 3-12\n",
       "level 21: blank must be none, 2-12 or 1-12", 3},
      {"an end marker with an answer", "21", "[21]\nend = yes\nblank = none\nanswer = ADAN\n",
       "level 21: an end marker has no answer", 4},
      {"end is not yes", "21", "[21]\nend = no\nblank = none\n", "level 21: end must be yes", 2},
      {"a section that is no level", last,
       "[" + last + "]\nend = yes\nblank = 1-12\n[sesenta]\nend = yes\nblank = none\n",
       "[sesenta] is not a level number", 4},
      // The last level, an end marker past the rule's levels, made a puzzle.
      {"a puzzle the picture rule names no pictures for", last,
       "[" + last +
           "]\ncount = 3\nanswer = NOE\nletters = A E O N P O T E B J G I\ndescripcion = Un arca\n"
           "pista = Génesis 6\n[" +
           next + "]\nend = yes\nblank = 1-12\n",
       "level " + last + ": a puzzle needs pictures, and [pictures] names them for levels ", 1},
      {"a hint card's book that is not among the books", "5",
       "[5]\ncount = 3\nanswer = NOE\nletters = A E O N P O T E B J G I\ndescripcion = Un arca\npista = Gn 6\n",
       "level 5: the book Gn of pista is not among the [books]", 6},
      {"picture rules that overlap", "pictures", "[pictures]\nsingle = 1-25\nsets = 20-60\nhint frame = 4\n",
       "[pictures]: single and sets overlap", 3},
      {"a board level outside the picture sets", "pictures",
       "[pictures]\nsingle = 1-25\nsets = 26-60\nboard = 7\nhint frame = 4\n",
       "[pictures]: a board level is one of the levels in sets", 4},
      {"no picture rule", "pictures", "", "the section [pictures] is missing", 0},
      {"no books", "books", "", "the section [books] is missing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "levels.ini";
    const auto [text, linesBefore] = withSection(c.section, c.body);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the loader opens it.
    std::ofstream(file) << text;
    try {
      LevelTable::load(file);
      // Reached only if the loader accepted the broken text; otherwise control has already moved
      // to the catch.
      ADD_FAILURE() << "loaded";
    } catch (const rt::AssetError& e) {
      // The message must start with the file's path and, where the case names a line, that line
      // counted in the whole file. rfind with position 0 looks at the start alone, so it acts as a
      // "starts with" test.
      const std::string where =
          c.line ? file.string() + ":" + std::to_string(linesBefore + c.line) + ": " : file.string() + ": ";
      EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A file that does not exist must raise the same exception type as one with broken content.
  TempDir empty;
  EXPECT_THROW(LevelTable::load(empty.path() / "levels.ini"), rt::AssetError);
}

TEST(LevelTable, GlyphsAndDefaultLetters) {
  // Ñ has a sprite of its own and does not fall back to N's. Small letters, an empty string, two
  // letters and other signs have none.
  const std::vector<std::pair<std::string, std::optional<std::string>>> glyphs = {
      {"A", "spr_A"},     {"Z", "spr_Z"},      {"N", "spr_N"},       {"Ñ", "spr_N2"},
      {"", std::nullopt}, {"a", std::nullopt}, {"AB", std::nullopt}, {"#", std::nullopt}};
  for (const auto& [letter, sprite] : glyphs) EXPECT_EQ(teselas::GlyphTable(letter), sprite) << letter;

  // These must be plain capitals, so Ñ, which takes two bytes in UTF-8, would fail the size check.
  for (std::string_view l : teselas::kDefaultLetters) EXPECT_TRUE(l.size() == 1 && l[0] >= 'A' && l[0] <= 'Z') << l;
}

// The seed's picture rule: single images for levels 1 to 25, picture sets for 26 to 60, 47 a board.
TEST(LevelTable, TheSeedsPictureRuleNamesLevels1To60With47ABoard) {
  const LevelTable table = LevelTable::load(kLevelsFile);
  const teselas::PictureRule& rule = table.pictures();
  using P = teselas::PictureSetting;
  // Compares field by field. Because both ends are passed, std::equal also returns false when the
  // lists differ in length.
  auto same = [](const std::vector<P>& a, const std::vector<P>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const P& x, const P& y) {
      return x.slot == y.slot && x.sprite == y.sprite && x.frame == y.frame && x.stopAnimation == y.stopAnimation;
    });
  };
  // A single image has its own sprite and no frame. In a picture set the sprite is shared, so the
  // frame is given and the animation stopped to hold it there.
  EXPECT_TRUE(same(rule.LevelPictures(1), {{"Imagen1", "spr_N1_1", std::nullopt, false}}));
  EXPECT_TRUE(same(rule.LevelPictures(25), {{"Imagen1", "spr_N25_1", std::nullopt, false}}));
  EXPECT_TRUE(same(rule.LevelPictures(26), {{"Imagen1", "spr_N26", 0.0, true}}));
  EXPECT_TRUE(same(rule.LevelPictures(47), {{"Imagen1", "spr_N47", 0.0, true},
                                            {"Imagen2", "spr_N47", 1.0, true},
                                            {"Imagen3", "spr_N47", 2.0, true},
                                            {"Imagen4", "spr_N47", 3.0, true}}));
  // Level 61 is the first past the sets, and 2.5 must not be taken for level 2.
  for (double none : {0.0, 61.0, 62.0, -3.0, 2.5}) EXPECT_TRUE(rule.LevelPictures(none).empty()) << none;

  struct Hint {
    double level;
    std::string sprite;  // empty: none
    std::optional<double> frame;
    bool stop;
  };
  // End markers can have a hint picture too: 21 from the single images and 32 from a set. Rows
  // with an empty sprite leave out frame and stop, which are not read for them.
  const Hint hints[] = {{1, "spr_N1_5", {}, false},
                        {21, "spr_N21_5", {}, false},
                        {25, "spr_N25_5", {}, false},
                        {26, "spr_N26", 4, true},
                        {32, "spr_N32", 4, true},
                        {60, "spr_N60", 4, true},
                        {0, ""},
                        {61, ""},
                        {-3, ""},
                        {2.5, ""}};
  for (const Hint& c : hints) {
    SCOPED_TRACE(c.level);
    auto picture = rule.HintPicture(c.level);
    // Stops the test on a mismatch, so past the next line both the expected and the returned
    // picture exist.
    ASSERT_EQ(picture.has_value(), !c.sprite.empty());
    if (!picture) continue;
    EXPECT_EQ(picture->sprite, c.sprite);
    EXPECT_EQ(picture->frame, c.frame);
    EXPECT_EQ(picture->stopAnimation, c.stop);
  }

  // What the start-up check asks of each level: its pictures (puzzles only) and its hint, with frames.
  using Needs = std::vector<std::pair<std::string, int>>;
  struct Case {
    int level;
    bool puzzle;
    Needs needs;
  };
  // The second number is how many frames the sprite must have, one more than the highest frame
  // index used: hint frame 4 needs 5. Level 47 shows frames 0 to 3, hence 1 to 4, and then its
  // hint asks for 5. End markers 21 and 32 need their hint alone, and 61 needs nothing.
  const Case cases[] = {
      {1, true, {{"spr_N1_1", 1}, {"spr_N1_5", 1}}},
      {25, true, {{"spr_N25_1", 1}, {"spr_N25_5", 1}}},
      {21, false, {{"spr_N21_5", 1}}},
      {26, true, {{"spr_N26", 1}, {"spr_N26", 5}}},
      {47, true, {{"spr_N47", 1}, {"spr_N47", 2}, {"spr_N47", 3}, {"spr_N47", 4}, {"spr_N47", 5}}},
      {32, false, {{"spr_N32", 5}}},
      {61, false, {}},
  };
  for (const Case& c : cases) {
    Needs got;
    for (const teselas::ImageNeed& n : rule.LevelImages(c.level, c.puzzle)) got.emplace_back(n.sprite, n.frames);
    EXPECT_EQ(got, c.needs) << "level " << c.level;
  }
}

// A table of another length is read as it is: its last section says how many levels there are.
TEST(LevelTable, ATableOfAnotherLengthLoads) {
  struct Case {
    const char* name;
    std::string last;  // the section replaced
    std::string body;
    int size;
  };
  const int last = lastLevel();
  const std::string n = std::to_string(last), next = std::to_string(last + 1);
  // The longer table keeps the old last number as an end marker and adds one after it. The shorter
  // one drops the last section, so the seed's table then ends on level 60, a puzzle, and must
  // still load.
  const Case cases[] = {
      {"one level more", n, "[" + n + "]\nend = yes\nblank = none\n[" + next + "]\nend = yes\nblank = 1-12\n",
       last + 1},
      {"one level less", n, "", last - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parses the text directly, so no temporary file is needed. The line count that withSection
    // also returns is not used here.
    const LevelTable table = LevelTable::parse(withSection(c.last, c.body).first, "levels.ini");
    EXPECT_EQ(table.size(), c.size);
    // Checks both sides of the end: the last level is found and the one after it is not.
    EXPECT_NE(table.find(c.size), nullptr);
    EXPECT_EQ(table.find(c.size + 1), nullptr);
  }
}

// Capitals without accents, as the answers are written.
std::string plain(const std::string& text) {
  // Each accented letter is two bytes in UTF-8, so it is matched as a string; a lookup byte by
  // byte could not recognise it.
  static const std::pair<std::string, char> accents[] = {{"á", 'A'}, {"é", 'E'}, {"í", 'I'}, {"ó", 'O'},
                                                         {"ú", 'U'}, {"ü", 'U'}, {"ñ", 'N'}, {"Á", 'A'},
                                                         {"É", 'E'}, {"Í", 'I'}, {"Ó", 'O'}, {"Ú", 'U'}};
  std::string out;
  // The loop header has no step because the advance varies: the length of the accented letter when
  // one matches, otherwise one byte. "Noé" becomes "NOE".
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [from, to] : accents)
      if (text.compare(i, from.size(), from) == 0) {
        out += to;
        i += from.size();
        replaced = true;
        break;
      }
    // The cast matters: toupper is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    if (!replaced) out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
  }
  return out;
}

// A player who cannot see hears each puzzle's picture and its hint card: every puzzle has its own
// description, which never gives the answer away, and the card's text is the one the card prints.
TEST(LevelTable, EveryPuzzleHasItsPictureInWordsAndItsHintCardsText) {
  const LevelTable table = LevelTable::load(kLevelsFile);
  std::ifstream in(TESELAS_SOURCE_DIR "/art/hints.json");
  const nlohmann::json cards = nlohmann::json::parse(in);
  std::set<std::string> descriptions;
  for (int level = 1; level <= table.size(); ++level) {
    const LevelEntry* e = table.find(level);
    if (e->endMarker) continue;
    SCOPED_TRACE("level " + std::to_string(level));
    // insert reports false when the text is already in the set, so a description shared by two
    // puzzles fails at the later level.
    EXPECT_TRUE(descriptions.insert(e->description).second) << e->description;
    std::istringstream words(plain(e->description));
    // A result of 0 means the word begins with the answer, so "Noé," fails for NOE despite the
    // accent and the comma. An answer deeper inside a word is allowed: CANOE holds NOE at index 2
    // and passes.
    for (std::string word; words >> word;) EXPECT_NE(word.find(e->answer), 0u) << e->description;
    // at() throws when the level has no card, so a missing card fails the test. The card's first
    // two strings, joined by a space, must equal the table's hint exactly.
    const auto& card = cards.at(std::to_string(level));
    EXPECT_EQ(e->hint, card[0].get<std::string>() + " " + card[1].get<std::string>());
  }
}

// Every image the table names is among the assets: tiles, and each puzzle's pictures with their frames.
TEST(LevelTable, EveryImageItNamesExists) {
  const rt::AssetCatalog& assets = teselas::testing::realAssets();
  // The 26 letters and Ñ. Each must have a glyph, since the result is dereferenced without a
  // check.
  for (std::string_view letter : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                  "Ñ", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"})
    EXPECT_NE(assets.sprite(*teselas::GlyphTable(letter)), nullptr) << letter;
  const LevelTable table = LevelTable::load(kLevelsFile);
  for (int level = 1; level <= table.size(); ++level) {
    // The second argument says whether the level is a puzzle. For an end marker only the hint's
    // image is asked for, if it has one.
    for (const teselas::ImageNeed& need : table.pictures().LevelImages(level, !table.find(level)->endMarker)) {
      const rt::SpriteInfo* info = assets.sprite(need.sprite);
      // Stops the test on a missing sprite, since its frame count is read next. More frames than
      // needed are accepted.
      ASSERT_NE(info, nullptr) << need.sprite;
      EXPECT_GE(info->frameCount(), need.frames) << need.sprite;
    }
  }
}

}  // namespace
