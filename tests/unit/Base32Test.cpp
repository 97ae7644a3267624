#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Base32.h"

namespace varnek {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// RFC 4648, section 10, without the padding that ADC leaves out.
TEST(Base32, EncodesAndDecodesTheRfcVectors) {
  const struct {
    std::string_view bytes;
    std::string_view text;
  } kVectors[] = {
      {"", ""},
      {"f", "MY"},
      {"fo", "MZXQ"},
      {"foo", "MZXW6"},
      {"foob", "MZXW6YQ"},
      {"fooba", "MZXW6YTB"},
      {"foobar", "MZXW6YTBOI"},
  };
  for (const auto& vector : kVectors) {
    SCOPED_TRACE(vector.bytes);
    EXPECT_EQ(EncodeBase32(vector.bytes), vector.text);
    EXPECT_EQ(DecodeBase32(vector.text), Bytes(vector.bytes));
  }
}

TEST(Base32, EveryByteValueComesBack) {
  std::vector<std::uint8_t> bytes;
  for (int value = 255; value >= 0; --value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  EXPECT_EQ(DecodeBase32(EncodeBase32(bytes)), bytes);
}

TEST(Base32, ReadsLowerCaseAsUpperCase) {
  EXPECT_EQ(DecodeBase32("mzxw6ytboi"), Bytes("foobar"));
  EXPECT_EQ(DecodeBase32("MzXw6YtBoI"), Bytes("foobar"));
}

TEST(Base32, RefusesTextsThatNoBytesGive) {
  for (std::string_view text : {
           "MY======",  // padding
           "MZXW6YT0",  // 0 is not a digit of the alphabet
           "MZXW 6YQ",  // a blank
           "MZXW6YQ\n",
           "M",       // five bits: no whole byte
           "MZX",     // fifteen bits: one digit too many for one byte
           "MZXW6Y",  // thirty bits: one digit too many for three
           "MZ",      // the bits past "f" are not zero
       }) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DecodeBase32(text), std::nullopt);
  }
}

}  // namespace
}  // namespace varnek
