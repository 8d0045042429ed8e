#pragma once
// The keys the program knows by number: the arrows, which are held, and the
// character codes of the keys that type no text, which a key press carries
// beside the UTF-16 units of typed text.
#include <cstdint>
#include <initializer_list>

// The arrows' numbers are Windows' virtual-key codes.
inline constexpr int kArrowLeft = 37;
inline constexpr int kArrowUp = 38;
inline constexpr int kArrowRight = 39;
inline constexpr int kArrowDown = 40;

inline constexpr std::int16_t kBackspaceKey = 8;
inline constexpr std::int16_t kTabKey = 9;
inline constexpr std::int16_t kEnterKey = 13;
inline constexpr std::int16_t kEscapeKey = 27;
inline constexpr std::int16_t kSpaceKey = 32;

// Which arrows are held down at one moment.
class HeldKeys {
 public:
  HeldKeys() = default;
  HeldKeys(std::initializer_list<int> arrows) {
    for (int arrow : arrows) Hold(arrow);
  }
  template <typename Arrows>
  static HeldKeys Of(const Arrows& arrows) {
    HeldKeys held;
    for (int arrow : arrows) held.Hold(arrow);
    return held;
  }
  void Hold(int arrow) { bits_ |= Bit(arrow); }
  bool IsDown(int arrow) const { return (bits_ & Bit(arrow)) != 0; }
  bool operator==(const HeldKeys&) const = default;

 private:
  static unsigned Bit(int arrow) { return arrow >= kArrowLeft && arrow <= kArrowDown ? 1u << (arrow - kArrowLeft) : 0u; }
  unsigned bits_ = 0;
};
