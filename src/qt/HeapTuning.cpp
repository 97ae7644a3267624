#include "qt/HeapTuning.h"

#include <malloc.h>

namespace varnek {

void TuneHeapForFloods() {
  // Free memory at the top of the heap is given back only beyond this much.
  constexpr int kKeptFreeBytes = 64 * 1024 * 1024;
  // Blocks up to this size come from the heap, whose freed pages are reused.
  constexpr int kLargestHeapBlock = 4 * 1024 * 1024;
  // mallopt only fails for an unknown parameter or a bad value; the defaults
  // then stay, which is still a working heap.
  mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
}

}  // namespace varnek
