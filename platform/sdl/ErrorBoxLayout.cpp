/*
 * Turns a message into the geometry and wrapped lines of an error box, then paints that layout
 * into a surface. The width is fixed and the number of wrapped lines decides the height, from
 * which the button's place follows. Painting works from the finished layout and keeps no state
 * between calls. Wrapping measures through the caller's function while painting uses
 * SystemFontText, so both must use the same font for lines to fit.
 */
#include "platform/sdl/ErrorBoxLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/FontText.h"

namespace {

constexpr int kBoxWidth = 420;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
// Beyond this the box would outgrow a small screen; a message that long is a
// path gone wrong, and its start says enough.
constexpr std::size_t kMaxLines = 24;
constexpr std::string_view kEllipsis = "\u2026";

const Colour kFace = MakeColour(0x2D, 0x2D, 0x31);
const Colour kButtonBand = MakeColour(0x24, 0x24, 0x27);
const Colour kSeparator = MakeColour(0x3C, 0x3C, 0x41);
const Colour kButton = MakeColour(0x4A, 0x4A, 0x50);
const Colour kButtonHeld = MakeColour(0x38, 0x38, 0x3C);
const Colour kButtonEdge = MakeColour(0x9A, 0x9A, 0xA2);
const Colour kIconRed = MakeColour(0xD9, 0x3A, 0x32);
const Colour kIconMark = MakeColour(0xFF, 0xFF, 0xFF);

// Bytes of the UTF-8 character that starts at i.
std::size_t CharLength(std::string_view text, std::size_t i) {
  std::size_t length = 1;
  while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
  return length;
}

bool OneCharacter(std::string_view text) { return CharLength(text, 0) >= text.size(); }

// The longest prefix of whole characters that fits, and at least one character.
std::size_t FittingPrefix(std::string_view word, int maxWidth, const MeasureText& measure) {
  // Taken without measuring, so that the caller's loop moves on even where no character fits.
  std::size_t fits = CharLength(word, 0);
  while (fits < word.size()) {
    const std::size_t next = fits + CharLength(word, fits);
    if (measure(word.substr(0, next)) > maxWidth) break;
    fits = next;
  }
  return fits;
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const MeasureText& measure,
                   std::vector<std::string>& lines) {
  std::string line;
  // Tells an empty first word from no word yet, so that a leading blank is kept: " x" gives an
  // empty word, which x then joins after a blank.
  bool started = false;
  // The bound includes the end, so an empty paragraph still passes once and yields one empty line.
  for (std::size_t start = 0; start <= paragraph.size();) {
    const std::size_t blank = std::min(paragraph.find(' ', start), paragraph.size());
    const std::string_view word = paragraph.substr(start, blank - start);
    start = blank + 1;
    if (started) {
      std::string joined = line + ' ';
      joined += word;
      if (measure(joined) <= maxWidth) {
        line = std::move(joined);
        continue;
      }
      lines.push_back(line);
    }
    std::string_view rest = word;
    // Cuts an overlong word into full lines; its tail stays in line, where the next word may join
    // it. A single character that is too wide stays whole, since cutting it off would leave an
    // empty line behind it.
    while (!OneCharacter(rest) && measure(rest) > maxWidth) {
      const std::size_t piece = FittingPrefix(rest, maxWidth, measure);
      lines.emplace_back(rest.substr(0, piece));
      rest.remove_prefix(piece);
    }
    line.assign(rest);
    started = true;
  }
  lines.push_back(line);
}

// Drops characters from the end until the ellipsis fits after them.
std::string WithEllipsis(std::string line, int maxWidth, const MeasureText& measure) {
  while (!line.empty() && measure(line + std::string(kEllipsis)) > maxWidth) {
    std::size_t last = line.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(line[last]) & 0xC0) == 0x80) --last;
    line.resize(last);
  }
  return line + std::string(kEllipsis);
}

// Takes the signed distance to an edge in pixels, positive inside: 0 gives one half, 0.3 gives
// 0.8, and half a pixel or more either way gives all or nothing.
double Coverage(double inside) { return std::clamp(inside + 0.5, 0.0, 1.0); }

// A red disc with a white cross, its edges smoothed by the share of each pixel covered.
void DrawErrorIcon(Surface& surface, const BoxRect& icon) {
  const double radius = icon.width / 2.0, arm = radius * 0.42, stroke = radius * 0.12;
  const double cx = icon.x + radius, cy = icon.y + radius;
  for (int y = icon.y; y < icon.y + icon.height; ++y) {
    for (int x = icon.x; x < icon.x + icon.width; ++x) {
      // At does not check its coordinates, so clipping is done here.
      if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) continue;
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      Colour& pixel = surface.At(x, y);
      pixel = BlendColour(pixel, kIconRed, static_cast<unsigned>(255 * Coverage(radius - std::hypot(dx, dy))));
      // Distance to the nearer diagonal less half the stroke's width, negative inside the stroke.
      // The larger of this and fromEnd keeps only what lies in both the strokes and the square
      // that ends them.
      const double fromStroke = std::min(std::abs(dx - dy), std::abs(dx + dy)) / std::sqrt(2.0) - stroke;
      const double fromEnd = std::max(std::abs(dx), std::abs(dy)) - arm;
      pixel = BlendColour(pixel, kIconMark, static_cast<unsigned>(255 * Coverage(-std::max(fromStroke, fromEnd))));
    }
  }
}

void Fill(Surface& surface, const BoxRect& r, Colour colour) {
  // FillBox includes both corner pixels, hence the 1 taken off: a height of 1 fills one row.
  FillBox(surface, r.x, r.y, r.x + r.width - 1, r.y + r.height - 1, colour);
}

void Print(Surface& surface, int x, int y, std::string_view text) {
  SetTextPosition(surface, x, y);
  SystemFontText().Print(surface, text);
}

}  // namespace

// Lines always come back, even for empty text, and a line feed at the end adds an empty one.
std::vector<std::string> WrapText(std::string_view text, int maxWidth, const MeasureText& measure) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    WrapParagraph(text.substr(start, end - start), maxWidth, measure, lines);
    start = end + 1;
  }
  return lines;
}

BoxRect OkButtonOf(int boxWidth, int boxHeight) {
  return {boxWidth - kMargin - kButtonWidth, boxHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
}

ErrorBoxLayout LayOutErrorBox(std::string_view message, int lineHeight, const MeasureText& measure) {
  ErrorBoxLayout box;
  box.width = kBoxWidth;
  box.lineHeight = lineHeight;
  box.icon = {kMargin, kMargin, kIconSize, kIconSize};
  const int textLeft = kMargin + kIconSize + kIconGap;
  // Centres the first line on the icon unless the line is taller: with a line height of 20 the
  // text starts at y = 22.
  box.text = {textLeft, kMargin + std::max(0, (kIconSize - lineHeight) / 2), kBoxWidth - textLeft - kMargin, 0};
  box.lines = WrapText(message, box.text.width, measure);
  if (box.lines.size() > kMaxLines) {
    box.lines.resize(kMaxLines);
    box.lines.back() = WithEllipsis(box.lines.back(), box.text.width, measure);
  }
  box.text.height = static_cast<int>(box.lines.size()) * lineHeight;
  const int content = std::max(box.icon.y + box.icon.height, box.text.y + box.text.height);
  // One margin lies above the button band, one above the button and one below it. One line of
  // height 20 gives content 48, so a height of 122 with the button at y = 80.
  box.height = content + 2 * kMargin + kButtonHeight + kMargin;
  box.ok = OkButtonOf(box.width, box.height);
  return box;
}

void DrawErrorBox(Surface& surface, const ErrorBoxLayout& box, bool pressed) {
  // Repainting the whole face first lets the same surface be drawn again, as smoothed edges would
  // otherwise blend over their earlier selves.
  Fill(surface, {0, 0, box.width, box.height}, kFace);
  const int band = box.ok.y - kMargin;
  Fill(surface, {0, band, box.width, box.height - band}, kButtonBand);
  Fill(surface, {0, band, box.width, 1}, kSeparator);
  DrawErrorIcon(surface, box.icon);
  for (std::size_t i = 0; i < box.lines.size(); ++i)
    Print(surface, box.text.x, box.text.y + static_cast<int>(i) * box.lineHeight, box.lines[i]);

  Fill(surface, box.ok, pressed ? kButtonHeld : kButton);
  DrawBox(surface, box.ok.x, box.ok.y, box.ok.x + box.ok.width - 1, box.ok.y + box.ok.height - 1, kButtonEdge);
  // Width is -1 without a font, which would put the label off centre.
  const int labelWidth = std::max(0, SystemFontText().Width("OK"));
  const int shift = pressed ? 1 : 0;
  Print(surface, box.ok.x + (box.ok.width - labelWidth) / 2 + shift,
        box.ok.y + (box.ok.height - box.lineHeight) / 2 + shift, "OK");
}
