#include "common/quantityconvertors.h"

#include "common/quantitytext.h"

#include <stdint.h>

namespace {

template <class T>
T read(const void* value) {
    return *static_cast<const T*>(value);
}

template <class T>
class BitrateConvertor : public Convertor {
public:
    string toString(const void* value) override { return formatBitrate(read<T>(value)); }
    bool isSet(const void* value) override { return read<T>(value) != 0; }
    string describe() override { return "bitrate"; }
    bool less(const void* first, const void* second) override { return read<T>(first) < read<T>(second); }
};

template <class T>
class BytesConvertor : public Convertor {
public:
    explicit BytesConvertor(const char* description) : description(description) {}
    string toString(const void* value) override { return formatBytes64(read<T>(value)); }
    bool isSet(const void* value) override { return read<T>(value) != 0; }
    string describe() override { return description; }
    bool less(const void* first, const void* second) override { return read<T>(first) < read<T>(second); }

private:
    const char* description;
};

}  // namespace

RefPtr<Convertor> createBitrateConvertor() {
    return new BitrateConvertor<uint32_t>;
}

RefPtr<Convertor> createBitrate64Convertor() {
    return new BitrateConvertor<uint64_t>;
}

RefPtr<Convertor> createBytesConvertor() {
    return new BytesConvertor<uint32_t>("bytes");
}

RefPtr<Convertor> createBytes64Convertor() {
    return new BytesConvertor<uint64_t>("convertor");
}
