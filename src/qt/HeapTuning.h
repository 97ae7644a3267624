#pragma once

namespace varnek {

// Sets the C library's heap up for a bot that lives through login floods.
//
// A flood is read from the hub in blocks of tens of kilobytes, and the user
// list grows its tables by doubling. By default the heap gives freed memory
// back to the system as soon as a block at its top is freed, and serves
// every block above 128 KiB with a mapping of its own, so each read and each
// doubling starts on fresh pages that the kernel must hand out one fault at
// a time. Kept, the same pages serve the next read. Peak memory stays the
// same; what a session no longer needs after a flood is kept for the next.
void TuneHeapForFloods();

}  // namespace varnek
