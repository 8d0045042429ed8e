/*
 * Wraps and lays out messages with stand-alone measuring functions in place of a font, so the
 * expected widths follow from the number of characters alone. The wrapping cases compare whole
 * lists of lines. The layout tests instead check how the text, icon and button lie to one another,
 * and the last draws one layout twice to compare the pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/ErrorBoxLayout.h"

namespace {

// One pixel per UTF-8 character, so that widths can be read off the text.
int Characters(std::string_view text) {
  int count = 0;
  // UTF-8 continuation bytes have the top bits 10 and are passed over: U+00E9 is C3 A9, of which
  // only C3 counts, giving 1.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

struct WrapCase {
  const char* name;
  std::string text;
  int width;
  std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksIntoLinesThatFit) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(WrapText(c.text, c.width, Characters), c.lines) << "\"" << c.text << "\" at width " << c.width;
}

// At width 5, "ab cdefghi j" breaks at its first blank, the seven-letter word is cut after
// "cdefg", and the remaining "hi" shares a line with "j". The blank broken at belongs to neither
// line. Width 0 still puts one character on each line, so wrapping ends.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTest,
    ::testing::Values(
        WrapCase{.name = "FitsWhole", .text = "abc def", .width = 7, .lines = {"abc def"}},
        WrapCase{.name = "AtTheLastBlankThatFits", .text = "ab cd ef gh", .width = 6, .lines = {"ab cd", "ef gh"}},
        WrapCase{.name = "LongWordInPieces", .text = "ab cdefghi j", .width = 5, .lines = {"ab", "cdefg", "hi j"}},
        WrapCase{.name = "PiecesKeepCharactersWhole", .text = "\u00e9\u00e9\u00e9\u00e9\u00e9", .width = 2,
                 .lines = {"\u00e9\u00e9", "\u00e9\u00e9", "\u00e9"}},
        WrapCase{.name = "NarrowerThanACharacter", .text = "ab", .width = 0, .lines = {"a", "b"}},
        WrapCase{.name = "LineFeeds", .text = "ab\n\ncd", .width = 9, .lines = {"ab", "", "cd"}},
        WrapCase{.name = "InnerAndOuterBlanksKept", .text = " a  b ", .width = 9, .lines = {" a  b "}},
        WrapCase{.name = "QuotedBlank", .text = "Symbol ' ' at", .width = 10, .lines = {"Symbol ' '", "at"}},
        WrapCase{.name = "Empty", .text = "", .width = 5, .lines = {""}}),
    [](const auto& info) { return std::string(info.param.name); });

int SixPixels(std::string_view text) { return 6 * Characters(text); }

TEST(ErrorBoxLayout, LinesStayBesideTheIconAndAboveTheButton) {
  const ErrorBoxLayout box = LayOutErrorBox(
      "ReadWholeFile: Cannot read the map file (Permission denied): /tmp/a-rather-long-folder-name/data/map1.txt", 13,
      SixPixels);
  // With a single line the checks below would say nothing about wrapping.
  ASSERT_GT(box.lines.size(), 1u);
  for (const std::string& line : box.lines) EXPECT_LE(SixPixels(line), box.text.width) << line;
  EXPECT_GE(box.text.x, box.icon.x + box.icon.width);
  EXPECT_LE(box.text.x + box.text.width, box.width);
  EXPECT_LT(box.text.y + static_cast<int>(box.lines.size()) * box.lineHeight, box.ok.y);
  EXPECT_LE(box.ok.x + box.ok.width, box.width);
  EXPECT_LE(box.ok.y + box.ok.height, box.height);
}

TEST(ErrorBoxLayout, AnEndlessMessageIsCutWithAnEllipsis) {
  // Neither text has a blank to break at, and the second is twice as long, so equal heights show
  // that length no longer matters.
  const ErrorBoxLayout once = LayOutErrorBox(std::string(2000, 'x'), 13, SixPixels);
  const ErrorBoxLayout twice = LayOutErrorBox(std::string(4000, 'x'), 13, SixPixels);
  EXPECT_EQ(once.height, twice.height) << "the box stops growing";
  EXPECT_LT(once.height, 600);
  const std::string& last = once.lines.back();
  // The ellipsis is three bytes in UTF-8, hence the last three bytes.
  EXPECT_EQ(last.substr(last.size() - 3), "\u2026");
  EXPECT_LE(SixPixels(last), once.text.width);
}

TEST(ErrorBoxLayout, HoldingOkRedrawsOnlyTheButton) {
  const ErrorBoxLayout box = LayOutErrorBox("LoadMap: Invalid map, too many lines (max 257)", 13, SixPixels);
  Surface up, down;
  for (Surface* s : {&up, &down}) {
    SetSurfaceHeight(*s, static_cast<float>(box.height));
    SetSurfaceWidth(*s, static_cast<float>(box.width));
  }
  DrawErrorBox(up, box, false);
  DrawErrorBox(down, box, true);
  int changed = 0;
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      if (up.At(x, y) == down.At(x, y)) continue;
      ++changed;
      EXPECT_TRUE(box.ok.Contains(x, y)) << "pixel " << x << "," << y << " outside the button";
    }
  }
  // Without a lower bound, two identical drawings would pass the loop above.
  EXPECT_GT(changed, box.ok.width * box.ok.height / 2);
}

}  // namespace
