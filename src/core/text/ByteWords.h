#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Sixteen bytes at a time where the processor has SSE2 (every x86-64): a mask
// with bit i set where byte i is `byte`, or where it is below `limit` taken
// as signed, which puts the bytes from 0x80 up below it too.
inline __m128i LoadBlock(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
inline __m128i BlockEqual(__m128i block, char byte) {
  return _mm_cmpeq_epi8(block, _mm_set1_epi8(byte));
}
inline __m128i BlockBelowOrHigh(__m128i block, char limit) {
  return _mm_cmplt_epi8(block, _mm_set1_epi8(limit));
}
inline int BlockMask(__m128i hits) {
  return _mm_movemask_epi8(hits);
}
#endif

}  // namespace varnek
