#pragma once
// Display-only convertors of an IPv4 address (network order) that show the
// names the network gives it: its DNS names, its NetBIOS name and its SNMP
// system name, each asked once per address and kept for the life of the
// convertor, and one that joins the three. The answers come later; the
// convertor's event source fires then so that views redraw.
//
// The calls run through the process's network state on the agent given (0
// this client, -1 the server, any other that agent), or through the runner
// given (a session's network caller, which takes them to that agent).

#include "base/convertor.h"
#include "base/function.h"
#include "net/call.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class SnmpProfile;

// The DNS server to ask (network order), read at a lookup's first request
// and kept for its life (a window's): a change of the system's setting
// reaches the next window.
typedef function<uint32_t()> DnsServerSource;
// The SNMP profiles to ask with, read at each request.
typedef function<vector<RefPtr<SnmpProfile>>()> SnmpProfileSource;

// The longest name kept (bytes; longer ones are cut, ending in "..."): a
// DNS name's own bound, which an agent's SNMP name or a server's reply
// need not keep.
const size_t addressNameLimit = 255;

// What a look-up knows of an address's name.
struct AddressNameState {
    enum class Outcome {
        // Not asked by this look-up.
        unasked,
        asking,
        // The name is the convertor's text.
        named,
        // Answered without a name; `note` says how when the answer did.
        none,
        // No answer in the call's time.
        noAnswer,
        // The call did not run (refused, not sent); `note` says why.
        failed,
    };
    Outcome outcome = Outcome::unasked;
    string note;
};

// One of the three look-ups, which also tells what it still waits for.
class AddressNameLookup : public Convertor {
public:
    // The address's question is out and not yet answered.
    virtual bool isAsking(uint32_t address) const = 0;
    // Questions out and not yet answered.
    virtual size_t askingCount() const = 0;
    // How the address's question went.
    virtual AddressNameState stateOf(uint32_t address) const = 0;
};

// The reply's names joined by ", ".
RefPtr<AddressNameLookup> createDnsNameLookupConvertor(uint32_t agent, DnsServerSource dnsServer,
                                                const CallRunner& runner = CallRunner());
// The reply's name.
RefPtr<AddressNameLookup> createNetbiosNameLookupConvertor(uint32_t agent, const CallRunner& runner = CallRunner());
// The text of sysName.0 through the first profile that answers.
RefPtr<AddressNameLookup> createSnmpNameLookupConvertor(uint32_t agent, SnmpProfileSource profiles,
                                                 const CallRunner& runner = CallRunner());
// The non-empty texts of the three above, in that order, joined by ", ".
RefPtr<Convertor> createAddressNamesConvertor(uint32_t agent, DnsServerSource dnsServer, SnmpProfileSource profiles,
                                       const CallRunner& runner = CallRunner());
