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

// The table itself. `Bucket` has a `std::uint32_t hash` (0: free) and is
// default-constructed free.
template <typename Bucket>
class TextTable {
 public:
  // The bucket of the hash for which `isText(bucket)` holds, or kNoBucket.
  template <typename IsText>
  std::size_t Find(std::uint32_t hash, IsText isText) const {
    if (buckets_.empty()) {
      return kNoBucket;
    }
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Bucket& bucket = buckets_[at];
      if (bucket.hash == 0) {
        return kNoBucket;
      }
      if (bucket.hash == hash && isText(bucket)) {
        return at;
      }
    }
  }

  Bucket& At(std::size_t at) { return buckets_[at]; }
  const Bucket& At(std::size_t at) const { return buckets_[at]; }

  // Adds an entry for a text that is not in the table yet.
  void Insert(const Bucket& entry) {
    MakeRoomForOneMore();
    buckets_[FreeBucketFor(entry.hash)] = entry;
    ++used_;
  }

  // Empties a bucket by backward-shift deletion: the buckets after the hole
  // that may live there move up, so lookups never need markers for deleted
  // buckets.
  void Erase(std::size_t hole) {
    const std::size_t mask = buckets_.size() - 1;
    buckets_[hole] = Bucket{};
    for (std::size_t next = (hole + 1) & mask; buckets_[next].hash != 0; next = (next + 1) & mask) {
      const std::size_t home = buckets_[next].hash & mask;
      const bool homeBetweenHoleAndNext = ((next - home) & mask) < ((next - hole) & mask);
      if (homeBetweenHoleAndNext) {
        continue;
      }
      buckets_[hole] = buckets_[next];
      buckets_[next] = Bucket{};
      hole = next;
    }
    --used_;
  }

  // Empties the table and gives its memory back.
  void Clear() { *this = TextTable(); }

 private:
  std::size_t FreeBucketFor(std::uint32_t hash) const {
    const std::size_t mask = buckets_.size() - 1;
    std::size_t at = hash & mask;
    while (buckets_[at].hash != 0) {
      at = (at + 1) & mask;
    }
    return at;
  }

  // Doubles the table (a power of two, at least 64 buckets) when one more
  // entry would fill more than four fifths of it: small (a login of 50,000
  // users fits 65,536 buckets) while probes stay short.
  void MakeRoomForOneMore() {
    constexpr std::size_t kInitialBuckets = 64;
    if ((used_ + 1) * 5 <= buckets_.size() * 4) {
      return;
    }
    const std::size_t size = buckets_.empty() ? kInitialBuckets : buckets_.size() * 2;
    const std::vector<Bucket> old = std::exchange(buckets_, std::vector<Bucket>(size));
    for (const Bucket& bucket : old) {
      if (bucket.hash != 0) {
        buckets_[FreeBucketFor(bucket.hash)] = bucket;
      }
    }
  }

  std::vector<Bucket> buckets_;  // a power of two, or none
  std::size_t used_ = 0;
};

}  // namespace varnek
