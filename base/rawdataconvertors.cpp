#include "base/rawdataconvertors.h"

#include "base/hextext.h"
#include "core/vector.h"

#include <stdint.h>
#include <string.h>

namespace {

typedef vector<unsigned char> Bytes;

class RawDataConvertor : public Convertor {
public:
    string toString(const void* value) override { return toHex(*static_cast<const Bytes*>(value)); }
    void fromString(void* value, const string& text) override { parseHex(text, *static_cast<Bytes*>(value)); }
    bool isValid(const string& text) override {
        Bytes bytes;
        return parseHex(text, bytes);
    }
    bool isSet(const void* value) override { return !static_cast<const Bytes*>(value)->empty(); }
    void reset(void* value) override { static_cast<Bytes*>(value)->clear(); }
    string describe() override { return "raw"; }
    bool less(const void* first, const void* second) override {
        const Bytes& a = *static_cast<const Bytes*>(first);
        const Bytes& b = *static_cast<const Bytes*>(second);
        size_t count = a.size() < b.size() ? a.size() : b.size();
        int order = count ? memcmp(a.data(), b.data(), count) : 0;
        return order != 0 ? order < 0 : a.size() < b.size();
    }
};

class ColorConvertor : public Convertor {
public:
    string toString(const void* value) override {
        uint32_t color = read(value);
        unsigned char bytes[3] = {(unsigned char)color, (unsigned char)(color >> 8), (unsigned char)(color >> 16)};
        return toHex(bytes, 3);
    }
    void fromString(void* value, const string& text) override {
        Bytes bytes;
        if (parseHex(text, bytes) && bytes.size() == 3)
            *static_cast<uint32_t*>(value) = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16;
    }
    bool isValid(const string& text) override {
        Bytes bytes;
        return parseHex(text, bytes) && bytes.size() == 3;
    }
    string describe() override { return "color hex data"; }
    bool less(const void* first, const void* second) override { return read(first) < read(second); }

private:
    static uint32_t read(const void* value) { return *static_cast<const uint32_t*>(value); }
};

}  // namespace

RefPtr<Convertor> createRawDataConvertor() {
    return new RawDataConvertor;
}

RefPtr<Convertor> createColorConvertor() {
    return new ColorConvertor;
}
