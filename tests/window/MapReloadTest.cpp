// Enter reloads the map file as it is now: an edit shows, a deleted file gives
// the all-wall grid with the player left where the last load put it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/support/TempDir.h"
#include "tests/window/WindowFixture.h"

namespace {

// The player stands in cell (3, 4), world point (892.5, 1147.5).
const std::string kBefore = CrLf({"before", "1111111", "1     1", "1 2   1", "1     1", "1  X  1", "1     1", "1111111"});
const std::string kAfter = CrLf({"after", "33333333", "3      3", "3   4  3", "3 X    3", "3      3", "33333333"});

class MapReloadTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartShowing(kBefore, before);
    if (HasFatalFailure()) return;
    program->Hold(Key::Left);
    program->Tap(Key::Return);
    ASSERT_EQ(program->WaitForPicture(before), before) << "the first Enter did not reload the same map";
  }

  void ExpectAfterEnter(const Image& expected) {
    ASSERT_NE(expected, before) << "the fixture cannot show the reload";
    program->Tap(Key::Return);
    const Image shown = program->WaitForPicture(expected);
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected);
    EXPECT_TRUE(program->process().Running()) << program->Stderr();
    EXPECT_EQ(program->Stderr(), "");
  }

  Image before;
};

TEST_F(MapReloadTest, EditedMapShowsOnTheNextEnter) {
  folder.WriteMap(kAfter);
  ExpectAfterEnter(Snapshot(folder, folder.MapPath(), 503, 380));
}

TEST_F(MapReloadTest, DeletedMapGivesTheAllWallGridOnTheNextEnter) {
  folder.RemoveMap();
  char pose[96];
  std::snprintf(pose, sizeof pose, "892.5,1147.5,%.17g", 9.42477796076937 / 2);  // the old start, facing up
  // The snapshot tool takes a missing map as an error; an empty one is the same grid.
  const std::string empty = folder.Scratch("empty-map.txt");
  std::ofstream{empty};
  ExpectAfterEnter(Snapshot(folder, empty, 503, 380, false, pose));
}

}  // namespace

// Odd but valid files load: a 64 MiB header, NUL and high bytes in the header.
TEST_F(MapReloadTest, HugeAndBinaryHeadersLoadOnEnter) {
  const std::string rows = kAfter.substr(kAfter.find("\r\n"));
  for (const std::string& header : {std::string(64 << 20, 'h'), std::string("\0\x80\xff\t\r", 5)}) {
    folder.WriteMap(header + rows);
    ExpectAfterEnter(Snapshot(folder, folder.MapPath(), 503, 380));
    if (HasFailure()) return;
    folder.WriteMap(kBefore);
    program->Tap(Key::Return);
    ASSERT_EQ(program->WaitForPicture(before), before);
  }
}
