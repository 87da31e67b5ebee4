// The untyped core of the owning list.

#include "core/list.h"

#include "core/platform/platform.h"

#include <stdlib.h>

void* allocateListNode(size_t bytes) {
    void* block = malloc(bytes);
    if (!block)
        platform::fatal("list node out of memory");
    return block;
}

void freeListNode(void* block) { free(block); }

list_base::list_base() : headLink(static_cast<list_link*>(allocateListNode(sizeof(list_link)))) {
    headLink->next = headLink;
    headLink->prev = headLink;
}

list_base::~list_base() { freeListNode(headLink); }

size_t list_base::size() const {
    size_t count = 0;
    for (list_link* link = headLink->next; link != headLink; link = link->next)
        ++count;
    return count;
}

void list_base::hook(list_link* position, list_link* node) {
    node->next = position;
    node->prev = position->prev;
    position->prev->next = node;
    position->prev = node;
}

void list_base::unhook(list_link* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

void list_base::unhookRange(list_link* first, list_link* last) {
    list_link* before = first->prev;
    before->next = last;
    last->prev = before;
}

void list_base::splice(list_link* position, list_link* first, list_link* last) {
    // A position at the end of the range would be linked into the range
    // itself; it, like the empty range, is already where it would go.
    if (first == last || position == first || position == last)
        return;
    list_link* rangeLast = last->prev;
    list_link* before = first->prev;
    list_link* positionBefore = position->prev;

    rangeLast->next = position;
    position->prev = rangeLast;
    before->next = last;
    last->prev = before;
    positionBefore->next = first;
    first->prev = positionBefore;
}
