#pragma once

#include <string>
#include <string_view>

#include "state/Game.h"

namespace teselas {

// How the game's numbers and hint cards are said aloud to a screen reader, in the words of the
// texts table.

// A count in words, as speech says it ("una", "tres", "cien"); a number without words in the table
// is said as its digits.
std::string countInWords(double n, const rt::Texts& texts);

// The same with a capital first letter, to start a sentence ("Tres letras.").
std::string countInWordsCapitalised(double n, const rt::Texts& texts);

// The hint card's text (book and chapter, as printed: "Jonás 1–2") the way one says it aloud
// ("Jonás, capítulos 1 y 2"): the book as printed, a span of chapters in words.
std::string spokenHint(std::string_view card, const Game& game);

}  // namespace teselas
