#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace varnek {

// The hash tables of the user list and the kick watch: open addressing with
// linear probing over a vector of buckets, each holding a text's hash (0
// marks a free bucket) and whatever leads to the text, which the table does
// not keep. A bucket is a few bytes, so a lookup for a text that is not
// there (every new nick of a login) reads one or two neighbouring buckets
// and never the texts; only a bucket whose hash agrees sends the caller to
// compare the text.

// Nicks, shares and IPs are short: eight bytes at a time, each word mixed in
// by a multiplication. Never 0.
std::uint32_t HashOfText(std::string_view text);

inline constexpr std::size_t kNoBucket = static_cast<std::size_t>(-1);

// The bucket of the hash for which `isText(bucket)` holds, or kNoBucket.
template <typename Bucket, typename IsText>
std::size_t FindTextBucket(const std::vector<Bucket>& buckets, std::uint32_t hash, IsText isText) {
  if (buckets.empty()) {
    return kNoBucket;
  }
  const std::size_t mask = buckets.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Bucket& bucket = buckets[at];
    if (bucket.hash == 0) {
      return kNoBucket;
    }
    if (bucket.hash == hash && isText(bucket)) {
      return at;
    }
  }
}

// The free bucket where a new entry of the hash goes; the table must have
// room (MakeRoomForOneMore first).
template <typename Bucket>
std::size_t FreeBucketFor(const std::vector<Bucket>& buckets, std::uint32_t hash) {
  const std::size_t mask = buckets.size() - 1;
  std::size_t at = hash & mask;
  while (buckets[at].hash != 0) {
    at = (at + 1) & mask;
  }
  return at;
}

// Doubles the table (a power of two, at least 64 buckets) when one more
// entry would fill more than four fifths of it: small (a login of 50,000
// users fits 65,536 buckets) while probes stay short.
template <typename Bucket>
void MakeRoomForOneMore(std::vector<Bucket>& buckets, std::size_t used) {
  constexpr std::size_t kInitialBuckets = 64;
  if ((used + 1) * 5 <= buckets.size() * 4) {
    return;
  }
  const std::size_t size = buckets.empty() ? kInitialBuckets : buckets.size() * 2;
  const std::vector<Bucket> old = std::exchange(buckets, std::vector<Bucket>(size));
  for (const Bucket& bucket : old) {
    if (bucket.hash != 0) {
      buckets[FreeBucketFor(buckets, bucket.hash)] = bucket;
    }
  }
}

// Empties a bucket by backward-shift deletion: the buckets after the hole
// that may live there move up, so lookups never need markers for deleted
// buckets.
template <typename Bucket>
void EraseTextBucket(std::vector<Bucket>& buckets, std::size_t hole) {
  const std::size_t mask = buckets.size() - 1;
  buckets[hole] = Bucket{};
  for (std::size_t next = (hole + 1) & mask; buckets[next].hash != 0; next = (next + 1) & mask) {
    const std::size_t home = buckets[next].hash & mask;
    const bool homeBetweenHoleAndNext = ((next - home) & mask) < ((next - hole) & mask);
    if (homeBetweenHoleAndNext) {
      continue;
    }
    buckets[hole] = buckets[next];
    buckets[next] = Bucket{};
    hole = next;
  }
}

}  // namespace varnek
