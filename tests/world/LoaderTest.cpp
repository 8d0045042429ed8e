/*
 * Writes small map files into a temporary folder, loads them and checks the cells, the player's
 * position, the exact error messages and what goes to standard error. The fixture keeps two
 * results apart: the last load as LoadMap returned it, and a world that takes in completed loads
 * only. Tests that load several times therefore see what a failed or shorter load leaves of the
 * one before. Accepted and rejected texts come from two case tables; limits, missing files and odd
 * paths have tests of their own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "world/MapLoader.h"
#include "world/World.h"

using namespace std::string_literals;

namespace {

struct Cell {
  int x, y, code;
};

class LoaderTest : public testing::Test {
 protected:
  // Loads the text as a map file; returns the error's message, or "" when the
  // load completed and entered the world.
  std::string Load(std::string_view text, const std::string& name = "map1.txt") {
    return LoadPath(dir.Write(name, text));
  }
  // A missing file counts as an error only when missingIsError is set.
  std::string LoadPath(const std::filesystem::path& path, bool missingIsError = false) {
    load = LoadMap(path, missingIsError);
    // EnterMap is given a copy, so that a test can still look into the load afterwards. A failed
    // load is kept there too, while the world stays as it was.
    if (load.Completed()) EnterMap(world, MapLoad(load));
    return load.error;
  }
  // The CR LF stands before each row, so the text has count + 1 lines and no final line end.
  static std::string Rows(int count, std::string_view row) {
    std::string text = "header";
    for (int i = 0; i < count; ++i) text += "\r\n" + std::string(row);
    return text;
  }

  TempDir dir;
  World world;
  MapLoad load;  // the last load
};

struct LoadCase {
  const char* name;
  std::string text;
  std::vector<Cell> cells;  // cells to check; every other checked cell is 0
};

// GoogleTest finds this by the parameter's type and shows the case's name in place of its raw
// contents.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class LoadsTest : public LoaderTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadsTest, StoresCodesAndSetsTileSize) {
  const LoadCase& c = GetParam();
  ASSERT_EQ(Load(c.text), "");
  EXPECT_EQ(world.grid.tileWidth, 255);
  EXPECT_EQ(world.grid.tileHeight, 255);
  EXPECT_EQ(world.mapName, "untitled");
  for (const Cell& cell : c.cells) EXPECT_EQ(world.grid(cell.x, cell.y), cell.code) << cell.x << "," << cell.y;
}

// In FourLines the row "1X 1" gives 1, 16, 16, 1: X and blank both store 16, and column 4, past
// the row's end, stays 0. An empty line still counts as a row, so in EmptyRowLines the 3 lands at
// (0, 1). Without any CR LF the whole text is the header, which loads with no cell set.
INSTANTIATE_TEST_SUITE_P(
    Format, LoadsTest,
    testing::Values(
        LoadCase{"FourLines", CrLf({"anything", "1111", "1X 1", "1111"}),
                 {{0, 0, 1}, {3, 0, 1}, {1, 1, 16}, {2, 1, 16}, {3, 1, 1}, {4, 1, 0}, {0, 3, 0}}},
        LoadCase{"AllSymbols", CrLf({"h", "0123456789ABCDEF X"}),
                 {{0, 0, 0}, {9, 0, 9}, {10, 0, 10}, {15, 0, 15}, {16, 0, 16}, {17, 0, 16}}},
        LoadCase{"HeaderMayHoldAnything", CrLf({"x\ta\x80\xff\r", "2"}), {{0, 0, 2}}},
        LoadCase{"BlankAsLastCharacter", CrLf({"h", "1 "}), {{0, 0, 1}, {1, 0, 16}, {2, 0, 0}}},
        LoadCase{"EmptyRowLines", CrLf({"h", "", "3"}), {{0, 0, 0}, {0, 1, 3}}},
        LoadCase{"LfAloneIsOneLine", "h\n1111\n1X11\n", {{0, 0, 0}, {1, 1, 0}}},
        LoadCase{"FullWidthRow", CrLf({"h", std::string(256, '5')}), {{0, 0, 5}, {255, 0, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct ErrorCase {
  const char* name;
  std::string text;
  std::string message;  // "PATH" stands for the map's full path
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class RejectsTest : public LoaderTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(RejectsTest, ShowsExactMessage) {
  const ErrorCase& c = GetParam();
  const std::string path = (dir.path() / "map1.txt").string();
  std::string expected = c.message;
  // The temporary folder is known only at run time, so the table cannot hold the full path.
  if (const auto at = expected.find("PATH"); at != std::string::npos) expected.replace(at, 4, path);
  EXPECT_EQ(Load(c.text), expected);
}

// Text is split at CR LF alone, so a spare CR or LF reaches the symbol check: "11\r\r\n" leaves a
// CR in column 2. The NUL case needs a sized string and an s literal, or both texts would end at
// the zero byte. An unknown symbol is reported before the column limit is looked at, hence 'q' at
// 256. In TooManyLines, 257 line ends make 258 lines.
INSTANTIATE_TEST_SUITE_P(
    Format, RejectsTest,
    testing::Values(
        ErrorCase{"LowerCaseA", CrLf({"h", "1111", "111a"}), "LoadMap_AssignSymbol: Unknown symbol 'a' at 3,1 in untitled"},
        ErrorCase{"LowerCaseX", CrLf({"h", "x"}), "LoadMap_AssignSymbol: Unknown symbol 'x' at 0,0 in untitled"},
        ErrorCase{"Tab", CrLf({"h", "1\t"}), "LoadMap_AssignSymbol: Unknown symbol '\t' at 1,0 in untitled"},
        ErrorCase{"CrCrLf", "h\r\r\n11\r\r\n", "LoadMap_AssignSymbol: Unknown symbol '\r' at 2,0 in untitled"},
        ErrorCase{"LoneLf", CrLf({"h", "1\n1"}), "LoadMap_AssignSymbol: Unknown symbol '\n' at 1,0 in untitled"},
        ErrorCase{"NulByte", CrLf({"h", std::string("1\0", 2)}),
                  "LoadMap_AssignSymbol: Unknown symbol '\0' at 1,0 in untitled"s},
        ErrorCase{"HighByteAsWindows1252", CrLf({"h", "\x80"}),
                  "LoadMap_AssignSymbol: Unknown symbol '\u20AC' at 0,0 in untitled"},
        ErrorCase{"LatinByte", CrLf({"h", "11\xE9"}), "LoadMap_AssignSymbol: Unknown symbol '\u00E9' at 2,0 in untitled"},
        ErrorCase{"UndefinedWindows1252Byte", CrLf({"h", "\x81"}),
                  "LoadMap_AssignSymbol: Unknown symbol '\u0081' at 0,0 in untitled"},
        ErrorCase{"SymbolBeyondLastColumn", CrLf({"h", std::string(257, ' ')}),
                  "LoadMap_AssignSymbol: Symbol ' ' at 256,0 lies beyond the grid's last column, 255, in untitled"},
        ErrorCase{"UnknownBeyondLastColumnKeepsItsMessage", CrLf({"h", std::string(256, '1') + "q"}),
                  "LoadMap_AssignSymbol: Unknown symbol 'q' at 256,0 in untitled"},
        ErrorCase{"TooManyLines", "h"s + Repeat("\r\n", 257),
                  "LoadMap: Invalid map, too many lines (max 257): PATH"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, LineCountLimits) {
  EXPECT_EQ(Load(Rows(256, "1")), "") << "a header and 256 rows without a final CR LF are 257 lines";
  EXPECT_EQ(world.grid(0, 255), 1);
  // The final CR LF opens a 258th line, which counts although it is empty.
  EXPECT_EQ(Load(Rows(256, "1") + "\r\n"), "LoadMap: Invalid map, too many lines (max 257): " + (dir.path() / "map1.txt").string());
  EXPECT_EQ(Load(Rows(255, "2") + "\r\n"), "") << "255 rows and a final empty line";
  EXPECT_EQ(world.grid(0, 254), 2);
  // Row 255 is the empty last line here; the 1 stored there by the first load must be gone.
  EXPECT_EQ(world.grid(0, 255), 0);
}

TEST_F(LoaderTest, TooManyLinesStoresNothing) {
  ASSERT_EQ(Load(CrLf({"h", "1"})), "");
  // A completed load would set 255, so a 7 that survives shows the world was not touched.
  world.grid.tileWidth = 7;
  EXPECT_NE(Load(Rows(300, "3")), "");
  EXPECT_EQ(load.grid(0, 0), 0) << "the grid was cleared and nothing of the file stored";
  EXPECT_EQ(load.grid.tileWidth, 0) << "the tile size is set only after the line count passed";
  EXPECT_EQ(world.grid.tileWidth, 7) << "a load that failed is not entered";
  EXPECT_EQ(world.grid(0, 0), 1);
}

// Symbols are stored as they are read, so the 4 before the '?' is already in the grid when the
// load stops. Only the load holds this partial grid; the world does not get it.
TEST_F(LoaderTest, RowsBeforeAnUnknownSymbolAreStored) {
  EXPECT_NE(Load(CrLf({"h", "44", "4?"})), "");
  EXPECT_EQ(load.grid(1, 0), 4);
  EXPECT_EQ(load.grid(0, 1), 4);
}

// The start is the centre of the X cell: column 2 gives 2 * 255 + 127.5 = 637.5 and row 1 gives
// 382.5. With several X the last in reading order wins, and the earlier ones remain as cells of
// code 16.
TEST_F(LoaderTest, PlayerStandsOnTheLastX) {
  ASSERT_EQ(Load(CrLf({"h", "1111", "11X1"})), "");
  EXPECT_EQ(world.player.x, 637.5);
  EXPECT_EQ(world.player.y, 382.5);
  ASSERT_EQ(Load(CrLf({"h", "X", "  ", "   X"})), "");
  EXPECT_EQ(world.grid(0, 0), 16);
  EXPECT_EQ(world.player.x, 127.5 + 3 * 255);
  EXPECT_EQ(world.player.y, 127.5 + 2 * 255);
}

// 255 * 255 is 65025, more than a signed 16-bit product can hold. The header, 255 empty rows and
// the X row make exactly the 257 lines allowed.
TEST_F(LoaderTest, XOnTheLastRowAndColumnUsesThirtyTwoBitProducts) {
  ASSERT_EQ(Load(Rows(255, "") + "\r\n" + std::string(255, ' ') + "X"), "");
  EXPECT_EQ(world.player.x, 127.5 + 255 * 255);
  EXPECT_EQ(world.player.y, 127.5 + 255 * 255);
}

TEST_F(LoaderTest, FilesWithoutRowsLeaveThePlayerAndClearTheGrid) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"missing", (dir.path() / "no-such-file.txt").string()},
      {"empty", dir.Write("empty.txt", "")},
      {"header only", dir.Write("header.txt", "only a header 111")},
      {"no CR LF", dir.Write("lf.txt", "h\n1X1\n")},
  };
  for (const auto& [name, path] : cases) {
    // Each case starts from a filled grid and then gets marker values, so a cleared cell, a kept
    // player and a reset tile size can be told from leftovers.
    ASSERT_EQ(Load(CrLf({"h", "1X1"})), "");
    world.player.x = 1.25;
    world.player.y = -3.5;
    world.grid.tileWidth = 0;
    EXPECT_EQ(LoadPath(path), "") << name;
    EXPECT_EQ(world.grid(0, 0), 0) << name;
    EXPECT_EQ(world.grid(1, 0), 0) << name;
    EXPECT_EQ(world.player.x, 1.25) << name;
    EXPECT_EQ(world.player.y, -3.5) << name;
    EXPECT_EQ(world.grid.tileWidth, 255) << name << ": set on every load that gets past the line count";
  }
}

// By default a path that leads nowhere loads like an empty file; with the flag the same path fails
// with the system's reason. A path that goes through a plain file counts as missing too.
TEST_F(LoaderTest, MissingFileIsAnErrorOnlyWhenAskedFor) {
  const std::string plainFile = dir.Write("plain.txt", "h\r\n1X");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {(dir.path() / "none.txt").string(), "No such file or directory"},
#ifdef _WIN32
      {plainFile + "/map1.txt", "No such file or directory"},  // Windows finds no path through a file
#else
      {plainFile + "/map1.txt", "Not a directory"},
#endif
  };
  for (const auto& [path, reason] : cases) {
    EXPECT_EQ(LoadPath(path), "") << path;
    EXPECT_EQ(LoadPath(path, true), "ReadWholeFile: Cannot read the map file (" + reason + "): " + path);
  }
  EXPECT_EQ(LoadPath(plainFile, true), "");
  EXPECT_EQ(world.player.x, 382.5) << "a file that is there loads as ever";
}

// A file saved with LF line ends loads as a header alone, and says so; any
// other load writes nothing on standard error.
TEST_F(LoaderTest, OnlyAFileOfLoneLfsIsToldOnStandardError) {
  const std::string path = (dir.path() / "map1.txt").string();
  const std::string told = "LoadMap: The map file has no CR LF line ends and was read as a header alone: " + path + "\n";
  // The message needs at least one LF and no CR LF at all. A single CR LF silences it, even after
  // a lone LF in the header, and so does a text with no LF, such as "h\r\r".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"h\n1111\n1X11\n", told},
      {"\n", told},
      {"h\r\n1X\r\n", ""},
      {"h\nstill the header\r\n1X", ""},
      {"only a header", ""},
      {"h\r\r", ""},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    // The capture is opened and read once per case, since GoogleTest allows only one at a time.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(text), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << testing::PrintToString(text);
  }
  testing::internal::CaptureStderr();
  LoadPath((dir.path() / "none.txt").string());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a missing file";
}

TEST_F(LoaderTest, ClearMapSetsEveryCellToWallZeroAndNothingElse) {
  ASSERT_EQ(Load(CrLf({"h", "12", std::string(255, ' ') + "X"})), "");
  // The file fills only rows 0 and 1, so the last row gets a value by hand to show that clearing
  // reaches it.
  world.grid(0, 255) = 5;
  ClearMap(world.grid);
  for (int y = 0; y < kGridSize; ++y)
    for (int x = 0; x < kGridSize; ++x) ASSERT_EQ(world.grid(x, y), 0) << x << "," << y;
  EXPECT_EQ(world.player.x, 127.5 + 255 * 255);
  EXPECT_EQ(world.player.y, 382.5);
  // The tile size is part of the grid object, yet clearing the cells keeps it.
  EXPECT_EQ(world.grid.tileWidth, 255);
}

TEST_F(LoaderTest, ReloadAfterAnEditLeavesNoTrace) {
  ASSERT_EQ(Load(CrLf({"h", "123456", "7X9ABC", "DEF"})), "");
  ASSERT_EQ(Load(CrLf({"h", "1"})), "");
  EXPECT_EQ(world.grid(0, 0), 1);
  // These cells held 2, 6, 7, 16 and 15 after the first load and lie outside the second file's
  // only row.
  for (auto [x, y] : {std::pair{1, 0}, {5, 0}, {0, 1}, {1, 1}, {2, 2}})
    EXPECT_EQ(world.grid(x, y), 0) << x << "," << y;
}

TEST_F(LoaderTest, UnreadableFilesAreErrorsWithTheirReason) {
  const std::string folder = (dir.path() / "folder").string();
  std::filesystem::create_directory(folder);
  // A folder is an error even without missingIsError, which covers missing paths only.
  EXPECT_EQ(LoadPath(folder), "ReadWholeFile: Cannot read the map file (Is a directory): " + folder);
#ifndef _WIN32  // Windows has no named pipes in its file system
  const std::string fifo = (dir.path() / "fifo").string();
  // Nothing writes to this pipe, so a plain open for reading would block; the loader has to look
  // at the file type first.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(LoadPath(fifo), "ReadWholeFile: Cannot read the map file (not a regular file): " + fifo)
      << "a pipe must neither hang the load nor be read";
#endif
}

// Folder names in any script reach the file, and the message shows them as given.
TEST_F(LoaderTest, PathsInAnyScriptLoadAndShowAsGiven) {
  // The UTF-8 bytes are copied one by one into a std::string, the form in which the expected
  // message is compared.
  const std::u8string base = dir.path().u8string();
  for (const std::string name : {"Zo\u00EB", "\u65E5\u672C"}) {
    const std::string folder = std::string(base.begin(), base.end()) + "/" + name;
    std::filesystem::create_directory(PathOfUtf8(folder));
    const std::string path = folder + "/map1.txt";
    // Binary mode keeps CR LF as written; text mode on Windows would turn it into CR CR LF and the
    // load would fail on the spare CR.
    std::ofstream(PathOfUtf8(path), std::ios::binary) << "h\r\n1X";
    EXPECT_EQ(LoadPath(PathOfUtf8(path)), "") << name;
    EXPECT_EQ(world.player.x, 382.5) << name;
    std::ofstream(PathOfUtf8(path), std::ios::binary) << Rows(300, "");
    EXPECT_EQ(LoadPath(PathOfUtf8(path)), "LoadMap: Invalid map, too many lines (max 257): " + path) << name;
  }
}

TEST_F(LoaderTest, MessagesAreValidUtf8WhateverThePath) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names are UTF-16: no path holds bytes that are not UTF-8";
#endif
  // The lone byte E9 is not valid UTF-8, so the message shows it as the character U+00E9 while the
  // file is still opened by its real name.
  const std::string path = dir.Write("caf\xE9.txt", Rows(300, ""));
  EXPECT_EQ(LoadPath(path), "LoadMap: Invalid map, too many lines (max 257): " + (dir.path() / "caf\u00E9.txt").string());
}

}  // namespace
