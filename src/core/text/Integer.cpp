#include "core/text/Integer.h"

#include <limits>

namespace varnek {
namespace {

// The base is 10 or 16, so a decimal digit is a digit in both: it is told
// with one comparison.
int DigitValue(char c, int base) {
  const unsigned decimal = static_cast<unsigned char>(c) - unsigned{'0'};
  if (decimal < 10) {
    return static_cast<int>(decimal);
  }
  if (base != 16) {
    return -1;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// How many decimal digits any number has that cannot pass the limit: 9 for
// 32 bits, 18 for 64.
constexpr std::size_t DigitsBelow(std::uint64_t limit) {
  std::size_t digits = 0;
  for (std::uint64_t all9 = 9; all9 <= limit; all9 = all9 * 10 + 9) {
    ++digits;
    if (all9 > std::numeric_limits<std::uint64_t>::max() / 10) {
      break;
    }
  }
  return digits;
}

// A decimal number too short to pass its limit (every $MyINFO's share and hub
// counts): read without a limit test per digit.
std::optional<std::int64_t> ReadShortDecimal(std::string_view digits, bool negative) {
  std::int64_t magnitude = 0;
  for (const char c : digits) {
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit >= 10) {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + static_cast<std::int64_t>(digit);
  }
  return negative ? -magnitude : magnitude;
}

// Reads the magnitude as unsigned and checks it against the signed limit of
// the target width, so that "-2147483648" fits and "2147483648" does not.
std::optional<std::int64_t> ReadBounded(std::string_view text, std::uint64_t positiveLimit, std::size_t shortDigits) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  std::string_view rest = text.substr(pos);
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    pos += 2;
  } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    base = 16;
    pos += 1;
  }
  if (pos >= text.size()) {
    return std::nullopt;
  }
  if (base == 10 && text.size() - pos <= shortDigits) {
    return ReadShortDecimal(text.substr(pos), negative);
  }
  const std::uint64_t limit = negative ? positiveLimit + 1 : positiveLimit;
  // The limit is most * base + lastDigit: a magnitude below `most` takes any
  // digit, `most` itself only up to lastDigit. Two divisions per number, not
  // one per digit: every $MyINFO's share is read here.
  const auto wideBase = static_cast<std::uint64_t>(base);
  const std::uint64_t most = limit / wideBase;
  const std::uint64_t lastDigit = limit % wideBase;
  std::uint64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = DigitValue(text[pos], base);
    if (digit < 0) {
      return std::nullopt;
    }
    const auto wideDigit = static_cast<std::uint64_t>(digit);
    if (magnitude > most || (magnitude == most && wideDigit > lastDigit)) {
      return std::nullopt;
    }
    magnitude = magnitude * wideBase + wideDigit;
  }
  if (!negative) {
    return static_cast<std::int64_t>(magnitude);
  }
  if (magnitude == positiveLimit + 1) {
    return positiveLimit == static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::min()
               : -static_cast<std::int64_t>(magnitude);
  }
  return -static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::optional<std::int32_t> ReadInt32(std::string_view text) {
  constexpr auto kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  constexpr std::size_t kShortDigits = DigitsBelow(kLimit);
  static_assert(kShortDigits == 9);
  auto value = ReadBounded(text, kLimit, kShortDigits);
  if (!value) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> ReadInt64(std::string_view text) {
  constexpr auto kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  constexpr std::size_t kShortDigits = DigitsBelow(kLimit);
  static_assert(kShortDigits == 18);
  return ReadBounded(text, kLimit, kShortDigits);
}

}  // namespace varnek
