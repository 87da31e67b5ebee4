#include "core/text.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The C library's copy and fill functions may not be given null, not even
// for zero bytes; a string without a block is null.
void copyBytes(char* to, const char* from, size_t count) {
    if (count)
        memmove(to, from, count);
}

void fillBytes(char* to, char character, size_t count) {
    if (count)
        memset(to, character, count);
}

size_t textLength(const char* text) {
    return text ? strlen(text) : 0;
}

size_t smaller(size_t a, size_t b) {
    return a < b ? a : b;
}

bool inSet(const char* set, size_t length, char character) {
    return length && memchr(set, character, length) != nullptr;
}

}  // namespace

string::string(const char* text) {
    size_t length = textLength(text);
    allocateBlock(length);
    copyBytes(beginPointer, text, length);
    endPointer = beginPointer + length;
    *endPointer = '\0';
}

string::string(const char* text, size_t length) {
    allocateBlock(length);
    copyBytes(beginPointer, text, length);
    endPointer = beginPointer + length;
    *endPointer = '\0';
}

string::string(const char* first, const char* last) : string(first, size_t(last - first)) {}

string::string(size_t count, char character) {
    allocateBlock(count);
    fillBytes(beginPointer, character, count);
    endPointer = beginPointer + count;
    *endPointer = '\0';
}

string::string(const string& other) : string(other.beginPointer, other.size()) {}

string::~string() {
    free(beginPointer);
}

void string::allocateBlock(size_t bytes) {
    static const char failure[] = "string::allocateBlock out of memory";
    if (bytes > size_t(-1) - 8)
        platform::fatal(failure);
    beginPointer = static_cast<char*>(malloc((bytes + 8) & ~size_t(7)));
    if (!beginPointer)
        platform::fatal(failure);
    endPointer = beginPointer;
}

size_t string::capacity() const {
    return beginPointer ? platform::heapBlockSize(beginPointer) - 1 : 0;
}

bool string::overlaps(const char* text, size_t length) const {
    if (!beginPointer || !text || !length)
        return false;
    uintptr_t first = uintptr_t(text);
    uintptr_t last = first + length;
    uintptr_t blockFirst = uintptr_t(beginPointer);
    uintptr_t blockLast = blockFirst + platform::heapBlockSize(beginPointer);
    return first < blockLast && last > blockFirst;
}

void string::clear() {
    if (!beginPointer)
        return;
    endPointer = beginPointer;
    *endPointer = '\0';
}

void string::reserve(size_t bytes) {
    if (bytes <= capacity())
        return;
    static const char failure[] = "string::reserve out of memory";
    if (bytes > size_t(-1) - 8)
        platform::fatal(failure);
    size_t want = bytes < 15 ? 15 : bytes;
    size_t size = this->size();
    // realloc rather than a fresh block and a copy: the sizes are the same,
    // but the heap can grow the block in place, which keeps long runs of
    // small appends from copying the whole text every eighth byte.
    char* block = static_cast<char*>(realloc(beginPointer, (want + 8) & ~size_t(7)));
    if (!block)
        platform::fatal(failure);
    if (!beginPointer)
        block[0] = '\0';
    beginPointer = block;
    endPointer = block + size;
}

void string::resize(size_t count, char character) {
    size_t size = this->size();
    if (count < size) {
        endPointer = beginPointer + count;
        *endPointer = '\0';
    } else if (count > size) {
        append(count - size, character);
    }
}

string& string::assign(const char* text) {
    return assign(text, textLength(text));
}

string& string::assign(const char* text, size_t length) {
    if (!length && !beginPointer)
        return *this;
    // A part of our own text always fits already, so reserve keeps the block.
    reserve(length);
    copyBytes(beginPointer, text, length);
    endPointer = beginPointer + length;
    *endPointer = '\0';
    return *this;
}

string& string::operator=(string&& other) noexcept {
    if (this != &other) {
        free(beginPointer);
        beginPointer = other.beginPointer;
        endPointer = other.endPointer;
        other.beginPointer = other.endPointer = nullptr;
    }
    return *this;
}

string& string::append(const char* text) {
    return append(text, textLength(text));
}

string& string::append(const char* text, size_t length) {
    if (!length)
        return *this;
    size_t size = this->size();
    if (length > size_t(-1) - size)
        platform::fatal("string::reserve out of memory");
    // Appending a part of ourselves: find it again in the new block.
    bool own = overlaps(text, length);
    size_t offset = own ? size_t(text - beginPointer) : 0;
    reserve(size + length);
    if (own)
        text = beginPointer + offset;
    copyBytes(beginPointer + size, text, length);
    endPointer = beginPointer + size + length;
    *endPointer = '\0';
    return *this;
}

string& string::append(size_t count, char character) {
    if (!count)
        return *this;
    size_t size = this->size();
    if (count > size_t(-1) - size)
        platform::fatal("string::reserve out of memory");
    reserve(size + count);
    fillBytes(beginPointer + size, character, count);
    endPointer = beginPointer + size + count;
    *endPointer = '\0';
    return *this;
}

void string::push_back(char character) {
    append(1, character);
}

void string::pop_back() {
    --endPointer;
    *endPointer = '\0';
}

string& string::insert(size_t position, const char* text) {
    return insert(position, text, textLength(text));
}

string& string::insert(size_t position, const char* text, size_t length) {
    if (!length)
        return *this;
    if (overlaps(text, length)) {
        // Our own bytes would move with the tail or vanish with the block.
        string copy(text, length);
        return insert(position, copy.beginPointer, length);
    }
    size_t size = this->size();
    if (position > size)
        position = size;
    if (length > size_t(-1) - size)
        platform::fatal("string::reserve out of memory");
    reserve(size + length);
    char* at = beginPointer + position;
    memmove(at + length, at, size - position + 1);
    memcpy(at, text, length);
    endPointer = beginPointer + size + length;
    return *this;
}

string& string::insert(size_t position, size_t count, char character) {
    if (!count)
        return *this;
    size_t size = this->size();
    if (position > size)
        position = size;
    if (count > size_t(-1) - size)
        platform::fatal("string::reserve out of memory");
    reserve(size + count);
    char* at = beginPointer + position;
    memmove(at + count, at, size - position + 1);
    memset(at, character, count);
    endPointer = beginPointer + size + count;
    return *this;
}

string& string::erase(size_t position, size_t length) {
    size_t size = this->size();
    if (!beginPointer || position >= size)
        return *this;
    length = smaller(length, size - position);
    char* at = beginPointer + position;
    memmove(at, at + length, size - position - length + 1);
    endPointer -= length;
    return *this;
}

char* string::erase(char* position) {
    erase(size_t(position - beginPointer), 1);
    return position;
}

char* string::erase(char* first, char* last) {
    erase(size_t(first - beginPointer), size_t(last - first));
    return first;
}

string& string::replace(size_t position, size_t length, const char* text) {
    return replace(position, length, text, textLength(text));
}

string& string::replace(size_t position, size_t length, const char* text, size_t textLength) {
    size_t size = this->size();
    if (position > size)
        position = size;
    length = smaller(length, size - position);
    if (overlaps(text, textLength)) {
        string copy(text, textLength);
        return replace(position, length, copy.beginPointer, textLength);
    }
    if (textLength <= length) {
        copyBytes(beginPointer + position, text, textLength);
        return erase(position + textLength, length - textLength);
    }
    copyBytes(beginPointer + position, text, length);
    return insert(position + length, text + length, textLength - length);
}

string& string::replace(size_t position, size_t length, size_t count, char character) {
    size_t size = this->size();
    if (position > size)
        position = size;
    length = smaller(length, size - position);
    if (count <= length) {
        fillBytes(beginPointer + position, character, count);
        return erase(position + count, length - count);
    }
    fillBytes(beginPointer + position, character, length);
    return insert(position + length, count - length, character);
}

string& string::replaceAll(const string& from, const string& to) {
    if (from.empty())
        return *this;
    if (&from == this || &to == this) {
        // Replacing would change the pattern while it is in use.
        string fromCopy(from);
        string toCopy(to);
        return replaceAll(fromCopy, toCopy);
    }
    size_t fromLength = from.size();
    size_t toLength = to.size();
    size_t position = find(from.beginPointer, 0, fromLength);
    while (position != npos) {
        replace(position, fromLength, to.beginPointer, toLength);
        position = find(from.beginPointer, position + toLength, fromLength);
    }
    return *this;
}

string& string::replaceAll(const char* from, const char* to) {
    size_t fromLength = textLength(from);
    if (!fromLength)
        return *this;
    if (overlaps(from, fromLength + 1) || overlaps(to, textLength(to) + 1))
        return replaceAll(string(from), string(to));
    size_t toLength = textLength(to);
    size_t position = find(from, 0, fromLength);
    while (position != npos) {
        replace(position, fromLength, to, toLength);
        position = find(from, position + toLength, fromLength);
    }
    return *this;
}

string string::substr(size_t position, size_t length) const {
    size_t size = this->size();
    if (position > size)
        position = size;
    return string(beginPointer + position, smaller(length, size - position));
}

int string::compare(const char* text) const {
    return compare(text, textLength(text));
}

int string::compare(const char* text, size_t length) const {
    size_t size = this->size();
    size_t common = smaller(size, length);
    // Equal words are passed eight bytes at a time (names in a sorted table
    // share long beginnings); the first differing byte decides.
    size_t i = 0;
    for (; i + 8 <= common; i += 8) {
        uint64_t mine;
        uint64_t theirs;
        memcpy(&mine, beginPointer + i, 8);
        memcpy(&theirs, text + i, 8);
        if (mine != theirs)
            break;
    }
    for (; i < common; ++i) {
        signed char mine = static_cast<signed char>(beginPointer[i]);
        signed char theirs = static_cast<signed char>(text[i]);
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }
    if (size == length)
        return 0;
    return size < length ? -1 : 1;
}

vector<string> string::split(char separator) const {
    vector<string> pieces;
    const char* piece = beginPointer;
    const char* end = endPointer;
    for (;;) {
        const char* found =
            piece != end ? static_cast<const char*>(memchr(piece, separator, size_t(end - piece))) : nullptr;
        if (!found) {
            pieces.push_back(string(piece, end));
            return pieces;
        }
        pieces.push_back(string(piece, found));
        piece = found + 1;
    }
}

size_t string::find(const char* needle, size_t position) const {
    return find(needle, position, textLength(needle));
}

size_t string::find(const char* needle, size_t position, size_t length) const {
    size_t size = this->size();
    if (position >= size)
        return npos;
    if (!length)
        return position;
    if (length > size - position)
        return npos;
    size_t last = size - length;
    for (size_t i = position; i <= last; ++i) {
        const char* first = static_cast<const char*>(memchr(beginPointer + i, needle[0], last - i + 1));
        if (!first)
            return npos;
        i = size_t(first - beginPointer);
        if (memcmp(first, needle, length) == 0)
            return i;
    }
    return npos;
}

size_t string::find(char character, size_t position) const {
    size_t size = this->size();
    if (position >= size)
        return npos;
    const char* found = static_cast<const char*>(memchr(beginPointer + position, character, size - position));
    return found ? size_t(found - beginPointer) : npos;
}

size_t string::rfind(const char* needle, size_t position) const {
    return rfind(needle, position, textLength(needle));
}

size_t string::rfind(const char* needle, size_t position, size_t length) const {
    size_t size = this->size();
    if (!size || length > size)
        return npos;
    size_t i = smaller(position, size - length);
    for (;;) {
        if (!length || memcmp(beginPointer + i, needle, length) == 0)
            return i;
        if (!i)
            return npos;
        --i;
    }
}

size_t string::rfind(char character, size_t position) const {
    size_t size = this->size();
    if (!size)
        return npos;
    for (size_t i = smaller(position, size - 1) + 1; i-- > 0;)
        if (beginPointer[i] == character)
            return i;
    return npos;
}

size_t string::find_first_of(const char* set, size_t position) const {
    return find_first_of(set, position, textLength(set));
}

size_t string::find_first_of(const char* set, size_t position, size_t length) const {
    for (size_t i = position, size = this->size(); i < size; ++i)
        if (inSet(set, length, beginPointer[i]))
            return i;
    return npos;
}

size_t string::find_first_not_of(const char* set, size_t position) const {
    return find_first_not_of(set, position, textLength(set));
}

size_t string::find_first_not_of(const char* set, size_t position, size_t length) const {
    for (size_t i = position, size = this->size(); i < size; ++i)
        if (!inSet(set, length, beginPointer[i]))
            return i;
    return npos;
}

size_t string::find_last_of(const char* set, size_t position) const {
    return find_last_of(set, position, textLength(set));
}

size_t string::find_last_of(const char* set, size_t position, size_t length) const {
    size_t size = this->size();
    if (!size)
        return npos;
    for (size_t i = smaller(position, size - 1) + 1; i-- > 0;)
        if (inSet(set, length, beginPointer[i]))
            return i;
    return npos;
}

size_t string::find_last_not_of(const char* set, size_t position) const {
    return find_last_not_of(set, position, textLength(set));
}

size_t string::find_last_not_of(const char* set, size_t position, size_t length) const {
    size_t size = this->size();
    if (!size)
        return npos;
    for (size_t i = smaller(position, size - 1) + 1; i-- > 0;)
        if (!inSet(set, length, beginPointer[i]))
            return i;
    return npos;
}

bool operator==(const string& left, const string& right) {
    size_t size = left.size();
    return size == right.size() && (!size || memcmp(left.begin(), right.begin(), size) == 0);
}

namespace {

string joined(const char* left, size_t leftLength, const char* right, size_t rightLength) {
    string result;
    result.reserve(leftLength + rightLength);
    result.append(left, leftLength);
    result.append(right, rightLength);
    return result;
}

}  // namespace

string operator+(const string& left, const string& right) {
    return joined(left.begin(), left.size(), right.begin(), right.size());
}

string operator+(const string& left, const char* right) {
    return joined(left.begin(), left.size(), right, textLength(right));
}

string operator+(const char* left, const string& right) {
    return joined(left, textLength(left), right.begin(), right.size());
}

string operator+(const string& left, char right) {
    return joined(left.begin(), left.size(), &right, 1);
}
