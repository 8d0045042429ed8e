// The page's text: the glyph table it holds is what the desktop's font draws
// now, and text composed from it is the desktop's text to the pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Surface.h"
#include "platform/sdl/FontText.h"
#include "platform/web/GlyphText.h"
#include "tools/glyphs/GlyphCapture.h"

namespace {

// Not black, so that a wrong blend shows as well as a wrong coverage.
Surface Backdrop(int width, int height) {
  Surface surface;
  SetSurfaceWidth(surface, static_cast<float>(width));
  SetSurfaceHeight(surface, static_cast<float>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) surface.At(x, y) = MakeColour((x * 37) & 0xFF, (y * 53) & 0xFF, 0x80);
  return surface;
}

// How many pixels differ, drawn at (x, y) on a small surface.
int Differences(std::string_view text, float x, float y, ComposedText& composed) {
  Surface desktop = Backdrop(72, 20), page = Backdrop(72, 20);
  SetTextPosition(desktop, x, y);
  SetTextPosition(page, x, y);
  SystemFontText().Print(desktop, text);
  ComposeText(ReadoutGlyphs(), text, composed);
  DrawComposedText(page, composed);
  int differing = 0;
  for (std::size_t i = 0; i < desktop.pixels.size(); ++i) differing += desktop.pixels[i] != page.pixels[i];
  return differing;
}

TEST(GlyphTable, IsWhatTheDesktopFontDrawsNow) {
  CapturedTable captured;
  ASSERT_TRUE(CaptureGlyphs(captured));
  std::ifstream file(RAYCASTER_SOURCE_DIR "/platform/web/GlyphTable.cpp", std::ios::binary);
  std::stringstream committed;
  committed << file.rdbuf();
  EXPECT_EQ(committed.str(), TableSource(captured))
      << "the font has changed: build/raycaster-glyphs platform/web/GlyphTable.cpp writes it anew";
}

// Every readout from -300 -300 to 300 300 at the top-left corner, as the
// map view draws it, and a sample of them moved and cut by the edges.
TEST(GlyphTable, ComposesTheDesktopsReadout) {
  ComposedText composed;
  int wrong = 0;
  std::string firstWrong;
  for (int x = -300; x <= 300; ++x)
    for (int y = -300; y <= 300; ++y) {
      const std::string text = std::to_string(x) + " " + std::to_string(y);
      if (Differences(text, 0, 0, composed) != 0 && wrong++ == 0) firstWrong = text;
    }
  EXPECT_EQ(wrong, 0) << "first: \"" << firstWrong << "\"";
  for (const float at : {-5.5f, -1.0f, 3.25f, 60.0f, 68.9f})
    for (const char* text : {"-300 -300", "0 0", "255 -1", "- 7", "  12"})
      EXPECT_EQ(Differences(text, at, at / 4, composed), 0) << text << " at " << at;
}

TEST(GlyphTable, LeavesOutCharactersItDoesNotHold) {
  ComposedText withOthers, without;
  ComposeText(ReadoutGlyphs(), "1x2\xC3\xA9", withOthers);
  ComposeText(ReadoutGlyphs(), "12", without);
  EXPECT_EQ(withOthers.width, without.width);
  EXPECT_EQ(withOthers.alpha, without.alpha);
  ComposeText(ReadoutGlyphs(), "abc", withOthers);
  EXPECT_EQ(withOthers.width, 0);
}

}  // namespace
