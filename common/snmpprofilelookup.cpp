#include "common/snmpprofilelookup.h"

#include "base/enum.h"
#include "base/object.h"
#include "common/amap.h"
#include "common/amirror.h"
#include "common/clientcontext.h"
#include "common/config.h"
#include "common/devicetypes.h"

SnmpProfile* getSnmpProfile(const Config* config, const AMap* profiles, uint32_t id) {
    if (id == 0 || id == BaseObject::noId)
        id = config ? config->snmpProfileID : BaseObject::noId;
    if (profiles && id != 0 && id != BaseObject::noId) {
        BaseObject* found = profiles->find(id);
        // The map is typed by its caller only: never hand out another kind
        // of object as a profile.
        if (found && found->getObjectInterface() == SnmpProfile::descriptor())
            return static_cast<SnmpProfile*>(found);
    }
    ClientContext* context = getClientContext();
    return context ? context->defaultSnmpProfile() : nullptr;
}

RefPtr<IEnum> createSnmpProfileChoices(const Config* config, AMirror* profiles) {
    // Named with the profile it stands for: the configuration's, or the
    // program's own when the configuration names none the session has.
    SnmpProfile* standing = getSnmpProfile(config, profiles, BaseObject::noId);
    string first = standing && !standing->name.empty() ? "server default (" + standing->name + ")"
                                                       : string("server default");
    return prependEnumItem(profiles ? profiles->enumeration() : getEmptyEnum(), -1, first);
}
