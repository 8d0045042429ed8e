/*
 * Checks how the program's arguments are read, at two levels. The first table goes straight to
 * ParseCommandLine and compares the action, the map path and the error text. The second runs the
 * built program as a child process and compares its exit status, standard output and standard
 * error in full. A last test looks for single phrases in the same help text that the second table
 * expects as a whole.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace {

using Action = CommandLine::Action;

struct ParseCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only characters
  // GoogleTest accepts there.
  const char* name;
  std::vector<std::string> args;
  Action action;
  std::optional<std::string> mapPath = std::nullopt;  // looked at for Run alone
  std::string error = "";
};

// GoogleTest finds this overload by its signature and prints the case's name for a failure, not
// the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

// Order counts: "--version --help" gives Version, and "-x --help" stops at the unknown -x and
// gives no help.
const ParseCase kParseCases[] = {
    {.name = "Nothing", .args = {}, .action = Action::Run},
    {.name = "RelativeMap", .args = {"maps/mine.txt"}, .action = Action::Run, .mapPath = "maps/mine.txt"},
    {.name = "EmptyMapPathIsStillNamed", .args = {""}, .action = Action::Run, .mapPath = ""},
    {.name = "DashAloneIsAPath", .args = {"-"}, .action = Action::Run, .mapPath = "-"},
    {.name = "DashesEndTheOptions", .args = {"--", "--help"}, .action = Action::Run, .mapPath = "--help"},
    {.name = "Help", .args = {"--help"}, .action = Action::Help},
    {.name = "HelpAfterAMap", .args = {"map.txt", "--help"}, .action = Action::Help},
    {.name = "Version", .args = {"--version"}, .action = Action::Version},
    {.name = "FirstOfHelpAndVersionWins", .args = {"--version", "--help"}, .action = Action::Version},
    {.name = "UnknownOption", .args = {"--full"}, .action = Action::Wrong, .error = "unknown option --full"},
    {.name = "ShortHelp", .args = {"-h"}, .action = Action::Help},
    {.name = "ShortHelpAfterAMap", .args = {"map.txt", "-h"}, .action = Action::Help},
    {.name = "DashesEndTheShortHelp", .args = {"--", "-h"}, .action = Action::Run, .mapPath = "-h"},
    {.name = "OtherShortOption", .args = {"-v"}, .action = Action::Wrong, .error = "unknown option -v"},
    {.name = "ShortHelpIsNotAPrefix", .args = {"-hx"}, .action = Action::Wrong, .error = "unknown option -hx"},
    {.name = "UnknownBeforeHelp", .args = {"-x", "--help"}, .action = Action::Wrong, .error = "unknown option -x"},
    {.name = "SecondMap",
     .args = {"a.txt", "b.txt"},
     .action = Action::Wrong,
     .error = "one map at a time: a.txt and b.txt"},
};

class ParseCommandLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, GivesTheActionAndTheMap) {
  const ParseCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.action, c.action);
  // A Run case without a path expects nullopt, which differs from the empty string: no argument
  // and an empty argument are told apart.
  if (c.action == Action::Run) {
    EXPECT_EQ(line.mapPath, c.mapPath);
  }
  // Compared for every action, so the default "" also demands that Run, Help and Version leave no
  // error text.
  EXPECT_EQ(line.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseCommandLineTest, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The real program: these must end at once without a window. One that opened
// a window instead would fail without a display or hang until the alarm with one.
struct RunCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

// Wrong arguments give status 2 with all text on standard error; help and version give 0 with all
// text on standard output. The table may be filled before main, so ProgramHelp has to work that
// early.
const RunCase kRunCases[] = {
    {"Help", {"--help"}, 0, ProgramHelp(), ""},
    {"ShortHelp", {"-h"}, 0, ProgramHelp(), ""},
    {"Version", {"--version"}, 0, "raycaster " RAYCASTER_VERSION "\n", ""},
    {"UnknownOption", {"--fullscreen"}, 2, "", std::string("raycaster: unknown option --fullscreen\n") + kProgramUsage},
    {"TwoMaps", {"a", "b"}, 2, "", std::string("raycaster: one map at a time: a and b\n") + kProgramUsage},
};

class ProgramCommandLineTest : public testing::TestWithParam<RunCase> {};

TEST_P(ProgramCommandLineTest, WritesItsTextAndEndsWithoutAWindow) {
  const RunCase& c = GetParam();
  // The program's path takes place 0, as in any argv, so the case's own arguments begin at 1.
  std::vector<std::string> argv{RAYCASTER_PROGRAM};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  const ChildResult result = RunChild({.argv = argv, .timeoutSeconds = 10});
  EXPECT_EQ(result.exitStatus, c.status) << result.err;
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramCommandLineTest, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramHelpTest, NamesEveryKeyAndTheMapLookup) {
  // EXPECT lets the loop go on, so one run reports every phrase that is absent.
  for (const char* part : {"Left, Right", "Up, Down", "A and D", "W and S", "Space", "Enter", "F11", "Escape",
                           "Ctrl+Q, Ctrl+W", "game controller", "d-pad", "left stick", "data/map1.txt",
                           "/../share/games/raycaster/data/map1.txt", "working directory"})
    EXPECT_NE(ProgramHelp().find(part), std::string::npos) << part;
}

}  // namespace
