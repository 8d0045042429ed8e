// Maps the program rejects, at start or on Enter: the error box titled
// "Operation aborted", the message on standard error, and exit status 1 once
// the box is dismissed. Each display says which box shows there: the system's
// (SDL's on X11, zenity's on Wayland), or the program's own where the system's
// cannot show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/Program.h"
#include "tests/support/TempDir.h"
#include "tests/window/WindowFixture.h"

using namespace std::string_view_literals;

namespace {

const std::string kGoodMap = CrLf({"good map", "1111", "1X 1", "1111"});

// A header and the given number of rows, each after a CR LF.
std::string Rows(int count, std::string_view row) {
  std::string text = "header";
  for (int i = 0; i < count; ++i) (text += "\r\n") += row;
  return text;
}

struct FatalCase {
  const char* name;
  void (*spoil)(const ProgramFolder&);
  std::string_view message;  // followed by the map's path when withPath
  bool withPath = false;
  bool onEnter = false;  // spoiled after a good start, then Enter
  bool unprivileged = false;
};

// The argument after the option, "" when there is none.
std::string ValueAfter(const std::vector<std::string>& args, std::string_view option) {
  const auto it = std::find(args.begin(), args.end(), option);
  return it != args.end() && it + 1 != args.end() ? *(it + 1) : "";
}

// Zenity shares the program's standard error, where GLib may log what the
// desktop lacks (without a session bus, say): those lines are zenity's own.
std::string WithoutDialogLog(const std::string& text) {
  static const std::regex logLine(R"(\n?\(zenity:\d+\): [^\n]*\n)");
  return std::regex_replace(text, logLine, "");
}

// Test names and failure messages show the case by its name.
void PrintTo(const FatalCase& c, std::ostream* out) { *out << c.name; }

void WriteTooManyLines(const ProgramFolder& folder) { folder.WriteMap(Rows(256, "1111") + "\r\n"); }  // a 258th, empty line
void WriteUnknownSymbol(const ProgramFolder& folder) { folder.WriteMap(kUnknownSymbolMap); }
void MakeDirectory(const ProgramFolder& folder) { folder.MakeMapDirectory(); }
void WriteMillionLineEnds(const ProgramFolder& folder) { folder.WriteMap(Rows(1000000, "")); }
void WriteLongBlankRow(const ProgramFolder& folder) { folder.WriteMap("header\r\n" + std::string(100000, ' ')); }
void WriteNulByte(const ProgramFolder& folder) { folder.WriteMap(CrLf({"header", std::string("11\0", 3)})); }
void WriteHighByte(const ProgramFolder& folder) { folder.WriteMap(CrLf({"header \xff", "1X\xe9"})); }
// A CR LF header over rows with LF line ends: row 0 runs on through them.
void WriteLfRows(const ProgramFolder& folder) { folder.WriteMap("header\r\n" + std::string(27, '1') + "\n1X1\n111"); }
void LockMap(const ProgramFolder& folder) {
  folder.WriteMap(kGoodMap);
  folder.LockMapForOthers();
}

const FatalCase kCases[] = {
    {.name = "TooManyLines",
     .spoil = WriteTooManyLines,
     .message = "LoadMap: Invalid map, too many lines (max 257): ",
     .withPath = true},
    {.name = "MillionLineEnds",
     .spoil = WriteMillionLineEnds,
     .message = "LoadMap: Invalid map, too many lines (max 257): ",
     .withPath = true},
    {.name = "RowOfOneHundredThousandBlanks",
     .spoil = WriteLongBlankRow,
     .message = "LoadMap_AssignSymbol: Symbol ' ' at 256,0 lies beyond the grid's last column, 255, in untitled"},
    {.name = "NulByte", .spoil = WriteNulByte, .message = "LoadMap_AssignSymbol: Unknown symbol '\0' at 2,0 in untitled"sv},
    {.name = "HighByte", .spoil = WriteHighByte, .message = "LoadMap_AssignSymbol: Unknown symbol '\u00e9' at 2,0 in untitled"},
    // Standard error has the line feed itself; the box shows its picture.
    {.name = "LineFeedInARow", .spoil = WriteLfRows, .message = "LoadMap_AssignSymbol: Unknown symbol '\n' at 27,0 in untitled"},
    {.name = "UnknownSymbol",
     .spoil = WriteUnknownSymbol,
     .message = kUnknownSymbolMessage},
    {.name = "UnknownSymbolOnEnter",
     .spoil = WriteUnknownSymbol,
     .message = kUnknownSymbolMessage,
     .onEnter = true},
    {.name = "DirectoryForMap",
     .spoil = MakeDirectory,
     .message = "ReadWholeFile: Cannot read the map file (Is a directory): ",
     .withPath = true},
    {.name = "DirectoryForMapOnEnter",
     .spoil = MakeDirectory,
     .message = "ReadWholeFile: Cannot read the map file (Is a directory): ",
     .withPath = true,
     .onEnter = true},
    {.name = "UnreadableMap",
     .spoil = LockMap,
     .message = "ReadWholeFile: Cannot read the map file (Permission denied): ",
     .withPath = true,
     .unprivileged = true},
};

class FatalMapTest : public WindowFixture, public ::testing::WithParamInterface<std::tuple<Server, FatalCase>> {
 protected:
  FatalMapTest() : WindowFixture(std::get<0>(GetParam())) {}

  // Zenity is told the title and the message as the program's own box shows
  // them, taken as plain text.
  void ExpectTheBoxOfThisDisplay(XWindowId box, const std::string& message) {
    ExpectBoxProcesses();
    if (server_ != Server::kWaylandWithZenity) return;
    const std::optional<WestonView> view = static_cast<WestonDriver&>(x).View(box);
    ASSERT_TRUE(view) << "the box is gone";
    const std::vector<std::string> args = CommandLineOf(view->pid);
    ASSERT_FALSE(args.empty()) << "the box's process is gone";
    EXPECT_EQ(std::filesystem::path(args[0]).filename(), "zenity");
    EXPECT_EQ(ValueAfter(args, "--title"), kErrorTitle);
    EXPECT_EQ(ValueAfter(args, "--text"), MessageForBox(message));
    EXPECT_NE(std::find(args.begin(), args.end(), "--no-markup"), args.end());
  }
};

TEST_P(FatalMapTest, ShowsTheErrorBoxAndEndsWithStatusOne) {
  const FatalCase& c = std::get<1>(GetParam());
  if (c.onEnter) {
    folder.WriteMap(kGoodMap);
    Start(c.unprivileged);
    ASSERT_NE(program->window(), 0u) << program->Describe();
    const WindowSize start = x.InPixels(503, 380);
    const Image first = Snapshot(folder, folder.MapPath(), start.width, start.height);
    ASSERT_EQ(program->WaitForPicture(first), first);
    c.spoil(folder);
    program->Tap(Key::Return);
  } else {
    c.spoil(folder);
    Start(c.unprivileged);
  }
  if (c.unprivileged && !program->window() && program->Stderr().find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << "an unprivileged user may not connect to this display (an X authority file?): "
                 << program->Stderr();
  // A Wayland window shows with its first frame, which a map rejected at the start never gets to.
  if (!IsWayland(server_) || c.onEnter) {
    ASSERT_NE(program->window(), 0u) << program->Describe();
  }
  const XWindowId box = program->WaitForErrorBox();
  ASSERT_NE(box, 0u) << "no box titled \"" << kErrorTitle << "\"; " << program->Describe();
  EXPECT_TRUE(program->process().Running()) << "the program ended before the box was dismissed";
  const std::string message = std::string(c.message) + (c.withPath ? folder.MapPath() : "");
  ExpectTheBoxOfThisDisplay(box, message);
  EXPECT_EQ(program->DismissErrorBox(box), 1);
  EXPECT_EQ(WithoutDialogLog(program->Stderr()), message + "\n");
}

std::string CaseName(const ::testing::TestParamInfo<FatalMapTest::ParamType>& info) {
  return std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Maps, FatalMapTest,
                         ::testing::Combine(::testing::Values(Server::kUsual), ::testing::ValuesIn(kCases)), CaseName);
INSTANTIATE_TEST_SUITE_P(MapsOnBuiltinFontsOnly, FatalMapTest,
                         ::testing::Combine(::testing::Values(Server::kBuiltinFontsOnly), ::testing::ValuesIn(kCases)),
                         CaseName);
// Without a dialog program SDL's box cannot show there, so the program's own does.
INSTANTIATE_TEST_SUITE_P(MapsOnWayland, FatalMapTest,
                         ::testing::Combine(::testing::Values(Server::kWayland), ::testing::ValuesIn(kCases)), CaseName);
INSTANTIATE_TEST_SUITE_P(MapsInZenityOnWayland, FatalMapTest,
                         ::testing::Combine(::testing::Values(Server::kWaylandWithZenity), ::testing::ValuesIn(kCases)),
                         CaseName);

}  // namespace
