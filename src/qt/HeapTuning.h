#pragma once

namespace varnek {

// Sets the C library's heap up for a bot that lives through login floods.
//
// A flood is read from the hub in blocks of tens of kilobytes, and the user
// list grows its tables by doubling. By default the heap gives freed memory
// back to the system as soon as a block at its top is freed, and serves
// every block above 128 KiB with a mapping of its own, so each read and each
// doubling starts on fresh pages that the kernel must hand out one fault at
// a time. Kept, the same pages serve the next read.
//
// The heap's coming growth also asks for transparent huge pages, where the
// system gives them to memory that asks: a big user list is looked up at
// random, and on small pages nearly every lookup also misses the processor's
// cache of addresses. That costs a few megabytes more resident memory.
void TuneHeapForFloods();

}  // namespace varnek
