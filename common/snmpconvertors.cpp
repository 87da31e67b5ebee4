#include "common/snmpconvertors.h"

#include "base/event.h"
#include "base/membercallback.h"
#include "base/nulldependee.h"
#include "base/numbertext.h"
#include "common/basetypes.h"
#include "common/displayhint.h"
#include "common/mibview.h"
#include "common/oidtext.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/vector.h"

namespace {

typedef vector<uint32_t> Oid;

const Oid& oidOf(const void* value) {
    return *static_cast<const Oid*>(value);
}

class SnmpOidConvertor : public Convertor {
public:
    explicit SnmpOidConvertor(MibSource* mib) : mib(mib) {
        if (mib) {
            listener = createMemberCallback<EventListener>(this, &SnmpOidConvertor::onMibChanged);
            if (Dependee* source = mib->getDependee())
                subscription = subscribe(source, listener);
        }
    }

    string toString(const void* value) override { return formatOid(oidOf(value), mib); }
    void fromString(void* value, const string& text) override {
        const Parsed& parsed = lookUp(text);
        if (parsed.valid)
            *static_cast<Oid*>(value) = parsed.arcs;
    }
    bool isValid(const string& text) override { return lookUp(text).valid; }
    bool isSet(const void* value) override { return !oidOf(value).empty(); }
    void reset(void* value) override { static_cast<Oid*>(value)->clear(); }
    string describe() override { return "snmp oid"; }
    bool less(const void* first, const void* second) override {
        const Oid& a = oidOf(first);
        const Oid& b = oidOf(second);
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                return a[i] < b[i];
        return a.size() < b.size();
    }

private:
    struct Parsed {
        bool valid;
        Oid arcs;
    };

    // Names are looked up through the MIB, which is slow; the answers stay
    // until the MIB changes. The cache is bounded: typing makes new texts.
    const Parsed& lookUp(const string& text) {
        map<string, Parsed>::iterator found = cache.find(text);
        if (found != cache.end())
            return found->value;
        if (cache.size() >= 1024)
            cache.clear();
        Parsed parsed;
        parsed.valid = parseOid(text, mib, parsed.arcs);
        return cache.insert(text, parsed).position->value;
    }

    void onMibChanged(IEvent*) { cache.clear(); }

    RefPtr<MibSource> mib;
    RefPtr<EventListener> listener;
    RefPtr<Subscription> subscription;
    map<string, Parsed> cache;
};

class MibValueConvertor : public Convertor {
public:
    explicit MibValueConvertor(MibNodeView* node) : node(node) {}

    string toString(const void* value) override {
        uint32_t type = node->getType();
        if (type == MibNodeType::octetString) {
            const string& bytes = *static_cast<const string*>(value);
            const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
            string hint = node->getHint();
            return hint.empty() ? octetStringText(data, bytes.size()) : formatOctetHint(data, bytes.size(), hint);
        }
        uint32_t number = *static_cast<const uint32_t*>(value);
        bool isSigned = type == MibNodeType::integer || type == MibNodeType::integer32;
        string name;
        if (node->getEnumName(number, name))
            return name + " (" + (isSigned ? intToString(int32_t(number)) : formatNumber(number, 10)) + ")";
        return formatIntegerHint(number, isSigned, node->getHint());
    }
    // Every text counts as valid, and none is stored: the value comes from
    // the device.
    bool isValid(const string&) override { return true; }
    void reset(void* value) override {
        if (node->getType() == MibNodeType::octetString)
            static_cast<string*>(value)->clear();
        else
            *static_cast<uint32_t*>(value) = 0;
    }
    string describe() override { return "mib value"; }
    bool less(const void* first, const void* second) override {
        uint32_t type = node->getType();
        if (type == MibNodeType::octetString)
            return *static_cast<const string*>(first) < *static_cast<const string*>(second);
        uint32_t a = *static_cast<const uint32_t*>(first);
        uint32_t b = *static_cast<const uint32_t*>(second);
        if (type == MibNodeType::integer || type == MibNodeType::integer32)
            return int32_t(a) < int32_t(b);
        return a < b;
    }

private:
    RefPtr<MibNodeView> node;
};

}  // namespace

RefPtr<Convertor> createSnmpOidConvertor(MibSource* mib) {
    return new SnmpOidConvertor(mib);
}

RefPtr<Convertor> createMibValueConvertor(MibNodeView* node) {
    return new MibValueConvertor(node);
}
