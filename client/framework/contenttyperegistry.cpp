#include "client/framework/contenttyperegistry.h"

#include "base/objectinterface.h"
#include "common/basetypes.h"
#include "core/refptr.h"

#include <stdlib.h>

void ContentTypeRegistry::registerType(const string& name, ContentFactory factory, bool isListed) {
    factories[name] = factory;
    if (isListed) listed.insert(name);
}

void ContentTypeRegistry::unregisterType(const string& name) {
    factories.erase(name);
    listed.erase(name);
}

bool ContentTypeRegistry::isListed(const string& name) const {
    return listed.contains(name);
}

bool ContentTypeRegistry::isRegistered(const string& name) const {
    return factories.contains(name);
}

RefPtr<IPaneContent> ContentTypeRegistry::create(ClientSession* session, IWindow* parent, ObjectList* list) const {
    if (!list) return nullptr;
    auto found = factories.find(list->type);
    if (found == factories.end() || !found->value) return nullptr;
    return found->value(session, parent, list);
}

namespace {

ContentTypeRegistry* registry = nullptr;

void releaseRegistry() {
    if (registry) registry->release();
    registry = nullptr;
}

}  // namespace

ContentTypeRegistry* getContentTypeRegistry() {
    if (!registry) {
        registry = new ContentTypeRegistry;
        registry->retain();
        atexit(releaseRegistry);
    }
    return registry;
}

ObjectList* asObjectList(BaseObject* object) {
    if (!object) return nullptr;
    ObjectInterface* lists = ObjectList::descriptor();
    ObjectInterface* own = object->getObjectInterface();
    if (!lists || !own) return nullptr;
    ObjectProperty* type = own->findProperty("type");
    if (!type || type != lists->findProperty("type")) return nullptr;
    return static_cast<ObjectList*>(object);
}
