#pragma once
// The "Network Map" panel: the maps with their status, device count and
// the names of their down devices ("Down"), filtered by status. The Down
// column follows the devices one change at a time (MapDownIndex): a
// device's change joins again only the texts of the maps it touched, and
// only when they are drawn.

#include "client/framework/typelistwindow.h"
#include "core/refptr.h"

class ClientSession;
class MapDownIndex;
class ObjectList;

class MapList : public TypeListWindow {
public:
    MapList(ClientSession* session, IWindow* parent);
    ~MapList() override;

    MapDownIndex* downIndex() const { return index; }

private:
    RefPtr<ClientSession> session;
    RefPtr<MapDownIndex> index;
};

// The content of "Network Map" lists; null without the mirrors.
RefPtr<IPaneContent> createMapListContent(ClientSession* session, IWindow* parent, ObjectList* list);
