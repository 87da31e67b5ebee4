#pragma once
// Counting the heap allocations a piece of work makes: the C library's
// malloc, calloc and realloc are wrapped (operator new goes through them
// too), each call counted, the memory still the C library's own. Include in
// the one source file of a benchmark program. Only in the optimised native
// build: under Wine or a sanitizer, malloc belongs to them and nothing is
// counted (benchAllocationsCounted() says so).

#include <stddef.h>
#include <stdlib.h>

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define VESK_BENCH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VESK_BENCH_SANITIZED 1
#endif

namespace {
std::atomic<unsigned long> benchAllocationCount{0};
}

#if !defined(__WINE__) && !defined(VESK_BENCH_SANITIZED) && defined(__GLIBC__)
extern "C" {
// The C library's own allocator under its other names (the same
// declarations as its malloc.h).
void* __libc_malloc(size_t size) __THROW;
void* __libc_calloc(size_t count, size_t size) __THROW;
void* __libc_realloc(void* memory, size_t size) __THROW;
void __libc_free(void* memory) __THROW;

void* malloc(size_t size) __THROW {
    benchAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) __THROW {
    benchAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* memory, size_t size) __THROW {
    benchAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(memory, size);
}
void free(void* memory) __THROW {
    __libc_free(memory);
}
}
inline bool benchAllocationsCounted() {
    return true;
}
#else
inline bool benchAllocationsCounted() {
    return false;
}
#endif

// The allocations made so far in the process.
inline unsigned long benchAllocations() {
    return benchAllocationCount.load(std::memory_order_relaxed);
}
