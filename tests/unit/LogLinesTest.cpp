#include <gtest/gtest.h>

#include <string>

#include "core/store/LogLines.h"

namespace varnek {
namespace {

// Fields are scanned eight bytes at a time: each escaped byte must be found
// in every place of a word and in the bytes after the last whole word, and
// the bytes next to them in value (other controls, brackets, the backslash
// with its high bit set) must stay as they are.
TEST(LogLinesTest, EscapesInEveryPlaceAndNothingElse) {
  const std::pair<char, std::string_view> escapes[] = {{'\\', "\\\\"}, {'\t', "\\t"}, {'\r', "\\r"}, {'\n', "\\n"}};
  for (const auto& [byte, escaped] : escapes) {
    for (std::size_t at = 0; at < 19; ++at) {
      std::string text(19, 'a');
      text[at] = byte;
      const std::string expected = std::string(at, 'a') + std::string(escaped) + std::string(18 - at, 'a');
      EXPECT_EQ(EscapeLogField(text), expected) << static_cast<int>(byte) << " at " << at;
    }
  }
  constexpr char kNearMisses[] = "\x01\x08\x0b\x0c\x0e\x1f[]\xdc\x80 ~abcdefgh";
  const std::string untouched(kNearMisses, sizeof kNearMisses - 1);
  EXPECT_EQ(EscapeLogField(untouched), untouched);
  EXPECT_EQ(EscapeLogField("a\\b\tc\rd\ne\\"), "a\\\\b\\tc\\rd\\ne\\\\");
}

}  // namespace
}  // namespace varnek
