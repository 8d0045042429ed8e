#pragma once
// The program's own error box as a picture: where its icon, its wrapped lines
// and its OK button go, and how it is drawn into a Surface. Text is measured
// through a function so that the layout can be checked without a font.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Surface.h"

struct BoxRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The width in pixels of one line of UTF-8 text.
using MeasureText = std::function<int(std::string_view)>;

struct ErrorBoxLayout {
  int width = 0;
  int height = 0;
  std::vector<std::string> lines;
  int lineHeight = 0;
  BoxRect text;  // the first line's top-left corner, and the width lines wrap to
  BoxRect icon;
  BoxRect ok;
};

// Breaks text into lines no wider than maxWidth: at blanks where it can, inside
// a word (between UTF-8 characters) where a word alone is too wide, and always
// at a line feed. Every character of the text is kept except the blank or line
// feed a line ends at; a line holds at least one character.
std::vector<std::string> WrapText(std::string_view text, int maxWidth, const MeasureText& measure);

// The OK button sits in the bottom right corner of a box of this size.
BoxRect OkButtonOf(int boxWidth, int boxHeight);

// A box of fixed width, as tall as its lines need, up to a limit: lines past
// the last that fits end in an ellipsis.
ErrorBoxLayout LayOutErrorBox(std::string_view message, int lineHeight, const MeasureText& measure);

// The whole box, with the OK button drawn held down when pressed.
void DrawErrorBox(Surface& surface, const ErrorBoxLayout& layout, bool pressed);
