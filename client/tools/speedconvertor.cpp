#include "client/tools/speedconvertor.h"

#include "base/numberconvertors.h"
#include "core/refptr.h"

#include <stdint.h>

namespace {

class SpeedConvertor : public Convertor {
public:
    SpeedConvertor() : number(createSuffixNumberConvertor(1, 0xFFFFFFFFu)) {}

    string toString(const void* value) override {
        return *static_cast<const uint32_t*>(value) == 0 ? string("unlimited") : number->toString(value);
    }
    void fromString(void* value, const string& text) override {
        if (text == "unlimited")
            *static_cast<uint32_t*>(value) = 0;
        else
            number->fromString(value, text);
    }
    bool isValid(const string& text) override { return text == "unlimited" || number->isValid(text); }
    bool isSet(const void*) override { return true; }
    void reset(void* value) override { *static_cast<uint32_t*>(value) = 0; }
    string describe() override { return "speed"; }
    bool less(const void* first, const void* second) override {
        return *static_cast<const uint32_t*>(first) < *static_cast<const uint32_t*>(second);
    }

private:
    RefPtr<Convertor> number;
};

}  // namespace

RefPtr<Convertor> createSpeedConvertor() {
    return new SpeedConvertor;
}
