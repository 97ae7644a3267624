#pragma once

#include <cstdint>
#include <cstring>

namespace varnek {

// Texts scanned for a few kinds of byte are read eight bytes at a time: a
// word that holds none of them is passed in a few instructions. Each test
// answers only whether the word holds such a byte; where it is, a byte loop
// over the word finds out.

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

inline std::uint64_t LoadWord(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Nonzero when a byte of the word is below `limit` (at most 0x80).
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
  return (word - kEveryByte * limit) & ~word & kHighBits;
}

// Nonzero when a byte of the word is `byte`.
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) {
  const std::uint64_t zeroWhereEqual = word ^ (kEveryByte * byte);
  return BytesBelow(zeroWhereEqual, 1);
}

}  // namespace varnek
