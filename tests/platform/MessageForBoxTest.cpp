// The box's text: control characters become their pictures, so a message
// stays one line with nothing lost; everything else is left as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/Program.h"

namespace {

TEST(MessageForBoxTest, ShowsEachControlCharacterAsItsPicture) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {std::string("'\0'", 3), "'\u2400'"},
      {"'\n' at 27,0", "'\u240a' at 27,0"},
      {"\r\n", "\u240d\u240a"},
      {"a\tb", "a\u2409b"},
      {"\x01\x1b\x1f", "\u2401\u241b\u241f"},
      {"\x7f", "\u2421"},
      {" ~", " ~"},
      {"caf\u00e9 \u20ac \u0081 \u240a", "caf\u00e9 \u20ac \u0081 \u240a"},  // UTF-8, C1 control and a picture as they are
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageForBox(c.message), c.shown) << c.message;
}

TEST(MessageForBoxTest, EveryOtherByteIsKept) {
  for (int byte = 0x20; byte < 0x100; ++byte) {
    if (byte == 0x7F) continue;
    const std::string message(1, static_cast<char>(byte));
    EXPECT_EQ(MessageForBox(message), message) << byte;
  }
}

}  // namespace
