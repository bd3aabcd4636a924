/*
 * Turns the argument vector into an OptionsResult in one pass from left to right, and holds the
 * texts the program prints about itself. Parsing opens no file and prints nothing: it stops at the
 * first bad argument and leaves a message in error, which the caller must test before it uses the
 * options. The help is built from the same usage and option strings that follow a command-line
 * error, so both show one list. Nothing ties the parser to those strings: a new option needs a
 * branch in parseOptions and its lines in kUsage and kOptions.
 */
#include "app/Options.h"

#include <charconv>
#include <string_view>

namespace teselas {

namespace {

constexpr std::string_view kUsage =
    "usage: teselas [--save-dir DIR] [--assets DIR] [--headless] [--script FILE]\n"
    "               [--events FILE] [--frames N] [--screenshot FILE] [--record FILE]\n"
    "               [--version] [--help]\n";

constexpr std::string_view kOptions =
    "Options:\n"
    "  --save-dir DIR      folder of niveles.ini, where progress is kept\n"
    "  --assets DIR        the game's assets folder (default: the installed copy's own, below)\n"
    "  --headless          run without a window; frames are drawn offscreen\n"
    "  --script FILE       play the commands in FILE (- reads standard input)\n"
    "  --events FILE       write every event as one JSON object a line (- = standard output)\n"
    "  --frames N          stop after N frames\n"
    "  --screenshot FILE   write the last frame as PNG when the program stops\n"
    "  --record FILE       write this run's input as a script that --script replays\n"
    "  --version           print the version and exit\n"
    "  --help              print this help and exit\n";

// Printed by --help alone; a usage error stops after the options. Statuses 64 and 65 are literals
// in main, so a change there must be repeated here by hand.
constexpr std::string_view kHelpBody =
    "\n"
    "Script commands, one a line (# starts a comment):\n"
    "  wait N              run N frames with no input (60 frames are one second)\n"
    "  tap X Y             tap at view pixel (X, Y) of the 480 x 800 view, in the next frame\n"
    "  back [N]            hold the Back key for N frames (default 1), then release it;\n"
    "                      each back is a press of its own\n"
    "  key NAME            one key press, in the next frame: a letter A-Z or Ñ, Backspace,\n"
    "                      Return, Space, F1 or Escape; --record writes the tap it became\n"
    "  dump                write one state event with every variable, widget and drawing\n"
    "  screenshot FILE     write the current frame as PNG\n"
    "  quit                stop\n"
    "\n"
    "A headless run stops at the end of its script, after --frames N, or when the game ends,\n"
    "whichever comes first; with neither a script nor --frames it runs one frame. A window stays\n"
    "open after its script until it is closed or the game ends. Without --events, dump writes its\n"
    "state event to standard output.\n"
    "\n"
    "Example: a scripted run that prints what happened, without a display:\n"
    "  printf 'wait 30\\ntap 240 640\\nwait 30\\ndump\\n' | teselas --headless --script - --events -\n"
    "\n"
    "Events (JSON lines, each with \"frame\" and \"event\"): screen, sound, effect, url, ad,\n"
    "ini_write, ini_unreadable, end, state.\n"
    "\n"
    "One copy of the game plays on a save folder at a time; another started on the same folder\n"
    "says so and exits with status 75.\n"
    "\n"
    "Exit status: 0 normal end, 2 missing or unreadable file, 3 no display for a window\n"
    "(use --headless), 64 bad command line, 65 bad script line, 75 the save folder is in use\n"
    "by another copy of the game.\n";

// True only when the whole text is a decimal number from 0 up to the largest long. "12" gives 12;
// "12x" fails because end stops at the x, "-1" parses but fails the sign test, "+1" fails because
// from_chars takes no plus sign, and a number too large sets ec. out may be written even when the
// result is false, as with "12x".
bool parseCount(std::string_view text, long& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

// A repeated option overwrites its earlier value, so the last one wins. After an error the options
// read so far stay in the result.
OptionsResult parseOptions(int argc, const char* const* argv) {
  OptionsResult result;
  Options& o = result.options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--headless") {
      o.headless = true;
      continue;
    }
    if (arg == "--version") {
      o.version = true;
      continue;
    }
    if (arg == "--help") {
      o.help = true;
      continue;
    }
    // Still null after the chain below means --frames, the one option whose value is not kept as
    // text. An unknown argument returns from the last branch and never gets that far.
    std::string* target = nullptr;
    if (arg == "--save-dir")
      target = &o.saveDir;
    else if (arg == "--assets")
      target = &o.assetsDir;
    else if (arg == "--script")
      target = &o.scriptFile;
    else if (arg == "--events")
      target = &o.eventsFile;
    else if (arg == "--screenshot")
      target = &o.screenshotFile;
    else if (arg == "--record")
      target = &o.recordFile;
    else if (arg != "--frames") {
      // Names are compared with the whole argument, so "--frames=5" ends here as an unknown
      // option: a value has to be an argument of its own.
      result.error = (arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + std::string(arg) + "'";
      return result;
    }
    // An empty value is refused like a missing one, because an empty string in Options means that
    // the option was not given. A value may start with a dash, which lets "-" stand for standard
    // input or output.
    if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
      result.error = "option " + std::string(arg) + " needs a value";
      return result;
    }
    // The increment steps over the value, or the loop would read it next as an option.
    const std::string_view value = argv[++i];
    if (target) {
      *target = value;
      continue;
    }
    long frames = 0;
    if (!parseCount(value, frames)) {
      result.error = "--frames needs a whole number of frames, 0 or more, not '" + std::string(value) + "'";
      return result;
    }
    // Set even for 0, which keeps "--frames 0" apart from a command line without --frames.
    o.frames = frames;
  }
  return result;
}

std::string usageText() { return std::string(kUsage) + std::string(kOptions); }

// TESELAS_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time. The usageText() call makes the sum a std::string; two bare literals cannot be added with
// +.
std::string helpText(const std::string& defaultSaveDir, const std::string& defaultCacheDir) {
  return "Teselas " TESELAS_VERSION
         ": a picture-and-letters puzzle game in Spanish. Each level shows a person from the\n"
         "Bible and twelve letter tiles; tap the tiles to spell the person's name, or type it: Backspace\n"
         "gives the last letter back, Enter or Space is Play, F1 or ? opens the hint. Back (Escape or\n"
         "the phone's Back) leaves a level, and quits from the menu.\n\n" +
         usageText() + std::string(kHelpBody) +
         "\nProgress (the level reached and the coins) is saved in niveles.ini in\n  " + defaultSaveDir +
         "\nor in the folder given by --save-dir. Pictures drawn for the screen are kept in\n  " + defaultCacheDir +
         "\nto start faster next time. The game's pictures, fonts and sounds are read from the folder\n"
         "given by --assets, or else from share/teselas/assets of the prefix the program is installed\n"
         "under (/usr/share/teselas/assets for /usr/games/teselas); the program in its build folder\n"
         "reads the source tree's assets.\n";
}

std::string versionText() { return "teselas " TESELAS_VERSION "\n"; }

}  // namespace teselas
