#pragma once
// How the C library's heap treats large blocks (heaptuning.cpp).

namespace platform {

// Keeps large freed blocks in the heap rather than giving their pages back
// at once; called once, when the process's globals are made.
void tuneHeap();

}  // namespace platform
