#pragma once
// The process's factories of pane contents by element type name: a list of
// devices is made by the factory registered under "Device", a panel by the
// one under "Panel Element" (a panel is a list of panel elements). The files
// that define contents register them from static initialisers
// (ContentTypeRegistration), before the program's main routine runs.
// "Listed" types are the ones the contents tree of the client offers.
// GUI thread only; filled before any other thread exists.

#include "client/framework/ipanecontent.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/set.h"
#include "core/text.h"

class BaseObject;
class ClientSession;
class IPaneContent;
class IWindow;
class ObjectList;

// A new content for the list in the parent window, or null.
typedef RefPtr<IPaneContent> (*ContentFactory)(ClientSession* session, IWindow* parent, ObjectList* list);

class ContentTypeRegistry : public RefCounted {
public:
    // Replaces an earlier factory of the name; `listed` adds the name to the
    // listed set (a later unlisted registration leaves it there).
    void registerType(const string& name, ContentFactory factory, bool listed);
    // Takes the name out of both; nothing for an unknown name.
    void unregisterType(const string& name);
    bool isListed(const string& name) const;
    bool isRegistered(const string& name) const;
    // Null for a null object, or when no factory is registered under the
    // list's element type ("type"); else the factory's answer.
    RefPtr<IPaneContent> create(ClientSession* session, IWindow* parent, ObjectList* list) const;

private:
    map<string, ContentFactory> factories;
    set<string> listed;
};

// Made on first use, released at process exit.
ContentTypeRegistry* getContentTypeRegistry();

// An object whose construction registers a factory: a static of the file
// that defines the content.
struct ContentTypeRegistration {
    ContentTypeRegistration(const char* name, ContentFactory factory, bool listed) {
        getContentTypeRegistry()->registerType(name, factory, listed);
    }
};

// Whether the object is an object list (a "Panel", a "Network Map", an
// entry of the root list...): what content factories are given. No RTTI:
// the type's descriptor must carry the object list's own properties.
ObjectList* asObjectList(BaseObject* object);
