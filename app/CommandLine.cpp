/*
 * Sorts the arguments in one pass into a CommandLine and builds the texts that answer --help and
 * --version. Nothing here prints or exits: the caller acts on the action, and a Wrong line carries
 * its reason in error. The pass stops at the first argument that settles the outcome, so later
 * ones are not looked at.
 */
#include "app/CommandLine.h"

const char* const kProgramUsage =
    "usage: raycaster [MAP]\n"
    "       raycaster -h | --help | --version\n";

namespace {

const char* const kHelpAfterUsage =
    "\n"
    "A first-person walk through a grid of walls, in a window.\n"
    "\n"
    "MAP is the map file to play, read at start and again on every Enter; a\n"
    "relative path is taken from the working directory. Without MAP the program\n"
    "reads data/map1.txt from the folder that holds the program itself or, when\n"
    "that folder has no data folder (an installed program), the file\n"
    "  <the program's folder>/" RAYCASTER_INSTALLED_DATA "/map1.txt\n"
    "A missing file there gives a grid of walls alone. A named MAP that does not\n"
    "exist, or a map that cannot be read or holds a fault, shows an error box\n"
    "and ends the program with status 1.\n"
    "\n"
    "Keys:\n"
    "  Left, Right     turn left, right; A and D too\n"
    "  Up, Down        walk forward, back; W and S too\n"
    "  Space           switch between the first-person view and the top-down map\n"
    "  Enter           reload the map and face up the map again\n"
    "  F11             switch the window between its size and the full screen\n"
    "  Escape          leave the full screen\n"
    "  Ctrl+Q, Ctrl+W  end the program, as closing the window does\n"
    "W, A, S and D go by their place on the keyboard (where a US layout has them),\n"
    "whatever the layout. A game controller works too, plugged in before or while\n"
    "the program runs: the d-pad or the left stick as the arrows, the South\n"
    "button (A) as Space, Start as Enter and Back as F11.\n"
    "\n"
    "Options:\n"
    "  -h, --help    shows this text and exits\n"
    "  --version     shows the version and exits\n";

}  // namespace

std::string ProgramHelp() { return std::string(kProgramUsage) + kHelpAfterUsage; }

std::string ProgramVersion() { return std::string("raycaster ") + RAYCASTER_VERSION + "\n"; }

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Captures line by reference and returns a copy of it, so a map taken before the fault stays in
  // mapPath beside the Wrong action.
  const auto wrong = [&](std::string why) {
    line.action = CommandLine::Action::Wrong;
    line.error = std::move(why);
    return line;
  };
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // The size test keeps arg[0] off an empty argument and makes a lone "-" a map path. After "--"
    // nothing counts as an option, so "-- -h" names a map called -h.
    const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (option && arg == "--") {
      optionsEnded = true;
    } else if (option && (arg == "--help" || arg == "-h")) {
      line.action = CommandLine::Action::Help;
      return line;
    } else if (option && arg == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    } else if (option) {
      return wrong("unknown option " + arg);
    } else if (line.mapPath) {
      // A set mapPath means an earlier argument was taken as the map, even an empty one: "a b"
      // gives "one map at a time: a and b".
      return wrong("one map at a time: " + *line.mapPath + " and " + arg);
    } else {
      line.mapPath = arg;
    }
  }
  return line;
}
