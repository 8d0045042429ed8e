/*
 * Runs the snapshot tool as a child process and judges it by exit status, the two output streams
 * and the PNG it writes. The fixture gives each test a temporary folder holding one small walled
 * map, and its helpers pick trace lines by prefix and split them into fields. Where an expected
 * value would be hard to write down, the test computes it in its own process with the key handler,
 * the loader and the drawing functions, so the tool must agree with them exactly.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/KeyboardMotion.h"
#include "platform/Backend.h"
#include "platform/Headless.h"
#include "render/Map2D.h"
#include "render/View3D.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "world/MapLoader.h"
#include "world/World.h"

namespace {

// The first string is the header, so "11111" is row 0 and the X lies at column 2, row 2. The start
// is therefore 127.5 + 2 * 255 = 637.5 on both axes.
const std::string kMap = CrLf({"snapshot test", "11111", "1   1", "1 X 1", "1   2", "13451"});

class SnapshotToolTest : public testing::Test {
 protected:
  ChildResult Run(std::vector<std::string> args) {
    // The program path goes in front as argv[0]; args is a copy, so the caller's list keeps its
    // contents.
    args.insert(args.begin(), SNAPSHOT_TOOL);
    return RunChild({.argv = args});
  }
  // Keeps the lines that begin with prefix, in output order. A trailing space in the prefix, as in
  // "ray ", ties the match to the whole first word.
  static std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }
  // Splits at runs of white space, so field 0 is the line's leading word and the values start at
  // 1.
  static std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
  }

  // dir must be declared before map, because members are initialised in declaration order and
  // map's initialiser writes into dir.
  TempDir dir;
  std::string map = dir.Write("map.txt", kMap);
};

TEST_F(SnapshotToolTest, WrongCommandLinesExitWithTwoAndUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {map},
      {map, "-", "extra"},
      {map, "-", "--size"},
      {map, "-", "--size", "10"},
      {map, "-", "--size", "10x"},
      {map, "-", "--size", "-1x5"},
      {map, "-", "--size", "10x5.5"},
      {map, "-", "--size", "99999x2"},
      {map, dir.path() / "out.png", "--size", "0x10"},
      {map, "-", "--pose", "1,2"},
      {map, "-", "--pose", "1,2,3,4"},
      {map, "-", "--pose", "a,2,3"},
      {map, "-", "--pose", "1,2,nan"},
      {map, "-", "--pose", "1,inf,3"},
      {map, "-", "--pose", "1,2,1e300"},
      {map, "-", "--pose", " 1,2,3"},
      {map, "-", "--ticks", "LX"},
      {map, "-", "--ticks", "l"},
      {map, "-", "--view", "side"},
      {map, "-", "--colour"},
      {map, "-", "-v"},
      {map, "-", "-hx"},
  };
  for (const auto& args : cases) {
    // Brackets around each argument keep empty ones and leading spaces visible in a failure
    // message.
    std::string shown;
    for (const auto& arg : args) shown += "[" + arg + "] ";
    const ChildResult result = Run(args);
    EXPECT_EQ(result.exitStatus, 2) << shown;
    EXPECT_NE(result.err.find("usage: raycaster-snapshot MAP OUT"), std::string::npos) << shown << result.err;
    // The usage text belongs on standard error here, so standard output must stay empty for a
    // caller that reads it.
    EXPECT_EQ(result.out, "") << shown;
  }
}

TEST_F(SnapshotToolTest, RefusedSizeSaysTheLimits) {
  // 16384x4097 has both sides within the limit but comes to 67125248 pixels, 16384 more than
  // allowed, so it tests the area limit alone.
  for (const char* size : {"100000x100000", "16385x1", "1x16385", "16384x4097", "10x"}) {
    const ChildResult result = Run({map, "-", "--size", size});
    EXPECT_EQ(result.exitStatus, 2) << size;
    EXPECT_NE(result.err.find(std::string("bad value for --size: ") + size +
                              " (WxH, at most 16384 on a side and 67108864 pixels in all)"),
              std::string::npos)
        << result.err;
  }
}

TEST_F(SnapshotToolTest, HelpAndVersionGoToStandardOutputAndExitWithZero) {
  // In two cases an unknown option follows the help option, and help still wins with status 0.
  const struct {
    std::vector<std::string> args;
    std::string starts;
  } cases[] = {
      {{"--help"}, "usage: raycaster-snapshot MAP OUT"},
      {{map, "--help", "--colour"}, "usage: raycaster-snapshot MAP OUT"},
      {{"-h"}, "usage: raycaster-snapshot MAP OUT"},
      {{map, "-", "-h", "--colour"}, "usage: raycaster-snapshot MAP OUT"},
      {{"--version"}, "raycaster-snapshot " RAYCASTER_VERSION "\n"},
  };
  for (const auto& c : cases) {
    const ChildResult result = Run(c.args);
    EXPECT_EQ(result.exitStatus, 0) << c.args[0] << result.err;
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // help text is left open.
    EXPECT_EQ(result.out.rfind(c.starts, 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
  }
  const std::string help = Run({"--help"}).out;
  for (const char* option : {"--view", "--size", "--pose", "--ticks", "--trace", "--grid", "--version", "Exit status"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST_F(SnapshotToolTest, RejectedMapExitsWithOneAndOnlyTheMessage) {
  // The bad byte is in the third line, yet the message says 1,1: rows are counted from 0 after the
  // header. The file holds the single byte E9, while the message must show that character as
  // UTF-8.
  const std::string bad = dir.Write("bad.txt", CrLf({"h", "11", "1\xE9"}));
  const ChildResult result = Run({bad, dir.path() / "never.png", "--trace"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "LoadMap_AssignSymbol: Unknown symbol '\u00E9' at 1,1 in untitled\n");
  // Although --trace is given, nothing may be printed before the map has loaded, and no picture
  // may be left behind.
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.png"));
}

// MAP is always named, so a missing one is an error, as for the program's own
// command line; an empty file is the way to draw the all-wall grid.
TEST_F(SnapshotToolTest, MissingMapExitsWithOneAndTheNamedMapsMessage) {
  const std::string missing = (dir.path() / "none.txt").string();
  const ChildResult result = Run({missing, dir.path() / "never.png", "--trace", "--grid"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "ReadWholeFile: Cannot read the map file (No such file or directory): " + missing + "\n");
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.png"));
  // map.txt is a regular file, so a path that goes through it as a folder cannot be opened either.
  EXPECT_EQ(Run({(dir.path() / "map.txt" / "none.txt").string(), "-"}).exitStatus, 1) << "a file on the way";
}

TEST_F(SnapshotToolTest, EmptyMapLoadsAsAllWall) {
  const ChildResult result = Run({dir.Write("empty.txt", ""), "-", "--trace", "--grid", "--size", "4x3"});
  // A fatal check, because the lines below index into output that a failed run would not have.
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(Lines(result.out, "pose")[0], "pose 0 0 4.7123889803846852");
  EXPECT_EQ(Lines(result.out, "tile")[0], "tile 255 255 untitled");
  const auto grid = Lines(result.out, "grid ");
  ASSERT_EQ(grid.size(), 256u);
  // The last row is checked in full: with no line to fill it, each of its 256 cells keeps code 0.
  EXPECT_EQ(grid[255], "grid 255 " + std::string(256, '0'));
}

TEST_F(SnapshotToolTest, FirstPersonTraceHasARayPerColumnAndWidthPlusOne) {
  const ChildResult result = Run({map, "-", "--trace", "--size", "9x7", "--pose", "637.5,637.5,4"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto rays = Lines(result.out, "ray ");
  // Width 9 must give 10 rays, numbered 0 to 9. The count is fatal so that an output without rays
  // cannot pass the loop unnoticed.
  ASSERT_EQ(rays.size(), 10u);
  for (std::size_t column = 0; column < rays.size(); ++column) {
    const auto fields = Fields(rays[column]);
    // Must be fatal, since fields 1 and 10 are read next.
    ASSERT_EQ(fields.size(), 14u) << rays[column];
    EXPECT_EQ(fields[1], std::to_string(column));
    EXPECT_EQ(fields[10], "1") << "every ray of a closed room hits";
  }
}

TEST_F(SnapshotToolTest, GridAndTraceDescribeTheLoadedMap) {
  const ChildResult result = Run({map, "-", "--grid", "--view", "map", "--trace"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto grid = Lines(result.out, "grid ");
  ASSERT_EQ(grid.size(), 256u);
  // The 14 characters are the 7 of "grid 2 " and the first 7 cells. The row "1 X 1" shows as 1...1
  // because the X cell is stored as empty, and the two zeros are cells past the row's end, which
  // keep code 0.
  EXPECT_EQ(grid[2].substr(0, 14), "grid 2 1...100");
  EXPECT_EQ(grid[4].substr(0, 14), "grid 4 1345100");
  EXPECT_EQ(Lines(result.out, "ray ").size(), 2u);
  // The start is in cell 2,2, whose near edge is at 2 * 255 = 510; 764 is 510 + 254.
  EXPECT_EQ(Lines(result.out, "box ")[0], "box 510 510 764 764");
  EXPECT_EQ(Lines(result.out, "readout ").size(), 1u);
  EXPECT_LT(result.out.find("tile "), result.out.find("grid 0 "));
}

TEST_F(SnapshotToolTest, TicksRunTheKeyHandlerAfterThePose) {
  // The list stands for five ticks; the empty item between the two commas is a tick with no key
  // held.
  const ChildResult result = Run({map, "-", "--trace", "--size", "0x0", "--pose", "600,700,0.5", "--ticks", "LU,LU,,R,RD"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  Pose player{600, 700, 0.5};
  // Replays the same five ticks on the same pose in this process. The order matters, since each
  // tick starts from the pose the last one left.
  for (HeldKeys held : std::vector<HeldKeys>{
           {kArrowLeft, kArrowUp}, {kArrowLeft, kArrowUp}, {}, {kArrowRight}, {kArrowRight, kArrowDown}})
    KeyboardTick(held, player);
  char expected[128];
  // 17 significant digits tell any two different doubles apart, so equal text means an equal pose,
  // down to the last bit.
  std::snprintf(expected, sizeof expected, "pose %.17g %.17g %.17g", player.x, player.y, player.angle);
  EXPECT_EQ(Lines(result.out, "pose")[0], expected);
  EXPECT_TRUE(Lines(result.out, "ray ").empty()) << "no ray on a surface without width";
}

// Reads an RGB PNG back into Colour values.
std::vector<Colour> ReadPng(const std::string& path, int& width, int& height) {
  png_image image{};
  // libpng's simplified API requires the version to be set and the rest of the structure zeroed
  // before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it. RGB makes libpng convert to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, so the loop below can step through the buffer
  // three bytes at a time.
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<Colour> pixels;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) pixels.push_back(MakeColour(bytes[i], bytes[i + 1], bytes[i + 2]));
  return pixels;
}

TEST_F(SnapshotToolTest, WrittenFramesArePixelForPixelTheDrawnFrames) {
  for (bool mapView : {false, true}) {
    const std::string png = (dir.path() / "frame.png").string();
    std::vector<std::string> args = {map, png, "--size", "120x90", "--pose", "700.5,610.25,3.9"};
    if (mapView) args.insert(args.end(), {"--view", "map"});
    // Both rounds write to the same path, so a failed second run must stop the test before the
    // first round's picture is read again.
    ASSERT_EQ(Run(args).exitStatus, 0);
    int width = 0, height = 0;
    const std::vector<Colour> written = ReadPng(png, width, height);
    ASSERT_EQ(width, 120);
    ASSERT_EQ(height, 90);

    World world;
    EnterMap(world, LoadMap(map));
    // Assigned after EnterMap so that it replaces the map's own start, as --pose does in the tool.
    world.player = {700.5, 610.25, 3.9};
    Surface surface;
    SetSurfaceHeight(surface, 90);
    SetSurfaceWidth(surface, 120);
    if (mapView) DrawMap2D(surface, world.grid, world.player, BackendText());
    else DrawView3D(surface, world.grid, world.player);
    // Comparing whole vectors also fails on a differing pixel count, not just on a differing
    // colour.
    EXPECT_EQ(written, std::vector<Colour>(surface.pixels.begin(), surface.pixels.end())) << (mapView ? "map" : "first-person");
  }
}

}  // namespace
