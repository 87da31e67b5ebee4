// The out-of-line parts of function: the heap blocks of large callables and
// the stop on a call of an empty value.

#include "base/function.h"

namespace function_detail {

void* allocateBlock(size_t bytes) {
    void* block = malloc(bytes);
    if (!block)
        platform::fatal("function: out of memory");
    return block;
}

void calledEmpty() { platform::fatal("function: an empty function was called"); }

}  // namespace function_detail
