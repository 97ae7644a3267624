#include "qt/HeapTuning.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace varnek {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
// Free memory at the top of the heap is given back only beyond this much.
constexpr std::size_t kKeptFreeBytes = 128 * kMiB;
// Blocks up to this size come from the heap, whose freed pages are reused.
constexpr std::size_t kLargestHeapBlock = 4 * kMiB;
// How far ahead the heap reaches each time it grows: the room the user list
// of a big hub grows into on huge pages.
constexpr std::size_t kHeapReach = 64 * kMiB;
constexpr std::uintptr_t kHugePage = 2 * kMiB;

// The user list of a big hub is tens of megabytes of small blocks, looked
// up at random; on 4 KiB pages nearly every lookup also misses the address
// cache. Where the system gives huge pages to the memory that asks for them
// (transparent huge pages in "madvise" mode), the heap's coming growth asks:
// the heap is made to reach kHeapReach ahead now, and that reserve is
// advised. Pages are still only taken when first written, two megabytes at
// a time. Best effort: without huge pages the advice is ignored.
void AdviseHugePagesAhead() {
  mallopt(M_TOP_PAD, static_cast<int>(kHeapReach));
  char* const before = static_cast<char*>(sbrk(0));
  // A block larger than the free top makes the heap grow by it and the pad.
  void* const probe = std::malloc(kLargestHeapBlock - 4096);
  std::free(probe);
  char* const after = static_cast<char*>(sbrk(0));
  const std::uintptr_t misalignment = reinterpret_cast<std::uintptr_t>(before) % kHugePage;
  char* const start = before + (misalignment == 0 ? 0 : kHugePage - misalignment);
  if (probe == nullptr || after <= start) {
    return;
  }
  madvise(start, static_cast<std::size_t>(after - start), MADV_HUGEPAGE);
}

}  // namespace

void TuneHeapForFloods() {
  // mallopt only fails for an unknown parameter or a bad value; the defaults
  // then stay, which is still a working heap.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeBytes));
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  AdviseHugePagesAhead();
}

}  // namespace varnek
