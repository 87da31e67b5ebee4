#include "client/views/settingschoices.h"

#include "base/enum.h"
#include "common/agentchoices.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/session.h"
#include "core/refptr.h"

RefPtr<IEnum> createAgentChoices(Session* session) {
    return createAgentChoiceEnum(session, -1, "default", 0, "server");
}

RefPtr<IEnum> createMirrorChoices(AMirror* mirror, const char* firstName) {
    return prependEnumItem(mirror ? mirror->enumeration() : getEmptyEnum(), -1, firstName);
}

uint32_t typeListId(Session* session, const char* typeName) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    BaseObject* entry = registry ? registry->findType(typeName) : nullptr;
    return entry ? entry->id : BaseObject::noId;
}
