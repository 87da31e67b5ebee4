#include "common/clientcontext.h"

#include "base/addressconvertors.h"
#include "base/convertor.h"
#include "common/devicetypes.h"
#include "common/filetools.h"
#include "common/registertypes.h"

namespace {
ClientContext* published = nullptr;
}

ClientContext::ClientContext()
    : previousCaches(nullptr), manufacturer(createManufacturerNameConvertor()), snmpProfile(new SnmpProfile) {
    snmpProfile->id = BaseObject::noId;
    snmpProfile->name = string();
    if (!published) {
        published = this;
        previousCaches = setFilterCaches(&caches);
    }
    registerTypes();
}

ClientContext::~ClientContext() {
    if (published != this)
        return;
    if (getFilterCaches() == &caches)
        setFilterCaches(previousCaches);
    published = nullptr;
}

bool ClientContext::isPublished() const {
    return published == this;
}

ClientContext* getClientContext() {
    return published;
}
