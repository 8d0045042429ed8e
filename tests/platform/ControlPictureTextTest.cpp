// The control pictures the error box shows for control characters, which the
// usual fonts lack: each drawn as a picture of its own, never the font's one
// sign for a missing glyph, and measured as wide as it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "platform/sdl/FontText.h"

namespace {

// The text drawn in white on black, as the columns it covers and its pixels.
struct Drawn {
  int left = -1, right = -1;
  std::vector<Colour> pixels;
};

Drawn Draw(const std::string& text) {
  Surface s;
  SetSurfaceHeight(s, 20);
  SetSurfaceWidth(s, 120);
  ClearSurface(s);
  SetTextPosition(s, 10, 2);
  SystemFontText().Print(s, text);
  Drawn drawn;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      drawn.pixels.push_back(s.At(x, y));
      if (s.At(x, y) == kBackground) continue;
      if (drawn.left < 0 || x < drawn.left) drawn.left = x;
      drawn.right = std::max(drawn.right, x);
    }
  return drawn;
}

TEST(ControlPictureText, EachPictureIsDrawnAsItselfAndMeasuredAsDrawn) {
  ASSERT_GT(SystemFontText().LineHeight(), 0) << "no font: " << SystemFontText().Problem();
  const std::vector<std::string> pictures = {"\u2400", "\u2409", "\u240a", "\u240d", "\u241b", "\u241f", "\u2421"};
  std::set<std::vector<Colour>> seen;
  for (const std::string& picture : pictures) {
    const Drawn drawn = Draw(picture);
    ASSERT_GE(drawn.left, 10) << "nothing drawn for " << picture;
    EXPECT_TRUE(seen.insert(drawn.pixels).second) << picture << " is drawn as another picture is";
    EXPECT_LE(drawn.right - 10 + 1, SystemFontText().Width(picture)) << picture << " is drawn wider than it measures";
  }
  // Amid text, what follows a picture starts after it.
  const Drawn amid = Draw("'\u240a'");
  EXPECT_GE(amid.right - amid.left + 1, SystemFontText().Width("\u240a")) << "the quotes overlap the picture";
}

}  // namespace
