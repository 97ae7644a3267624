#include "core/text/Base32.h"

namespace varnek {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr int kBitsPerDigit = 5;
constexpr int kBitsPerByte = 8;

// The digit's value, or -1 for a character outside the alphabet.
int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') {
    return c - 'A';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a';
  }
  if (c >= '2' && c <= '7') {
    return c - '2' + 26;
  }
  return -1;
}

}  // namespace

std::string EncodeBase32(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() * kBitsPerByte + kBitsPerDigit - 1) / kBitsPerDigit);
  std::uint32_t pending = 0;  // bits not yet written, the oldest highest
  int pendingBits = 0;
  for (const std::uint8_t byte : bytes) {
    pending = (pending << kBitsPerByte) | byte;
    pendingBits += kBitsPerByte;
    while (pendingBits >= kBitsPerDigit) {
      pendingBits -= kBitsPerDigit;
      text += kAlphabet[(pending >> pendingBits) & 0x1F];
    }
  }
  if (pendingBits > 0) {
    text += kAlphabet[(pending << (kBitsPerDigit - pendingBits)) & 0x1F];
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBase32(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * kBitsPerDigit / kBitsPerByte);
  std::uint32_t pending = 0;
  int pendingBits = 0;
  for (const char c : text) {
    const int value = DigitValue(c);
    if (value < 0) {
      return std::nullopt;
    }
    pending = (pending << kBitsPerDigit) | static_cast<std::uint32_t>(value);
    pendingBits += kBitsPerDigit;
    if (pendingBits >= kBitsPerByte) {
      pendingBits -= kBitsPerByte;
      bytes.push_back(static_cast<std::uint8_t>(pending >> pendingBits));
    }
  }
  // An encoder leaves at most four bits over, all zero; a fifth bit or a set
  // one means a digit too many or a different text.
  const std::uint32_t leftover = pending & ((1U << pendingBits) - 1);
  if (pendingBits >= kBitsPerDigit || leftover != 0) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace varnek
