// Hostile map files through the snapshot tool, which loads a map as the program
// does: each must load, or end with exactly its message and status 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/robustness/MapModel.h"
#include "tests/robustness/Utf8.h"
#include "tests/support/TempDir.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The tool draws one pixel and prints the player's pose on its first line.
ChildResult Snapshot(const std::string& map, ChildOptions options = {}) {
  options.argv = {SNAPSHOT_TOOL, map, "-", "--size", "1x1", "--trace"};
  return RunChild(options);
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The trace's first line for a player at x, y, written as "X Y".
std::string Pose(std::string_view xy) { return "pose " + std::string(xy) + " 4.7123889803846852"; }

std::string Pose(double x, double y) {
  char xy[64];
  std::snprintf(xy, sizeof xy, "%.17g %.17g", x, y);
  return Pose(std::string_view(xy));
}

void ExpectLoaded(const ChildResult& result, const std::string& pose) {
  EXPECT_EQ(result.exitStatus, 0) << "signal " << result.signal;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(FirstLine(result.out), pose);
}

void ExpectRejected(const ChildResult& result, const std::string& message) {
  EXPECT_EQ(result.exitStatus, 1) << "signal " << result.signal;
  EXPECT_EQ(result.err, message + "\n");
  EXPECT_TRUE(IsValidUtf8(result.err));
  EXPECT_EQ(result.out, "");
}

std::string Rows(std::string_view header, int count, std::string_view row) {
  std::string text(header);
  for (int i = 0; i < count; ++i) text += "\r\n" + std::string(row);
  return text;
}

std::string Repeat(std::string_view piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

std::string AllHighBytes() {
  std::string text;
  for (int byte = 128; byte < 256; ++byte) text += static_cast<char>(byte);
  return text;
}

struct HostileCase {
  std::string name;
  std::function<std::string(const TempDir&)> make;  // creates the map and gives its path
  std::string message;                              // "" when the map loads; <map> stands for its path
  std::string pose = "";                            // "X Y", the player after a load
};

HostileCase File(std::string name, std::string bytes, std::string message, std::string pose = "") {
  return {name, [bytes](const TempDir& dir) { return dir.Write("map1.txt", bytes); }, message, pose};
}

std::string Unknown(std::string_view symbol, std::string_view at) {
  return "LoadMap_AssignSymbol: Unknown symbol '" + std::string(symbol) + "' at " + std::string(at) + " in untitled";
}

const std::string kCannotRead = "ReadWholeFile: Cannot read the map file ";

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileFileTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFileTest, LoadsOrEndsWithItsMessage) {
  const HostileCase& c = GetParam();
  TempDir dir;
  const std::string path = c.make(dir);
  const ChildResult result = Snapshot(path);
  if (c.message.empty()) return ExpectLoaded(result, Pose(c.pose));
  std::string message = c.message;
  if (const std::size_t at = message.find("<map>"); at != std::string::npos) message.replace(at, 5, path);
  ExpectRejected(result, message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFileTest,
    testing::Values(
        File("MillionLineEnds", Repeat("\r\n", 1000000), "LoadMap: Invalid map, too many lines (max 257): <map>"),
        File("RowOfHundredThousandBlanks", "h\r\n" + std::string(100000, ' '),
             "LoadMap_AssignSymbol: Symbol ' ' at 256,0 lies beyond the grid's last column, 255, in untitled"),
        File("TooLongRowEndingInAFault", Rows("h", 1, std::string(256, '1') + "x"), Unknown("x", "256,0")),
        File("NulInRow", "h\r\n1\0"s, Unknown("\0"s, "1,0")),
        File("NulsInHeader", "\0\0\r\n1X"s, "", "382.5 127.5"),
        File("OnlyNuls", std::string(4096, '\0'), "", "0 0"),
        File("HighBytesInHeader", AllHighBytes() + "\r\nX", "", "127.5 127.5"),
        File("Byte80InRow", "h\r\n1\x80", Unknown("\u20AC", "1,0")),
        File("Byte81InRow", "h\r\n1\x81", Unknown("\u0081", "1,0")),
        File("ByteA0InRow", "h\r\n \xA0", Unknown("\u00A0", "1,0")),
        File("ByteE9InRow", "h\r\n\xE9", Unknown("\u00E9", "0,0")),
        File("ByteFFInRow", Rows("h", 3, "1") + "\xFF", Unknown("\u00FF", "1,2")),
        File("Utf8InRow", "h\r\n\xC3\xA9", Unknown("\u00C3", "0,0")),
        File("FormatDirectivesInRow", "h\r\n%s%n%x", Unknown("%", "0,0")),
        File("FormatDirectivesInHeader", "%s%n%x$(id)`id`\r\n1X", "", "382.5 127.5"),
        HostileCase{"Directory",
                    [](const TempDir& dir) {
                      fs::create_directory(dir.path() / "map1.txt");
                      return (dir.path() / "map1.txt").string();
                    },
                    kCannotRead + "(Is a directory): <map>"},
        HostileCase{"Fifo",
                    [](const TempDir& dir) {
                      const std::string path = (dir.path() / "map1.txt").string();
                      if (mkfifo(path.c_str(), 0644) != 0) ADD_FAILURE() << "mkfifo failed";
                      return path;
                    },
                    kCannotRead + "(not a regular file): <map>"},
        HostileCase{"EndlessDevice", [](const TempDir&) { return "/dev/zero"s; },
                    kCannotRead + "(not a regular file): <map>"},
        HostileCase{"MissingFile", [](const TempDir& dir) { return (dir.path() / "none.txt").string(); },
                    kCannotRead + "(No such file or directory): <map>"}),
    [](const auto& info) { return info.param.name; });

// A header and up to 256 random rows of map symbols with a rare stray byte, so
// that some maps load and some end at the stray byte.
std::string RandomMap(std::mt19937& random) {
  constexpr std::string_view kSymbols = "0123456789ABCDEF X";
  std::string text = "random map";
  const int rows = 1 + static_cast<int>(random() % 256);
  for (int row = 0; row < rows; ++row) {
    text += "\r\n";
    for (int length = static_cast<int>(random() % 257); length > 0; --length)
      text += random() % 30000 == 0 ? static_cast<char>(random()) : kSymbols[random() % kSymbols.size()];
  }
  return text;
}

// Uniform random bytes first, then random maps.
TEST(HostileFile, RandomBytesEndAsTheFormatSays) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
    std::mt19937 random(seed);
    std::string bytes;
    if (seed == 1) {
      for (int i = 0; i < (1 << 20); ++i) bytes += static_cast<char>(random());
    } else {
      bytes = RandomMap(random);
    }
    TempDir dir;
    const std::string path = dir.Write("map1.txt", bytes);
    const ExpectedLoad want = ExpectLoad(bytes, path);
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (want.loads) ExpectLoaded(Snapshot(path), Pose(want.playerX, want.playerY));
    else ExpectRejected(Snapshot(path), want.message);
  }
}

// A child's peak memory counts the memory of this process at the fork, so the
// huge file is written piecewise to keep this process small.
std::string WriteHugeHeader(const TempDir& dir, std::size_t headerBytes, std::string_view rows) {
  const std::string path = dir.Write("huge.txt", "");
  std::ofstream out(path, std::ios::binary);
  const std::string piece(1 << 20, 'h');
  for (std::size_t left = headerBytes; left > 0; left -= std::min(left, piece.size()))
    out.write(piece.data(), static_cast<std::streamsize>(std::min(left, piece.size())));
  out << rows;
  return path;
}

// Huge files where the map should be load in about the memory of a small map:
// nothing of a header is kept, however long it is.
TEST(HostileFile, HugeFilesLoadInTheMemoryOfASmallMap) {
  TempDir dir;
  const std::string sparse = dir.Write("sparse.bin", "");
  ASSERT_EQ(truncate(sparse.c_str(), off_t{1} << 30), 0);
  fs::create_symlink(sparse, dir.path() / "map1.txt");
  const struct {
    const char* name;
    std::string path;
    const char* pose;
  } cases[] = {
      {"64 MiB header line, then a row", WriteHugeHeader(dir, std::size_t{64} << 20, "\r\n1X1"), "382.5 127.5"},
      {"1 GiB of holes through a link", (dir.path() / "map1.txt").string(), "0 0"},
  };
  const ChildResult baseline = Snapshot(dir.Write("small.txt", "h\r\n1X1"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildResult result = Snapshot(c.path, {.timeoutSeconds = 30});
    ExpectLoaded(result, Pose(c.pose));
    EXPECT_LE(result.peakKiB - baseline.peakKiB, 8 * 1024)
        << "peak " << result.peakKiB << " KiB, " << baseline.peakKiB << " KiB for a small map";
    RecordProperty(std::string(c.name) + ": peak_kib", std::to_string(result.peakKiB));
    RecordProperty(std::string(c.name) + ": seconds", std::to_string(result.seconds));
  }
  RecordProperty("small_map_peak_kib", std::to_string(baseline.peakKiB));
}

// Root reads any file, so the programs run as an unprivileged user there. A
// file the user may not read is an error, and so is a named map in a folder the
// user may not search; the program's own map there is hidden, a missing one.
TEST(HostileFile, FilesOutOfTheUsersReach) {
  TempDir dir;
  constexpr auto kSearchable = fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(dir.path(), kSearchable);
  const std::string unreadable = dir.Write("map1.txt", "h\r\n1X");
  fs::permissions(unreadable, fs::perms::none);
  const std::string hidden = dir.Write("closed/map1.txt", "h\r\n1X");
  fs::permissions(dir.path() / "closed", fs::perms::none);
  fs::create_directory(dir.path() / "bin");
  fs::permissions(dir.path() / "bin", kSearchable);
  const fs::path probe = dir.path() / "bin" / "start-pose-probe";
  fs::copy_file(START_POSE_PROBE, probe);
  fs::permissions(probe, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  dir.Write("bin/data/map1.txt", "h\r\n1X");
  fs::permissions(dir.path() / "bin" / "data", fs::perms::none);
  ChildOptions options;
  if (geteuid() == 0) options.uid = 65534;
  ExpectRejected(Snapshot(unreadable, options), kCannotRead + "(Permission denied): " + unreadable);
  ExpectRejected(Snapshot(hidden, options), kCannotRead + "(Permission denied): " + hidden);
  options.argv = {probe.string()};
  const ChildResult own = RunChild(options);
  EXPECT_EQ(own.exitStatus, 0) << own.err;
  EXPECT_EQ(own.out, fs::weakly_canonical(dir.path() / "bin").string() + "/data/map1.txt\n0 0\n");
  fs::permissions(dir.path() / "closed", fs::perms::owner_all);
  fs::permissions(dir.path() / "bin" / "data", fs::perms::owner_all);
}

// Shell and format syntax in the path stays text, and bytes that are not UTF-8
// reach the message as the characters they stand for.
TEST(HostileFile, PathIsOnlyEverText) {
  TempDir dir;
  const std::string name = "$(touch pwned) `touch pwned` %n%s%x \xFF\xE9";
  dir.Write(name + "/map1.txt", Rows("h", 300, "1"));
  ChildOptions options{.cwd = dir.path().string()};
  ExpectRejected(Snapshot(name + "/map1.txt", options),
                 "LoadMap: Invalid map, too many lines (max 257): "
                 "$(touch pwned) `touch pwned` %n%s%x \u00FF\u00E9/map1.txt");
  EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}

// The tool reads MAP as given, relative to its working directory.
TEST(HostileFile, RelativeMapPathFollowsTheWorkingDirectory) {
  TempDir dir;
  dir.Write("elsewhere/maps/map1.txt", "h\r\n\r\n  X");
  dir.Write("elsewhere/maps/long.txt", Rows("h", 257, ""));
  dir.Write("maps/map1.txt", "h\r\nX");
  const ChildOptions options{.cwd = (dir.path() / "elsewhere").string()};
  ExpectLoaded(Snapshot("maps/map1.txt", options), Pose("637.5 382.5"));
  ExpectRejected(Snapshot("maps/long.txt", options), "LoadMap: Invalid map, too many lines (max 257): maps/long.txt");
  ExpectLoaded(Snapshot((dir.path() / "maps/map1.txt").string(), options), Pose("127.5 127.5"));
}

}  // namespace
