#include "core/users/TextBuckets.h"

#include "core/text/ByteWords.h"

namespace varnek {

// The last word is read so that it ends with the text (overlapping the one
// before it); only texts shorter than a word are read byte by byte.
std::uint32_t HashOfText(std::string_view text) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ text.size();
  std::uint64_t last = 0;
  if (text.size() >= 8) {
    for (std::size_t at = 0; at + 8 < text.size(); at += 8) {
      hash = (hash ^ LoadWord(text.data() + at)) * 0xBF58476D1CE4E5B9ULL;
      hash ^= hash >> 31;
    }
    last = LoadWord(text.data() + text.size() - 8);
  } else {
    for (std::size_t at = 0; at < text.size(); ++at) {
      last |= std::uint64_t{static_cast<unsigned char>(text[at])} << (8 * at);
    }
  }
  // The last word's high bytes, a text's last characters, reach only the
  // product's high bits: they are folded down and mixed once more, so that
  // the low bits, which pick the bucket, depend on every byte. Nicks, shares
  // and IPs of a big hub often differ only in their last characters.
  hash = (hash ^ last) * 0x94D049BB133111EBULL;
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ULL;
  hash ^= hash >> 32;
  const auto folded = static_cast<std::uint32_t>(hash);
  return folded == 0 ? 1 : folded;
}

}  // namespace varnek
