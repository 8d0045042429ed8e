/*
 * Copies well-formed UTF-8 sequences through unchanged and re-encodes each remaining byte as
 * Windows-1252, so the output is valid UTF-8. ToValidUtf8 asks Utf8SequenceLength at each
 * position; on 0 it hands one byte to Windows1252ToUtf8, which encodes its code point through
 * AppendUtf8.
 */
#include <cstdint>
#include <string>

#include "world/TextEncoding.h"

namespace {

// Code points of the bytes 0x80..0x9F; the five bytes Windows-1252 leaves
// undefined keep their C1 control code points, as Windows itself maps them.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Has no four-byte form, so code must stay below 0x10000, as plain bytes and table entries do.
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Length of the valid UTF-8 sequence starting at text[i], or 0.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  std::uint32_t min;
  // C0 and C1 could only start overlong forms, and leads above F4 would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000;
  else return 0;
  if (i + length > text.size()) return 0;
  // Keeps the lead's payload bits: for length 3 the mask is 0x0F.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // min rejects overlong forms the lead test lets through, such as E0 80 80.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string Windows1252ToUtf8(unsigned char byte) {
  std::string out;
  AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
  return out;
}

std::string ToValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t length = Utf8SequenceLength(text, i)) {
      out.append(text, i, length);
      i += length;
    } else {
      // Only one byte is consumed, since the next may start a valid sequence: C3 41 gives U+00C3,
      // then A.
      out += Windows1252ToUtf8(static_cast<unsigned char>(text[i]));
      ++i;
    }
  }
  return out;
}
