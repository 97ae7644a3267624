// The Tiger hash port as the program builds it, with libgcrypt.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "qt/GcryptTigerHash.h"

namespace varnek {
namespace {

std::string Hex(const TigerHash::Digest& digest) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

// The published vectors of Tiger with the 0x01 padding, which ADC uses (the
// later Tiger2 pads with 0x80 and gives other digests).
TEST(GcryptTigerHash, GivesThePublishedDigests) {
  const struct {
    std::string input;
    std::string_view digest;
  } kVectors[] = {
      {"", "3293AC630C13F0245F92BBB1766E16167A4E58492DDE73F3"},
      {"abc", "2AAB1484E8C158F2BFB8C5FF41B57A525129131C957B5F93"},
      {"The quick brown fox jumps over the lazy dog", "6D12A41E72E644F017B6F0E2F7B44C6285F06DD5D2C5B075"},
      {std::string(1000000, 'a'), "6DB0E2729CBEAD93D715C6A7D36302E9B3CEE0D2BC314B41"},
  };
  const GcryptTigerHash tiger;
  for (const auto& vector : kVectors) {
    SCOPED_TRACE(vector.input.substr(0, 50));
    EXPECT_EQ(Hex(tiger.Hash(vector.input)), vector.digest);
  }
}

// A second hash object initialises nothing again and hashes alike; a zero
// byte is hashed as a byte, not taken for the end.
TEST(GcryptTigerHash, HashesEveryByteWithEveryObject) {
  const GcryptTigerHash first;
  const GcryptTigerHash second;
  const std::string withZero("ab\0c", 4);
  EXPECT_EQ(first.Hash(withZero), second.Hash(withZero));
  EXPECT_NE(first.Hash(withZero), first.Hash("ab"));
}

}  // namespace
}  // namespace varnek
