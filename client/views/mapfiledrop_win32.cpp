#include "gui/win32.h"

#include "client/views/filedrop.h"

#include "client/maps/mapelementview.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/filetype.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/dragdrop.h"
#include "core/map.h"

namespace {

const uint32_t nodeElement = 0;
const uint32_t deviceItem = 0;

class MapFileDrops : public Counted<IDropHandler> {
public:
    MapFileDrops(ClientSession* session, NetworkMapEditor* editor) : session(session), editor(editor) {}

    uint32_t dragOver(IBase*, IDataObject* data, const Point& point) override {
        if (!hasFormat(data, CF_HDROP))
            return 0;
        RefPtr<DroppedFileIterator> files = createDroppedFileIterator(data);
        if (!files || files->count() == 0)
            return 0;
        return routerAt(point) != BaseObject::noId ? 1 : 0;
    }
    bool drop(IBase*, IDataObject* data, const Point& point) override {
        uint32_t device = routerAt(point);
        if (device == BaseObject::noId)
            return false;
        vector<string> paths;
        RefPtr<DroppedFileIterator> files = createDroppedFileIterator(data);
        for (string path = files ? files->next() : string(); !path.empty(); path = files->next())
            paths.push_back(path);
        // One handler a router, so that its paste folders are cleared on
        // the next drop.
        RefPtr<FileDropHandler>& handler = handlers[device];
        if (!handler)
            handler = new FileDropHandler(session, fileTypeAny, device);
        // Never a move: the files of other windows stay theirs.
        return handler->paste(paths, BaseObject::noId, false) > 0;
    }
    void dragLeave(IBase*, IDataObject*) override {}

private:
    // The device of the router element under the client point, or -1.
    uint32_t routerAt(const Point& client) {
        NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
        if (!drawer || !session)
            return BaseObject::noId;
        const Point& scroll = drawer->viewState().getScroll();
        MapElementView* view = drawer->hitTest(Point(client.x + scroll.x, client.y + scroll.y));
        NetworkMapElement* element = view ? view->getElement() : nullptr;
        if (!element || element->type != nodeElement || element->itemType != deviceItem)
            return BaseObject::noId;
        AMirror* devices = getMirror<Device>(session->registry());
        Device* device = devices ? static_cast<Device*>(devices->find(element->itemID)) : nullptr;
        return device && device->zorvanix ? device->id : BaseObject::noId;
    }

    RefPtr<ClientSession> session;
    // Not counted: the editor revokes its drop target before it goes.
    NetworkMapEditor* editor;
    map<uint32_t, RefPtr<FileDropHandler>> handlers;
};

}  // namespace

RefPtr<IDropHandler> createMapFileDropHandler(ClientSession* session, NetworkMapEditor* editor) {
    return new MapFileDrops(session, editor);
}
