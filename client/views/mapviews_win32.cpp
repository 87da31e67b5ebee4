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

namespace {

// The layout and discovery dialogs over what was registered before.
class MapDialogServices : public StackedMapEditorServices {
public:
    bool offers(Service service) override {
        if (service == layout || service == discover)
            return true;
        return StackedMapEditorServices::offers(service);
    }
    IBase* openLayoutDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool startAtOnce) override {
        return LayoutDialog::open(session, static_cast<NetworkMapEditor*>(editor), map, startAtOnce);
    }
    IBase* openDiscoverDialog(ClientSession* session, IBase* editor, NetworkMap* map, bool firstConnection) override {
        return DiscoverDialog::open(session, static_cast<NetworkMapEditor*>(editor), map, firstConnection);
    }
    RefPtr<IDropHandler> createFileDropHandler(ClientSession* session, IBase* editor) override {
        return createMapFileDropHandler(session, static_cast<NetworkMapEditor*>(editor));
    }
};

// The dialogs registered here, taken out again by unregisterMapViews.
MapEditorServicesRegistrar<MapDialogServices> mapDialogServicesHere;

}  // namespace

void registerMapViews() {
    // Once: the dialogs are already in the chain.
    if (!mapEditorOffers(MapEditorServices::layout))
        mapDialogServicesHere.push();
    getContentTypeRegistry()->registerType("Network Map", &createMapListContent, true);
    registerObjectEditor("Discover Info", &createDiscoveryEditor);
    registerObjectEditor("Network Map", &createMapSettingsEditor);
    registerObjectEditor("Network Map Element", &createMapElementEditor);
}

void unregisterMapViews() {
    mapDialogServicesHere.remove();
    // Back to the standard list of maps, still listed.
    getContentTypeRegistry()->registerType("Network Map", &createTypeListContent, true);
    for (const char* type : {"Discover Info", "Network Map", "Network Map Element"})
        registerObjectEditor(type, nullptr);
}
