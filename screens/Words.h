#pragma once
// The names of the texts the game shows or says beyond the rules' captions, each a "section/key" of
// assets/texts.ini, where every language's words are.

#include <array>

namespace teselas::text {

// The screen as a screen reader reads it.
inline constexpr const char* Title = "screen/title";
inline constexpr const char* TitleMenu = "screen/title.menu";
inline constexpr const char* TitleGame = "screen/title.game";  // {n} the level
inline constexpr const char* TitleAnswer = "screen/title.answer";
inline constexpr const char* TitleCompletion = "screen/title.completion";
inline constexpr const char* PlayMenu = "screen/play.menu";
inline constexpr const char* PlayAnswer = "screen/play.answer";
inline constexpr const char* PlayCompletion = "screen/play.completion";
inline constexpr const char* Level = "screen/level";  // {n}
inline constexpr const char* Coins = "screen/coins";  // {n}, by count
inline constexpr const char* HintButton = "screen/hint button";
inline constexpr const char* HintCard = "screen/hint card";  // {hint} as said
inline constexpr const char* HintCardBlank = "screen/hint card.blank";
inline constexpr const char* CloseHint = "screen/close hint";
inline constexpr const char* Slot = "screen/slot";  // {i}, {letter}
inline constexpr const char* SlotEmpty = "screen/slot.empty";
inline constexpr const char* Tile = "screen/tile";  // {letter}
inline constexpr const char* TileBlank = "screen/tile.blank";
inline constexpr const char* SoundSwitch = "screen/sound";

// What is said as it happens.
inline constexpr const char* SaidMenu = "said/menu";  // {level}, {coins} as said
inline constexpr const char* SaidLevel = "said/level";
inline constexpr const char* SaidLetters = "said/letters";  // {count} in words, by count
inline constexpr const char* SaidCoins = "said/coins";      // {n}, by count
inline constexpr const char* SaidCorrect = "said/correct";  // {word}
inline constexpr const char* SaidPaid = "said/paid";        // {count} in words, by count
inline constexpr const char* SaidCompletion = "said/completion";
inline constexpr const char* SaidPlaced = "said/placed";         // {letter}, {i}
inline constexpr const char* SaidGivenBack = "said/given back";  // {letter}
inline constexpr const char* SaidRowFull = "said/row full";
inline constexpr const char* SaidNotTheWord = "said/not the word";  // after a full row that is not it
inline constexpr const char* SaidPicture = "said/picture";          // {description}, as a level opens
inline constexpr const char* SaidHint = "said/hint";  // {hint} as said
inline constexpr const char* SaidHintBlank = "said/hint.blank";
inline constexpr const char* SaidHintClosed = "said/hint closed";
inline constexpr const char* SaidSoundOn = "said/sound on";
inline constexpr const char* SaidSoundOff = "said/sound off";

// Drawn over the game as it answers the player.
inline constexpr const char* FeedbackPaid = "feedback/paid";  // {n} the coins a right answer paid

// How saving goes: a save that failed, by what stopped it; the first that succeeds after; a window
// whose storage goes when it closes.
inline constexpr const char* CannotSaveNoSpace = "notices/cannot save.no space";
inline constexpr const char* CannotSaveNoPermission = "notices/cannot save.no permission";
inline constexpr const char* CannotSaveBlocked = "notices/cannot save.blocked";
inline constexpr const char* CannotSave = "notices/cannot save";
inline constexpr const char* SavedAgain = "notices/saved again";
inline constexpr const char* Temporary = "notices/temporary";

// A hint card said aloud; counts in words are "spoken/<n>".
inline constexpr const char* Card = "spoken/card";  // {book}, {chapters}
inline constexpr const char* ByNumber = "spoken/by number";
inline constexpr const char* CardByNumber = "spoken/card by number";
inline constexpr const char* Chapter = "spoken/chapter";    // {n}
inline constexpr const char* Chapters = "spoken/chapters";  // {first}, {last}
inline constexpr const char* ChaptersTwo = "spoken/chapters.two";
inline constexpr const char* SpokenNumbers = "spoken";

// Every text the game itself asks for, so a table without one of them stops the start.
inline constexpr std::array all{Title,
                                TitleMenu,
                                TitleGame,
                                TitleAnswer,
                                TitleCompletion,
                                PlayMenu,
                                PlayAnswer,
                                PlayCompletion,
                                Level,
                                Coins,
                                HintButton,
                                HintCard,
                                HintCardBlank,
                                CloseHint,
                                Slot,
                                SlotEmpty,
                                Tile,
                                TileBlank,
                                SaidMenu,
                                SaidLevel,
                                SaidLetters,
                                SaidCoins,
                                SaidCorrect,
                                SaidPaid,
                                SaidCompletion,
                                SaidPlaced,
                                SaidGivenBack,
                                SaidRowFull,
                                SaidNotTheWord,
                                SaidPicture,
                                SoundSwitch,
                                SaidSoundOn,
                                SaidSoundOff,
                                FeedbackPaid,
                                SaidHint,
                                SaidHintBlank,
                                SaidHintClosed,
                                Card,
                                ByNumber,
                                CardByNumber,
                                Chapter,
                                Chapters,
                                ChaptersTwo,
                                CannotSaveNoSpace,
                                CannotSaveNoPermission,
                                CannotSaveBlocked,
                                CannotSave,
                                SavedAgain,
                                Temporary};

}  // namespace teselas::text
