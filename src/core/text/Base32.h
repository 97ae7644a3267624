#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnek {

// Base32 as RFC 4648 defines it (A-Z, 2-7), the way ADC writes its hashes and
// identifiers: upper case and without the "=" padding.
std::string EncodeBase32(std::span<const std::uint8_t> bytes);
inline std::string EncodeBase32(std::string_view bytes) {
  return EncodeBase32(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The bytes a Base32 text stands for; lower-case letters are read as upper
// case. Nothing when the text holds a character outside the alphabet
// (padding included), has a length no whole number of bytes gives, or leaves
// bits set past the last whole byte: such a text has no one meaning.
std::optional<std::vector<std::uint8_t>> DecodeBase32(std::string_view text);

}  // namespace varnek
