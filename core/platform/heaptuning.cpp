// How the C library's heap treats large blocks. By default a freed block of
// 128 KiB or more, and a free heap top beyond that, go back to the system at
// once; cairo makes and frees buffers of that size at every stroke and fill,
// so each one had its pages cleared and faulted in again: a line chart's
// repaint spent more time in page faults than in drawing. Blocks below 16 MiB
// now come from the heap, and up to 32 MiB of free heap stays for the next.

#include "core/platform/heaptuning.h"

#include <malloc.h>

namespace platform {

void tuneHeap() {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
}

}  // namespace platform
