#include "gui/win32.h"

#include "client/views/mapviews.h"

#include "client/framework/contenttyperegistry.h"
#include "client/framework/typelistwindow.h"
#include "client/maps/layoutdialog.h"
#include "client/maps/mapeditorservices.h"
#include "client/maps/networkmapeditor.h"
#include "client/framework/sessionopener.h"
#include "client/views/discoverdialog.h"
#include "client/views/discoverysettings.h"
#include "client/views/filedrop.h"
#include "client/views/maplist.h"
#include "client/views/mapsettings.h"
#include "refptr.h"

namespace {

// The layout and discovery dialogs over what was registered before.
class MapDialogServices : public MapEditorServices {
public:
    explicit MapDialogServices(MapEditorServices* earlier) : earlier(earlier) {}

    bool offers(Service service) override {
        if (service == layout || service == discover)
            return true;
        return earlier && earlier->offers(service);
    }
    IBase* openAddWizard(Service kind, ClientSession* session, IBase* parent, NetworkMap* map,
                         const Point& at) override {
        return earlier ? earlier->openAddWizard(kind, session, parent, map, at) : nullptr;
    }
    IBase* openAddLinkWizard(ClientSession* session, IBase* parent, NetworkMap* map, NetworkMapElement* from,
                             NetworkMapElement* to) override {
        return earlier ? earlier->openAddLinkWizard(session, parent, map, from, to) : nullptr;
    }
    IBase* openLayoutDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool startAtOnce) override {
        return LayoutDialog::open(session, static_cast<NetworkMapEditor*>(editor), map, startAtOnce);
    }
    IBase* openDiscoverDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool firstConnection) override {
        return DiscoverDialog::open(session, static_cast<NetworkMapEditor*>(editor), map, firstConnection);
    }
    void openTrafficMonitor(ClientSession* session, Device* device, uint32_t interfaceId) override {
        if (earlier)
            earlier->openTrafficMonitor(session, device, interfaceId);
    }
    void upgradeDevice(ClientSession* session, Device* device, BaseObject* version, bool force) override {
        if (earlier)
            earlier->upgradeDevice(session, device, version, force);
    }
    IBase* createLinkChart(ClientSession* session, IBase* parent, Link* link) override {
        return earlier ? earlier->createLinkChart(session, parent, link) : nullptr;
    }
    IBase* createDeviceChart(ClientSession* session, IBase* parent, Device* device) override {
        return earlier ? earlier->createDeviceChart(session, parent, device) : nullptr;
    }
    IDropHandler* createFileDropHandler(ClientSession* session, IBase* editor) override {
        return createMapFileDropHandler(session, static_cast<NetworkMapEditor*>(editor));
    }

    RefPtr<MapEditorServices> earlier;
};

}  // namespace

void registerMapViews() {
    MapEditorServices* now = getMapEditorServices();
    // Once: the dialogs already head the chain.
    if (!now || !now->offers(MapEditorServices::layout))
        setMapEditorServices(new MapDialogServices(now));
    getContentTypeRegistry()->registerType("Network Map", &createMapListContent, true);
    registerObjectEditor("Discover Info", &createDiscoveryEditor);
    registerObjectEditor("Network Map", &createMapSettingsEditor);
    registerObjectEditor("Network Map Element", &createMapElementEditor);
}

void unregisterMapViews() {
    MapEditorServices* now = getMapEditorServices();
    if (now && now->offers(MapEditorServices::layout)) {
        RefPtr<MapEditorServices> earlier = static_cast<MapDialogServices*>(now)->earlier;
        setMapEditorServices(earlier);
    }
    // Back to the standard list of maps, still listed.
    getContentTypeRegistry()->registerType("Network Map", &createTypeListContent, true);
    for (const char* type : {"Discover Info", "Network Map", "Network Map Element"})
        registerObjectEditor(type, nullptr);
}
