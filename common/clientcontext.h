#pragma once
// The one process-wide object of the client that is not tied to a session.
// The shell makes it once at start-up, after the base globals and before the
// GUI, and deletes it at the end. It registers every object type, owns the
// shared caches of object filters (installed for the filter factories), the
// maker-name convertor of MAC addresses and the default SNMP profile, and
// keeps the paths of the data folders once asked.

#include "common/objectfilter.h"
#include "core/refptr.h"
#include "core/text.h"

class Convertor;
class SnmpProfile;

class ClientContext {
public:
    // The first context publishes itself and installs its filter caches; a
    // later one while the first lives stays unpublished and installs
    // nothing. The types are registered once per process whatever happens.
    ClientContext();
    // Uninstalls what it installed.
    ~ClientContext();
    ClientContext(const ClientContext&) = delete;
    ClientContext& operator=(const ClientContext&) = delete;

    bool isPublished() const;

    FilterCaches& filterCaches() { return caches; }
    // "unknown" for a value that is not a six-byte MAC address.
    Convertor* manufacturerConvertor() const { return manufacturer.get(); }
    // Id -1, no name, the type's defaults: what a profile look-up answers
    // when nothing else names an existing profile.
    SnmpProfile* defaultSnmpProfile() const { return snmpProfile.get(); }

private:
    FilterCaches caches;
    FilterCaches* previousCaches;
    RefPtr<Convertor> manufacturer;
    string dataFolder;
    string filesFolder;
    RefPtr<SnmpProfile> snmpProfile;
};

// The published context, or null before start-up and after the end.
ClientContext* getClientContext();
