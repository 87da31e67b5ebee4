#include "base/addressconvertors.h"

#include "base/addresstext.h"
#include "base/configview.h"
#include "base/ipaddress.h"
#include "base/macvendornames.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdio.h>
#include <string.h>

namespace {

typedef vector<unsigned char> Bytes;

uint32_t readU32(const void* value, size_t index = 0) {
    return static_cast<const uint32_t*>(value)[index];
}

void writeU32(void* value, uint32_t number, size_t index = 0) {
    static_cast<uint32_t*>(value)[index] = number;
}

bool lessHost(uint32_t first, uint32_t second) {
    return ipToHostOrder(first) < ipToHostOrder(second);
}

// Byte by byte (unsigned), a prefix before the longer value.
bool lessBytes(const Bytes& a, const Bytes& b) {
    size_t count = a.size() < b.size() ? a.size() : b.size();
    int order = count ? memcmp(a.data(), b.data(), count) : 0;
    return order != 0 ? order < 0 : a.size() < b.size();
}

class IpAddressConvertor : public Convertor {
public:
    explicit IpAddressConvertor(bool allowZero) : allowZero(allowZero) {}

    string toString(const void* value) override { return ipToString(readU32(value)); }
    void fromString(void* value, const string& text) override {
        uint32_t address;
        if (parseIpAddress(text, address))
            writeU32(value, address);
    }
    bool isValid(const string& text) override {
        uint32_t address;
        return parseIpAddress(text, address) && (allowZero || address != 0);
    }
    bool isSet(const void* value) override { return readU32(value) != 0; }
    void reset(void* value) override { writeU32(value, 0); }
    string describe() override { return allowZero ? "ip address" : "non zero ip address"; }
    bool less(const void* first, const void* second) override { return lessHost(readU32(first), readU32(second)); }
    bool orderDigest(const void* value, uint64_t& digest) override {
        digest = readU32(value);
        return true;
    }

private:
    bool allowZero;
};

class NetmaskConvertor : public Convertor {
public:
    explicit NetmaskConvertor(bool allowZero) : allowZero(allowZero) {}

    string toString(const void* value) override { return formatNetmask(readU32(value)); }
    void fromString(void* value, const string& text) override {
        uint32_t mask;
        if (parseNetmask(text, mask))
            writeU32(value, mask);
    }
    bool isValid(const string& text) override {
        uint32_t mask;
        return parseNetmask(text, mask) && (allowZero || mask != 0);
    }
    bool isSet(const void* value) override { return readU32(value) != 0; }
    void reset(void* value) override { writeU32(value, 0); }
    string describe() override { return "netmask"; }
    bool less(const void* first, const void* second) override { return lessHost(readU32(first), readU32(second)); }

private:
    bool allowZero;
};

// Pairs of addresses ordered by the first, then the second, host order.
bool lessPairs(const void* first, const void* second) {
    if (readU32(first) != readU32(second))
        return lessHost(readU32(first), readU32(second));
    return lessHost(readU32(first, 1), readU32(second, 1));
}

class NetworkAddressConvertor : public Convertor {
public:
    NetworkAddressConvertor(bool allowZero, bool exact) : allowZero(allowZero), exact(exact) {}

    string toString(const void* value) override { return formatNetworkAddress(readU32(value), readU32(value, 1)); }
    void fromString(void* value, const string& text) override {
        uint32_t address, mask;
        if (parseNetworkAddress(text, address, mask)) {
            writeU32(value, address);
            writeU32(value, mask, 1);
        }
    }
    bool isValid(const string& text) override {
        uint32_t address, mask;
        if (!parseNetworkAddress(text, address, mask))
            return false;
        if (exact && (address & ~mask))
            return false;
        return allowZero || address != 0;
    }
    bool isSet(const void* value) override { return readU32(value) != 0 || readU32(value, 1) != 0; }
    void reset(void* value) override {
        writeU32(value, 0);
        writeU32(value, 0, 1);
    }
    string describe() override { return "network address"; }
    bool less(const void* first, const void* second) override { return lessPairs(first, second); }

private:
    bool allowZero;
    bool exact;
};

class IpRangeConvertor : public Convertor {
public:
    IpRangeConvertor(bool allowZero, bool exact) : allowZero(allowZero), exact(exact) {}

    string toString(const void* value) override { return formatIpRange(readU32(value), readU32(value, 1)); }
    void fromString(void* value, const string& text) override {
        uint32_t first, last;
        if (parseIpRange(text, exact, first, last)) {
            writeU32(value, first);
            writeU32(value, last, 1);
        }
    }
    bool isValid(const string& text) override {
        uint32_t first, last;
        return parseIpRange(text, exact, first, last) && (allowZero || first != 0);
    }
    bool isSet(const void* value) override { return allowZero || readU32(value) != 0 || readU32(value, 1) != 0; }
    void reset(void* value) override {
        writeU32(value, 0);
        writeU32(value, 0, 1);
    }
    string describe() override { return "ip address range"; }
    bool less(const void* first, const void* second) override { return lessPairs(first, second); }

private:
    bool allowZero;
    bool exact;
};

class IpPortConvertor : public Convertor {
public:
    string toString(const void* value) override {
        string text = ipToString(readU32(value));
        if (uint32_t port = readU32(value, 1)) {
            char buffer[16];
            snprintf(buffer, sizeof buffer, ":%u", port);
            text += buffer;
        }
        return text;
    }
    bool isSet(const void* value) override { return readU32(value) != 0 || readU32(value, 1) != 0; }
    string describe() override { return "ip address and port"; }
    bool less(const void* first, const void* second) override {
        if (readU32(first) != readU32(second))
            return lessHost(readU32(first), readU32(second));
        return readU32(first, 1) < readU32(second, 1);
    }
};

const Bytes& bytesOf(const void* value) {
    return *static_cast<const Bytes*>(value);
}

class MacAddressConvertor : public Convertor {
public:
    string toString(const void* value) override { return formatMacAddress(bytesOf(value)); }
    void fromString(void* value, const string& text) override { parseMacAddress(text, *static_cast<Bytes*>(value)); }
    bool isValid(const string& text) override {
        Bytes bytes;
        return parseMacAddress(text, bytes);
    }
    bool isSet(const void* value) override {
        for (unsigned char byte : bytesOf(value))
            if (byte)
                return true;
        return false;
    }
    void reset(void* value) override { static_cast<Bytes*>(value)->assign(zeros, zeros + 6); }
    string describe() override { return "MAC address"; }
    bool less(const void* first, const void* second) override { return lessBytes(bytesOf(first), bytesOf(second)); }

private:
    static const unsigned char zeros[6];
};

const unsigned char MacAddressConvertor::zeros[6] = {0, 0, 0, 0, 0, 0};

class PhysAddressConvertor : public Convertor {
public:
    explicit PhysAddressConvertor(ConfigView* config = nullptr, bool showVendor = false)
        : config(config), showVendor(showVendor) {}

    string toString(const void* value) override {
        const Bytes& bytes = bytesOf(value);
        // For six bytes the vendor form is the name, ":" and the last three
        // bytes, or the plain address when the vendor has no name.
        if (showVendor && bytes.size() == 6 && config && config->resolveMacAddressManufacturer())
            return formatMacWithManufacturer(bytes);
        return formatPhysAddress(bytes);
    }
    void fromString(void* value, const string& text) override { parsePhysAddress(text, *static_cast<Bytes*>(value)); }
    bool isValid(const string& text) override {
        Bytes bytes;
        return parsePhysAddress(text, bytes);
    }
    bool isSet(const void* value) override { return !bytesOf(value).empty(); }
    void reset(void* value) override { static_cast<Bytes*>(value)->clear(); }
    string describe() override { return "physaddr"; }
    bool less(const void* first, const void* second) override {
        const Bytes& a = bytesOf(first);
        const Bytes& b = bytesOf(second);
        return string(reinterpret_cast<const char*>(a.data()), a.size()) <
               string(reinterpret_cast<const char*>(b.data()), b.size());
    }

private:
    RefPtr<ConfigView> config;
    bool showVendor;
};

class MacManufacturerConvertor : public Convertor {
public:
    explicit MacManufacturerConvertor(ConfigView* config) : config(config) {}

    string toString(const void* value) override {
        if (config && config->resolveMacAddressManufacturer())
            return formatMacWithManufacturer(bytesOf(value));
        return formatMacAddress(bytesOf(value));
    }
    bool isSet(const void* value) override { return bytesOf(value).size() == 6; }

private:
    RefPtr<ConfigView> config;
};

class ManufacturerConvertor : public Convertor {
public:
    explicit ManufacturerConvertor(const char* otherLength) : otherLength(otherLength) {}

    string toString(const void* value) override {
        const Bytes& bytes = bytesOf(value);
        if (bytes.size() != 6)
            return otherLength;
        return macManufacturer(bytes.data(), bytes.size());
    }
    string describe() override { return "manufacturer"; }

private:
    const char* otherLength;
};

}  // namespace

RefPtr<Convertor> createIpAddressConvertor(bool allowZero) {
    return new IpAddressConvertor(allowZero);
}

RefPtr<Convertor> createNetmaskConvertor(bool allowZero) {
    return new NetmaskConvertor(allowZero);
}

RefPtr<Convertor> createNetworkAddressConvertor(const AddressArgs& args) {
    return new NetworkAddressConvertor(args.allowZero, args.exactOnly);
}

RefPtr<Convertor> createIpRangeConvertor(const AddressArgs& args) {
    return new IpRangeConvertor(args.allowZero, args.exactOnly);
}

RefPtr<Convertor> createIpPortConvertor() {
    return new IpPortConvertor;
}

RefPtr<Convertor> createMacAddressConvertor() {
    return new MacAddressConvertor;
}

RefPtr<Convertor> createPhysAddressConvertor() {
    return new PhysAddressConvertor;
}

RefPtr<Convertor> createPhysAddressManufacturerConvertor(ConfigView* config) {
    return new PhysAddressConvertor(config, true);
}

RefPtr<Convertor> createMacManufacturerConvertor(ConfigView* config) {
    return new MacManufacturerConvertor(config);
}

RefPtr<Convertor> createManufacturerConvertor() {
    return new ManufacturerConvertor("");
}

RefPtr<Convertor> createManufacturerNameConvertor() {
    return new ManufacturerConvertor("unknown");
}
