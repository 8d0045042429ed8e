/*
 * Checks the software drawing surface pixel by pixel: what each shape covers, how it is clipped,
 * and whose memory it draws in. Most tests make a small cleared surface with Blank, draw on it,
 * and compare it with rows of characters from Picture, so that a wrong pixel shows in the failure
 * text. The storage and lending tests look instead at the pixel pointer, the capacity and the
 * frame stamp. Text is checked by bounds and pixel counts only, because its exact shape depends on
 * the installed font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "platform/Backend.h"

namespace {

constexpr Colour kInk = MakeColour(0x12, 0x34, 0x56);

// Clears after both sizes are set, so every pixel of the final size starts as kBackground.
Surface Blank(int width, int height) {
  Surface s;
  SetSurfaceHeight(s, static_cast<float>(height));
  SetSurfaceWidth(s, static_cast<float>(width));
  ClearSurface(s);
  return s;
}

// The image as rows of '#' (kInk), '.' (background) and '?' (anything else).
std::string Picture(const Surface& s) {
  std::string text;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) text += s.At(x, y) == kInk ? '#' : s.At(x, y) == kBackground ? '.' : '?';
    text += '\n';
  }
  return text;
}

TEST(Boxes, IncludeBothCornersAndNeighboursTouchWithoutOverlap) {
  Surface s = Blank(7, 4);
  // Both corners belong to the box: columns 1 to 3 and rows 1 to 2, six pixels. A neighbour
  // therefore starts at 4, not at 3.
  FillBox(s, 1, 1, 3, 2, kInk);
  EXPECT_EQ(Picture(s), ".......\n.###...\n.###...\n.......\n");
  FillBox(s, 4, 1, 6, 2, MakeColour(0, 255, 0));
  EXPECT_EQ(s.At(3, 1), kInk);
  EXPECT_EQ(s.At(4, 1), MakeColour(0, 255, 0)) << "the next cell starts right after the last one ends";
}

TEST(Boxes, OutlineLeavesTheInsideUntouched) {
  Surface s = Blank(6, 5);
  // Blue is neither ink nor background, so pixels the outline leaves alone show as '?' and a
  // cleared inside would show as '.'.
  FillBox(s, 0, 0, 5, 4, MakeColour(0, 0, 255));
  DrawBox(s, 5, 4, 1, 1, kInk);  // corners in either order
  EXPECT_EQ(Picture(s), "??????\n?#####\n?#???#\n?#???#\n?#####\n");
}

// Both ends are rounded down and the bottom row is left out: 1.5 to 3.5 becomes rows 1 and 2, and
// 2 to 2 draws nothing. Ends outside the surface are cut to it, so 4.5 to 40 sets row 4 alone.
TEST(Lines, VerticalLineCoversFromTopPixelToTheOneBeforeBottom) {
  struct Case {
    float top, bottom;
    const char* column;
  } cases[] = {
      {0, 5, "#####"}, {1.5f, 3.5f, ".##.."}, {2, 2, "....."}, {-3, 2.5f, "##..."}, {4.5f, 40, "....#"},
  };
  for (const Case& c : cases) {
    Surface s = Blank(1, 5);
    DrawLine(s, 0, c.top, 0, c.bottom, kInk);
    std::string column;
    for (int y = 0; y < 5; ++y) column += s.At(0, y) == kInk ? '#' : '.';
    EXPECT_EQ(column, c.column) << "from " << c.top << " to " << c.bottom;
  }
}

TEST(Lines, DiagonalsAndReversedEnds) {
  Surface s = Blank(4, 4);
  DrawLine(s, 0, 0, 4, 4, kInk);
  // Runs from right to left within row 0. It still has to reach column 0, as its far end at -0.5
  // lies one pixel further on.
  DrawLine(s, 3.5f, 0.2f, -0.5f, 0.9f, kInk);
  EXPECT_EQ(Picture(s), "####\n.#..\n..#.\n...#\n");
}

TEST(Clipping, CoordinatesFarOutsideDrawOnlyTheVisiblePart) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  Surface s = Blank(5, 3);
  // The only call here that leaves ink: it crosses the whole of row 1. Everything after it must
  // add nothing.
  DrawLine(s, -1e30f, 1, 1e30f, 1, kInk);
  DrawLine(s, -1e9f, -1e9f, -2e9f, 5e8f, kInk);
  FillBox(s, -1e38f, -1e38f, -1, 1e38f, kInk);
  FillBox(s, 5, 0, 1e38f, 2, kInk);
  // The surface lies wholly inside this box, and all four edges are out of sight.
  DrawBox(s, -1e20f, -1e20f, 1e20f, 1e20f, kInk);
  // -0.5 rounds down to column -1; cutting off the fraction would wrongly put the point in column
  // 0.
  PlotPoint(s, -0.5f, 0, kInk);
  PlotPoint(s, 5, 2, kInk);
  // A shape with an infinite or NaN coordinate is dropped whole, not clipped: a box reaching to
  // infinity would otherwise fill the surface.
  for (float bad : {inf, -inf, nan}) {
    DrawLine(s, bad, 0, 2, 2, kInk);
    FillBox(s, 0, 0, bad, 2, kInk);
    DrawBox(s, 0, bad, 4, 2, kInk);
    PlotPoint(s, 1, bad, kInk);
  }
  EXPECT_EQ(Picture(s), ".....\n#####\n.....\n");
}

TEST(Clipping, LongLineThroughTheSurfaceKeepsItsSlope) {
  Surface s = Blank(4, 4);
  // Clipping has to work out where the line enters, not just move its ends to the border, and must
  // stay exact enough that no pixel slips off the diagonal.
  DrawLine(s, -1e6f, -1e6f, 1e6f, 1e6f, kInk);
  EXPECT_EQ(Picture(s), "#...\n.#..\n..#.\n...#\n");
}

TEST(Surface, ClearResetsTextPositionAndResizeRefits) {
  Surface s = Blank(3, 2);
  SetTextPosition(s, 7, 8);
  PlotPoint(s, 1.9f, 1.2f, kInk);
  EXPECT_EQ(s.At(1, 1), kInk);
  ClearSurface(s);
  EXPECT_EQ(s.textX, 0);
  EXPECT_EQ(s.textY, 0);
  EXPECT_EQ(Picture(s), "...\n...\n");
  // Sizes drop their fraction, and a negative one becomes 0.
  SetSurfaceHeight(s, 4.4f);
  SetSurfaceWidth(s, -3);
  EXPECT_EQ(SurfaceWidth(s), 0);
  EXPECT_EQ(SurfaceHeight(s), 4);
  FillBox(s, 0, 0, 10, 10, kInk);  // nothing to draw on
}

// A shrink to under a quarter of the storage gives it back; a smaller one, and
// any size met again, keeps it, so that frames at one size never allocate.
TEST(Surface, StorageIsGivenBackOnlyWhenMostOfItGoesUnused) {
  const struct {
    int width, height;
    bool keepsStorage;
  } cases[] = {{1000, 1000, true}, {1000, 260, true}, {500, 500, true}, {499, 500, false}, {1, 1, false}, {0, 0, false}};
  for (const auto& c : cases) {
    Surface s = Blank(1000, 1000);
    // Compared by address later, since the same address after the resize shows that the storage
    // was kept.
    const Colour* storage = s.pixels.data();
    // The limit is 250000 of the 1000000 pixels: 500 x 500 is exactly a quarter and keeps the
    // storage, 499 x 500 is 249500 and does not.
    SetSurfaceHeight(s, static_cast<float>(c.height));
    SetSurfaceWidth(s, static_cast<float>(c.width));
    EXPECT_EQ(s.pixels.size(), static_cast<std::size_t>(c.width) * c.height);
    if (c.keepsStorage) {
      EXPECT_EQ(s.pixels.data(), storage) << c.width << "x" << c.height;
    } else {
      // The capacity is checked because the size shrinks either way; only the capacity shows that
      // memory was released.
      EXPECT_LT(s.storage.capacity(), 250000u) << c.width << "x" << c.height;
    }
  }
}

// A display's memory lent for a frame: drawing goes there, a copy keeps the
// drawing in storage of its own, and giving it back or a resize ends the lending.
TEST(Surface, DrawsInLentMemoryUntilItIsTakenBack) {
  Surface s = Blank(4, 3);
  // A colour that is neither ink nor background, so untouched lent pixels show as '?'.
  std::vector<Colour> lent(12, 0xABCDEF);
  LendPixels(s, lent.data());
  EXPECT_TRUE(PixelsLent(s));
  FillBox(s, 1, 0, 2, 1, kInk);
  EXPECT_EQ(Picture(s), "?##?\n?##?\n????\n") << "the lent memory's own pixels stay until drawn over";
  EXPECT_EQ(Picture(Blank(4, 3)), "....\n....\n....\n");

  Surface copy = s;
  EXPECT_FALSE(PixelsLent(copy));
  EXPECT_EQ(copy.pixels, s.pixels);
  // Written straight to the lent memory after the copy was made, so a copy still pointing there
  // would show the ink.
  lent[0] = kInk;
  EXPECT_NE(copy.At(0, 0), kInk) << "the copy drew in the lent memory";

  // The surface's own storage comes back as Blank cleared it, because FillBox drew in the lent
  // memory alone.
  TakeBackPixels(s);
  EXPECT_FALSE(PixelsLent(s));
  EXPECT_EQ(Picture(s), "....\n....\n....\n") << "the storage was drawn in while memory was lent";

  LendPixels(s, lent.data());
  SetSurfaceWidth(s, 2);
  EXPECT_FALSE(PixelsLent(s)) << "a resize keeps drawing in memory of the old size";
  EXPECT_EQ(s.pixels.size(), 6u);
}

// The stamp of lent memory says which frame it still holds: anything else
// drawn there, and any end of the lending, must forget it, or the next frame
// would leave those pixels as they are.
TEST(Surface, ForgetsTheStampOfLentMemoryOnceAnythingElseIsDrawnThere) {
  const struct {
    const char* what;
    void (*draw)(Surface&);
  } kChanges[] = {
      {"ClearSurface", [](Surface& s) { ClearSurface(s); }},
      {"FillBox", [](Surface& s) { FillBox(s, 0, 0, 1, 1, kInk); }},
      {"DrawBox", [](Surface& s) { DrawBox(s, 0, 0, 2, 2, kInk); }},
      {"DrawLine", [](Surface& s) { DrawLine(s, 0, 0, 3, 2, kInk); }},
      {"PlotPoint", [](Surface& s) { PlotPoint(s, 1, 1, kInk); }},
      {"Print", [](Surface& s) { BackendText().Print(s, "1"); }},
      {"TakeBackPixels", [](Surface& s) { TakeBackPixels(s); }},
      {"SetSurfaceSize", [](Surface& s) { SetSurfaceSize(s, 4, 3); }},
  };
  std::vector<Colour> lent(12);
  for (const auto& change : kChanges) {
    // A new surface for each change, so that a stamp forgotten by one entry cannot hide another
    // that keeps it. SetSurfaceSize is given the size it already has, and must forget the stamp
    // even so.
    Surface s = Blank(4, 3);
    // Any stamp but 0 would do here, as 0 means that nothing is known of the memory.
    LendPixels(s, lent.data(), 7);
    EXPECT_EQ(s.frameStamp, 7u);
    change.draw(s);
    EXPECT_EQ(s.frameStamp, 0u) << change.what;
  }
  Surface s = Blank(4, 3);
  LendPixels(s, lent.data());
  EXPECT_EQ(s.frameStamp, 0u) << "memory lent without a stamp holds nothing known";
  EXPECT_NE(NewFrameStamp(), NewFrameStamp());
}

TEST(Text, DrawsNearItsPositionAndBlendsOnlyGlyphPixels) {
  Surface s = Blank(60, 30);
  FillBox(s, 0, 0, 59, 29, MakeColour(0, 0, 128));
  SetTextPosition(s, 10, 5);
  BackendText().Print(s, "0 20");
  int changed = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.At(x, y) != MakeColour(0, 0, 128)) {
        ++changed;
        // A loose frame of 30 x 17 pixels around the text position, with room for different fonts.
        EXPECT_TRUE(x >= 10 && y >= 5 && x < 40 && y < 22) << "pixel " << x << "," << y << " is outside the text";
      }
  EXPECT_GT(changed, 20) << "the text is drawn (a sans-serif font is installed)";
  // Filling the text's background would change up to 510 pixels, well over this limit.
  EXPECT_LT(changed, 200) << "the pixels between the glyphs are left alone";
}

// The displays' order, with the byte they leave unused opaque, as a
// compositor's screenshot reads it as alpha.
TEST(Colours, PaletteAndMakeColour) {
  EXPECT_EQ(MakeColour(255, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(MakeColour(1, 2, 3), 0xFF010203u);
  EXPECT_EQ(kBackground, 0xFF000000u);
  EXPECT_EQ(Palette16(1), MakeColour(0, 0, 128));
  EXPECT_EQ(Palette16(7), MakeColour(192, 192, 192));
  EXPECT_EQ(Palette16(12), MakeColour(255, 0, 0));
  EXPECT_EQ(Palette16(14), MakeColour(255, 255, 0));
  // A weight of 51 out of 255 is one fifth of the way to the second colour: 0 + 51, 100 + 20 and
  // 255 - 51.
  EXPECT_EQ(BlendColour(MakeColour(0, 100, 255), MakeColour(255, 200, 0), 51), MakeColour(51, 120, 204));
}

}  // namespace
