#pragma once

#include <string>
#include <string_view>

namespace teselas {

class LevelTable;

// Spanish for a screen reader: how the game's numbers and hint cards are said aloud.

// A count of a feminine noun in words, as speech says it ("una", "tres", "cien"); digits past ten
// but for a hundred, which is what a solve pays.
std::string countInWords(double n);

// The same with a capital first letter, to start a sentence ("Tres letras.").
std::string countInWordsCapitalised(double n);

// The hint card's text (book and chapter, as printed: "Jon 1–2") the way one says it aloud
// ("Jonás, capítulos 1 y 2"): a short form of a book as the table's full name, a span of chapters in
// words.
std::string spokenHint(std::string_view card, const LevelTable& levels);

}  // namespace teselas
