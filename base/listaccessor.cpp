#include "base/listaccessor.h"

#include "core/text.h"

#include <stdarg.h>
#include <string.h>

namespace {

// A list that is a vector of its elements.
template <class T>
class VectorListAccessor : public ListAccessor {
public:
    void* newElement() override { return new T(); }
    void freeElement(void* element) override { delete static_cast<T*>(element); }
    size_t count(const void* list) override { return items(list).size(); }
    void get(const void* list, size_t index, void* element) override {
        const vector<T>& elements = items(list);
        if (index < elements.size())
            *static_cast<T*>(element) = elements[index];
    }
    void clear(void* list) override { static_cast<vector<T>*>(list)->clear(); }
    void append(void* list, const void* element) override {
        static_cast<vector<T>*>(list)->push_back(*static_cast<const T*>(element));
    }

private:
    static const vector<T>& items(const void* list) { return *static_cast<const vector<T>*>(list); }
};

struct Range {
    uint32_t low;
    uint32_t high;
};

class RangeListAccessor : public ListAccessor {
public:
    void* newElement() override { return new Range{0, 0}; }
    void freeElement(void* element) override { delete static_cast<Range*>(element); }
    size_t count(const void* list) override { return items(list).size() / 2; }
    void get(const void* list, size_t index, void* element) override {
        const vector<uint32_t>& numbers = items(list);
        if (index >= numbers.size() / 2)
            return;
        Range* range = static_cast<Range*>(element);
        range->low = numbers[2 * index];
        range->high = numbers[2 * index + 1];
    }
    void clear(void* list) override { static_cast<vector<uint32_t>*>(list)->clear(); }
    void append(void* list, const void* element) override {
        const Range* range = static_cast<const Range*>(element);
        vector<uint32_t>* numbers = static_cast<vector<uint32_t>*>(list);
        numbers->push_back(range->low);
        numbers->push_back(range->high);
    }

private:
    static const vector<uint32_t>& items(const void* list) { return *static_cast<const vector<uint32_t>*>(list); }
};

class ChunkListAccessor : public ListAccessor {
public:
    explicit ChunkListAccessor(size_t size) : size(size ? size : 1) {}
    void* newElement() override { return new vector<unsigned char>(size); }
    void freeElement(void* element) override { delete static_cast<vector<unsigned char>*>(element); }
    size_t count(const void* list) override { return items(list).size() / size; }
    void get(const void* list, size_t index, void* element) override {
        const vector<unsigned char>& bytes = items(list);
        if (index >= bytes.size() / size)
            return;
        const unsigned char* first = bytes.begin() + index * size;
        vector<unsigned char>* chunk = static_cast<vector<unsigned char>*>(element);
        chunk->clear();
        chunk->insert(chunk->end(), first, first + size);
    }
    void clear(void* list) override { static_cast<vector<unsigned char>*>(list)->clear(); }
    void append(void* list, const void* element) override {
        const vector<unsigned char>& chunk = *static_cast<const vector<unsigned char>*>(element);
        vector<unsigned char>* bytes = static_cast<vector<unsigned char>*>(list);
        // Always a whole element, so the elements after it stay aligned.
        size_t copied = chunk.size() < size ? chunk.size() : size;
        bytes->insert(bytes->end(), chunk.begin(), chunk.begin() + copied);
        bytes->insert(bytes->end(), size - copied, (unsigned char)0);
    }

private:
    static const vector<unsigned char>& items(const void* list) {
        return *static_cast<const vector<unsigned char>*>(list);
    }

    size_t size;
};

}  // namespace

RefPtr<ListAccessor> createU32ListAccessor() {
    return new VectorListAccessor<uint32_t>;
}

RefPtr<ListAccessor> createU64ListAccessor() {
    return new VectorListAccessor<uint64_t>;
}

RefPtr<ListAccessor> createRangeListAccessor() {
    return new RangeListAccessor;
}

RefPtr<ListAccessor> createStringListAccessor() {
    return new VectorListAccessor<string>;
}

RefPtr<ListAccessor> createChunkListAccessor(size_t size) {
    return new ChunkListAccessor(size);
}

vector<uint32_t> makeU32Vector(uint32_t first, ...) {
    vector<uint32_t> values;
    va_list arguments;
    va_start(arguments, first);
    for (uint32_t value = first; value != 0xFFFFFFFFu; value = va_arg(arguments, uint32_t))
        values.push_back(value);
    va_end(arguments);
    return values;
}
