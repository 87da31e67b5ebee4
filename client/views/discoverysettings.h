#pragma once
// The settings of automatic discovery jobs ("Discover Info"): the editor
// of one or more jobs, and the list of jobs, of every map or of one.

#include "client/framework/objectwindow.h"
#include "core/refptr.h"

#include <stdint.h>

class ClientSession;
class IPaneContent;
class IWindow;
class ObjectArray;

class MapDiscoveryPanel : public ObjectWindow {
public:
    // jobs: the session's "Discover Info" mirror; objects: copies of jobs
    // or one new job (which takes the configuration's discovery defaults).
    MapDiscoveryPanel(ClientSession* session, IBase* parent, AMirror* jobs, ObjectArray* objects);
};

// The object editor of "Discover Info".
RefPtr<IBase> createDiscoveryEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);

// The jobs of the map, or of every map (BaseObject::noId, with a "Map"
// column); null without the mirror.
RefPtr<IPaneContent> createDiscoveryList(ClientSession* session, IWindow* parent, uint32_t mapId);
