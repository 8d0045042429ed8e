#pragma once
#include <string_view>

// True when the bytes are well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate, nothing above U+10FFFF, no sequence cut short.
inline bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t trail;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the first trail byte
    if (lead < 0x80) trail = 0;
    else if (lead >= 0xC2 && lead <= 0xDF) trail = 1;
    else if (lead == 0xE0) trail = 2, low = 0xA0;
    else if (lead == 0xED) trail = 2, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) trail = 2;
    else if (lead == 0xF0) trail = 3, low = 0x90;
    else if (lead == 0xF4) trail = 3, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) trail = 3;
    else return false;
    if (text.size() - i - 1 < trail) return false;
    for (std::size_t k = 1; k <= trail; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return false;
    }
    i += trail + 1;
  }
  return true;
}
