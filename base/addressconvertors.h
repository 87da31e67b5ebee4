#pragma once
// Convertors of network addresses (common/addresstext.h for the texts).
// IPv4 addresses are u32 in network order and order by their host-order
// number. A text that isValid rejects leaves the value unchanged.

#include "base/convertor.h"
#include "core/refptr.h"

#include <stdint.h>

class ConfigView;

// An address; 0.0.0.0 is rejected unless allowZero. Unset 0.0.0.0.
RefPtr<Convertor> createIpAddressConvertor(bool allowZero);
// A netmask written as its prefix length; 0.0.0.0 is rejected unless
// allowZero. Unset 0.0.0.0.
RefPtr<Convertor> createNetmaskConvertor(bool allowZero);
// What a network or range text may be: AddressArgs().zeroAllowed().exact().
struct AddressArgs {
    AddressArgs& zeroAllowed() {
        allowZero = true;
        return *this;
    }
    AddressArgs& exact() {
        exactOnly = true;
        return *this;
    }

    bool allowZero = false;
    bool exactOnly = false;
};
// A pair {address, netmask}: "192.168.1.0/24". With exact, an address with
// bits outside the mask is rejected; address 0.0.0.0 is rejected unless
// zero is allowed. Unset: both 0.0.0.0.
RefPtr<Convertor> createNetworkAddressConvertor(const AddressArgs& args = AddressArgs());
// A pair {first, last}: one address, a network or "first-last". With exact,
// a network text with host bits set is rejected; a range starting at
// 0.0.0.0 is rejected unless zero is allowed. Unset: both 0.0.0.0 (and
// always set when zero is allowed).
RefPtr<Convertor> createIpRangeConvertor(const AddressArgs& args = AddressArgs());
// A pair {address, port}: "10.0.0.1:80", the address alone for port 0;
// display only.
RefPtr<Convertor> createIpPortConvertor();

// A vector<unsigned char> of six bytes. Unset: six zero bytes.
RefPtr<Convertor> createMacAddressConvertor();
// A vector<unsigned char> of any length: "00:0C:29". Unset: no bytes.
RefPtr<Convertor> createPhysAddressConvertor();
// As createPhysAddressConvertor, but a six-byte address of a known vendor
// shows the vendor ("XEROXCORPO:AA:BB:CC") when the configuration asks for
// it (null: never).
RefPtr<Convertor> createPhysAddressManufacturerConvertor(ConfigView* config);
// A six-byte MAC: formatMacWithManufacturer when the configuration asks for
// it (null: never), else the plain address; display only.
RefPtr<Convertor> createMacManufacturerConvertor(ConfigView* config);
// A six-byte MAC: the vendor name, empty for an unknown vendor or a value
// that is not six bytes; display only.
RefPtr<Convertor> createManufacturerConvertor();
// As createManufacturerConvertor, but "unknown" for a value that is not six
// bytes.
RefPtr<Convertor> createManufacturerNameConvertor();
