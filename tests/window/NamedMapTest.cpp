// raycaster MAP: the named file, a relative path taken from the working
// directory, is read at start and on every Enter instead of the program's own;
// a named file that is missing, then or later, is fatal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"
#include "tests/window/WindowFixture.h"

namespace {

// Each map has its outer walls in a digit of its own, 2, 1 and 4, so a picture drawn from the
// wrong file does not match the expected one.
const std::string kOwn = CrLf({"own", "2222222", "2     2", "2  X  2", "2     2", "2222222"});
const std::string kNamed = CrLf({"named", "1111111", "1  3  1", "1 X   1", "1     1", "1111111"});
const std::string kEdited = CrLf({"edited", "44444", "4 X 4", "44444"});

class NamedMapTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // asked about here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    folder.WriteMap(kOwn);  // must never show
  }

  std::string NamedPath() const { return folder.Scratch("named.txt"); }
  void WriteNamed(const std::string& text) const { std::ofstream(NamedPath(), std::ios::binary) << text; }
  void StartNamed() {
    // The program gets the bare name and the scratch folder as its working directory. That folder
    // is separate from the one holding the program, so a lookup beside the program would not find
    // the file.
    StartWith({"named.txt"}, std::filesystem::path(NamedPath()).parent_path().string());
    ASSERT_NE(program->window(), 0u) << program->Describe();
  }
  void ExpectNamedShown() {
    const Image expected = Snapshot(folder, NamedPath(), 503, 380);
    const Image shown = program->WaitForPicture(expected);
    EXPECT_EQ(shown, expected) << DescribeDifference(shown, expected) << "; " << program->Describe();
  }
  void ExpectFatalMissing() {
    const XWindowId box = program->WaitForErrorBox();
    ASSERT_NE(box, 0u) << "no box titled \"" << kErrorTitle << "\"; " << program->Describe();
    EXPECT_EQ(program->DismissErrorBox(box), 1);
    // The whole of standard error is compared, so the path must appear just as it was given, and
    // nothing may follow the line.
    EXPECT_EQ(program->Stderr(), "ReadWholeFile: Cannot read the map file (No such file or directory): named.txt\n");
  }
};

TEST_F(NamedMapTest, IsReadAtStartAndOnEveryEnter) {
  WriteNamed(kNamed);
  ASSERT_NE(Snapshot(folder, NamedPath(), 503, 380), Snapshot(folder, folder.MapPath(), 503, 380))
      << "the fixture cannot tell the two maps apart";
  StartNamed();
  ExpectNamedShown();
  WriteNamed(kEdited);
  program->Tap(Key::Return);
  ExpectNamedShown();
  EXPECT_EQ(program->Stderr(), "");
}

TEST_F(NamedMapTest, MissingAtStartShowsTheErrorBox) {
  // No WriteNamed first: the named file does not exist, while the program's own map does.
  StartNamed();
  ExpectFatalMissing();
}

TEST_F(NamedMapTest, RemovedBeforeEnterShowsTheErrorBox) {
  WriteNamed(kNamed);
  StartNamed();
  // Seeing the picture first proves that the start has read the file. Removing it earlier could
  // turn this into the missing-at-start case.
  ExpectNamedShown();
  std::filesystem::remove(NamedPath());
  program->Tap(Key::Return);
  ExpectFatalMissing();
}

}  // namespace
